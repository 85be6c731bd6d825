/*
 * Checks CurveSeries against plain passes over every row. The tests cover the column envelope,
 * gap-broken polylines, readouts, statistics, breaks and nearest readings. One noisy wave with
 * gaps and a spike is laid out in three ways: on an even grid, as a column of the same x, and as x
 * that turns back. Every result must match in all three. SeriesX searches and the text logged by
 * RecordingChart are checked on small fixed inputs.
 */
#include "graphs/curve_series.hpp"
#include "support/recording_chart.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kvl {
namespace {

// Rows holding this value have no reading. Every test finds them with == on this value.
constexpr double kGap = CurveSeries::kNoReading;
constexpr double kSpike = 1000;
constexpr int kSpikeRow = 7777;

// A noisy wave of 10007 rows (not a whole number of blocks) with gaps of one row, of a few
// rows and of many blocks (starting and ending part-way through a block), and a lone spike.
std::vector<double> noisyWave() {
    // A fixed seed makes the same wave on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-3, 3);
    std::vector<double> y(10007);
    for (std::size_t i = 0; i < y.size(); ++i)
        y[i] = 50 * std::sin(static_cast<double>(i) / 300) + noise(random);
    // Rows 40 and 41 together make a two-row gap. Rows 0 and 9999 put gaps near both ends.
    for (int gapStart : {0, 40, 41, 333, 2048, 9999})
        y[static_cast<std::size_t>(gapStart)] = kGap;
    // Runs of 7, 700 and 90 rows.
    std::fill(y.begin() + 1200, y.begin() + 1207, kGap);
    std::fill(y.begin() + 4000, y.begin() + 4700, kGap);
    std::fill(y.begin() + 6010, y.begin() + 6100, kGap);
    y[kSpikeRow] = kSpike;
    return y;
}

// The same wave on an even grid, on a column of the same x, and on x that turns back.
std::vector<std::pair<std::string, CurveSeries>> waves() {
    std::vector<double> y = noisyWave();
    int n = static_cast<int>(y.size());
    std::vector<double> column, turning;
    for (int i = 0; i < n; ++i) {
        // The column holds the grid's x explicitly. The turning x rises by 0.01 up to row 5002
        // (50.02), then jumps to 65.052 at row 5003 and falls by 0.013 per row. Much of the
        // falling part therefore repeats x already seen while rising.
        column.push_back(2.5 + i * 0.005);
        turning.push_back(i < n / 2 ? i * 0.01 : (n - i) * 0.013);
    }
    return {{"grid", CurveSeries(SeriesX(2.5, 0.005, n), y)},
            {"column", CurveSeries(SeriesX(column), y)},
            {"turning", CurveSeries(SeriesX(turning), y)}};
}

// What envelope() must give, from every row.
std::vector<EnvelopeColumn> bruteEnvelope(const CurveSeries& s, double xMin, double xMax,
                                          int columns) {
    std::vector<EnvelopeColumn> result(static_cast<std::size_t>(columns));
    for (int i = 0; i < s.size(); ++i) {
        if (s.y(i) == kGap || s.x(i) < xMin || s.x(i) > xMax) continue;
        // Scales the row's place in the view to a column and floors it. A row exactly at xMax
        // would land in column `columns`, so it is clamped into the last one: on 0..10 with 4
        // columns, x = 10 gives 4, which becomes 3.
        int c = std::min(columns - 1,
                         static_cast<int>(std::floor((s.x(i) - xMin) / (xMax - xMin) * columns)));
        EnvelopeColumn& e = result[static_cast<std::size_t>(c)];
        // An empty column is marked by a negative first. Rows are visited in order, so first stays
        // the lowest row and last becomes the highest.
        if (e.first < 0) e = {i, i, s.y(i), s.y(i)};
        e.last = i;
        e.low = std::min(e.low, s.y(i));
        e.high = std::max(e.high, s.y(i));
    }
    return result;
}

struct View {
    const char* name;
    int fromRow, toRow; // the view's ends at these rows' x (of the rising part)
    double past;        // widened by this much at each end
    int columns;
};

// Past values at 0 or above put the ends on or beyond the rows' x. The middle zoom's negative past
// pulls both ends inward.
const View kViews[] = {
    {"full view", 0, 10006, 0, 400},
    {"wide columns", 0, 10006, 0, 13},
    {"one column", 0, 10006, 0, 1},
    {"past both ends", 0, 10006, 7, 333},
    {"middle zoom", 3001, 6003, -0.0013, 300},
    {"narrower than a block", 100, 120, 0.001, 7},
    {"columns more than rows", 1195, 1210, 0, 64},
    {"across the long gap", 3990, 4710, 0, 500},
    {"ending in the long gap", 2500, 4200, 0, 20},
};

TEST(CurveSeries, EnvelopeIsEveryColumnsLowestAndHighestReading) {
    for (const auto& [kind, s] : waves())
        for (const View& v : kViews) {
            // Clamping to row 5002 keeps the view's ends on the rising part of the turning x.
            // Without it, row 10006 of that layout would sit at x 0.013.
            double xMin = s.x(std::min(v.fromRow, s.size() / 2 - 1)) - v.past;
            double xMax = s.x(std::min(v.toRow, s.size() / 2 - 1)) + v.past;
            // Keeps the view from being empty or reversed if both ends land on the same x.
            if (!(xMax > xMin)) xMax = xMin + 1;
            std::vector<EnvelopeColumn> got = s.envelope(xMin, xMax, v.columns);
            std::vector<EnvelopeColumn> want = bruteEnvelope(s, xMin, xMax, v.columns);
            ASSERT_EQ(want.size(), got.size());
            for (std::size_t c = 0; c < want.size(); ++c) {
                SCOPED_TRACE(kind + " " + v.name + " column " + std::to_string(c));
                EXPECT_EQ(want[c].first, got[c].first);
                EXPECT_EQ(want[c].last, got[c].last);
                // low and high are only compared for columns that hold a reading.
                if (want[c].first >= 0) {
                    EXPECT_EQ(want[c].low, got[c].low);
                    EXPECT_EQ(want[c].high, got[c].high);
                }
            }
        }
}

// The x of every row without a reading, in order.
std::vector<double> gapXs(const CurveSeries& s) {
    std::vector<double> xs;
    for (int i = 0; i < s.size(); ++i)
        if (s.y(i) == kGap) xs.push_back(s.x(i));
    return xs;
}

TEST(CurveSeries, PolylinesNeverCrossAGapAndReachBeyondTheView) {
    for (const auto& [kind, s] : waves()) {
        // The gap search below needs the gaps' x in sorted order, which only an ascending series
        // gives.
        if (!s.xs().ascending()) continue;
        std::vector<double> gaps = gapXs(s);
        for (const View& v : kViews) {
            SCOPED_TRACE(kind + " " + v.name);
            double xMin = s.x(v.fromRow) - v.past, xMax = s.x(v.toRow) + v.past;
            std::vector<Polyline> lines = s.polylines(xMin, xMax, v.columns);
            ASSERT_FALSE(lines.empty());
            double leftmost = lines.front().front().x, rightmost = lines.back().back().x;
            for (const Polyline& line : lines)
                for (std::size_t k = 1; k < line.size(); ++k) {
                    double from = std::min(line[k - 1].x, line[k].x);
                    double to = std::max(line[k - 1].x, line[k].x);
                    // Finds the first gap at or after the segment's left end; the segment crosses
                    // a gap only if that gap's x is at most its right end.
                    auto gap = std::lower_bound(gaps.begin(), gaps.end(), from);
                    EXPECT_TRUE(gap == gaps.end() || *gap > to)
                        << "a line from " << from << " to " << to << " crosses the gap at " << *gap;
                    EXPECT_NE(kGap, line[k].y);
                }
            // A view starting on a gap has nothing to reach back to.
            if (v.fromRow > 0 && s.y(v.fromRow - 1) != kGap) {
                EXPECT_LT(leftmost, xMin);
            }
            if (v.toRow + 1 < s.size() && s.y(v.toRow + 1) != kGap) {
                EXPECT_GT(rightmost, xMax);
            }
        }
    }
}

double highestDrawn(const std::vector<Polyline>& lines) {
    // Starts below any reading, so an empty set of lines gives -1e300 and fails the spike checks.
    double high = -1e300;
    for (const Polyline& line : lines)
        for (const PlotPoint& p : line)
            high = std::max(high, p.y);
    return high;
}

TEST(CurveSeries, OneSampleSpikeSurvivesEveryZoomThatShowsIt) {
    for (const auto& [kind, s] : waves()) {
        SCOPED_TRACE(kind);
        double spikeX = s.x(kSpikeRow);
        // The views are the whole series, about 6 units around the spike, and 0.02 units around
        // it. The middle view packs several rows into each of its 300 columns, yet 1000 must still
        // be drawn.
        EXPECT_EQ(kSpike, highestDrawn(s.polylines(s.xs().lowest(), s.xs().highest(), 400)));
        EXPECT_EQ(kSpike, highestDrawn(s.polylines(spikeX - 5, spikeX + 1, 300)));
        EXPECT_EQ(kSpike, highestDrawn(s.polylines(spikeX - 0.01, spikeX + 0.01, 300)));
    }
}

// x -3 -2 -1 0 1 2 1 0: the rows left of the view are drawn by their ends, so the line enters
// the view where the readings do; it goes out and back, broken where the row at 2 has no reading.
TEST(CurveSeries, PolylinesFollowXThatTurnsBack) {
    CurveSeries s(SeriesX(std::vector<double>{-3, -2, -1, 0, 1, 2, 1, 0}),
                  {7, 9, 8, 1, 2, kGap, 4, 5});
    ASSERT_FALSE(s.xs().ascending());
    std::vector<Polyline> lines = s.polylines(0, 2, 100);
    // The gap at x 2 ends the outward run, and the rows at 1 and 0 after it form a second line.
    ASSERT_EQ(2u, lines.size());
    auto xy = [](const Polyline& line) {
        std::vector<std::pair<double, double>> points;
        for (const PlotPoint& p : line)
            points.emplace_back(p.x, p.y);
        return points;
    };
    EXPECT_EQ((std::vector<std::pair<double, double>>{{-3, 7}, {-1, 8}, {0, 1}, {1, 2}}),
              xy(lines[0]));
    EXPECT_EQ((std::vector<std::pair<double, double>>{{1, 4}, {0, 5}}), xy(lines[1]));
}

TEST(CurveSeries, ReadoutIsTheRowsReadingOrTheLineBetweenItsNeighbours) {
    std::vector<double> y = {10, 20, kGap, 40, 50, 60};
    struct Case {
        double x;
        std::optional<double> value;
    };
    // Exact x gives the row's reading. Between two readings the value is interpolated: 3.5 lies
    // halfway from 40 to 50, so 45, and 4.25 gives 52.5. Nothing comes back on the gap row, next
    // to it at 1.5 or 2.5, or outside 0..5.
    const Case cases[] = {
        {0, 10}, {1, 20},   {3.5, 45}, {4.25, 52.5}, {5, 60},
        {2, {}}, {1.5, {}}, {2.5, {}}, {-0.5, {}},   {5.5, {}},
    };
    for (const CurveSeries& s : {CurveSeries(SeriesX(0, 1, 6), y),
                                 CurveSeries(SeriesX(std::vector<double>{0, 1, 2, 3, 4, 5}), y)})
        for (const Case& c : cases) {
            std::optional<double> got = s.valueAt(c.x);
            EXPECT_EQ(c.value.has_value(), got.has_value()) << "at " << c.x;
            if (c.value && got) {
                EXPECT_DOUBLE_EQ(*c.value, *got) << "at " << c.x;
            }
        }
    // x turning back: the first row at exactly x, else the first pair of rows either side.
    CurveSeries turning(SeriesX(std::vector<double>{0, 2, 4, 3}), {0, 20, 40, 30});
    // The first pair around 1 is x 0 and 2, so the result is halfway from 0 to 20. For 3.5 the
    // first pair is x 2 and 4, giving 20 + 0.75 × 20.
    EXPECT_DOUBLE_EQ(10, turning.valueAt(1).value());
    EXPECT_DOUBLE_EQ(30, turning.valueAt(3).value());
    EXPECT_DOUBLE_EQ(35, turning.valueAt(3.5).value());
    EXPECT_FALSE(turning.valueAt(5));
}

TEST(CurveSeries, StatisticsAndBreaksMatchAPassOverTheRows) {
    CurveSeries s = waves().front().second;
    std::mt19937 random(11);
    // Ranges are half-open: {64, 64} holds no rows and {9999, 10000} holds one gap. The random
    // pairs may repeat or be empty.
    std::vector<std::pair<int, int>> ranges = {{0, s.size()}, {5, 37},      {31, 33},
                                               {4001, 4690},  {4000, 4700}, {9999, 10000},
                                               {1207, 1300},  {64, 64}};
    for (int k = 0; k < 200; ++k) {
        int a = std::uniform_int_distribution<int>(0, s.size())(random);
        int b = std::uniform_int_distribution<int>(0, s.size())(random);
        ranges.emplace_back(std::min(a, b), std::max(a, b));
    }
    for (auto [first, last] : ranges) {
        SCOPED_TRACE("rows " + std::to_string(first) + " to " + std::to_string(last));
        int count = 0;
        double sum = 0, low = 1e300, high = -1e300;
        for (int i = first; i < last; ++i)
            if (s.y(i) != kGap) {
                ++count;
                sum += s.y(i);
                low = std::min(low, s.y(i));
                high = std::max(high, s.y(i));
            }
        SeriesStatistics got = s.statistics(first, last);
        ASSERT_EQ(count, got.count);
        // unbroken holds exactly when every row in the range has a reading. An empty range
        // therefore counts as unbroken.
        EXPECT_EQ(count == last - first, s.unbroken(first, last));
        if (count == 0) continue;
        // The tolerance is relative, because summing about 10000 readings rounds differently from
        // the code's own pass.
        EXPECT_NEAR(sum / count, got.average, 1e-9 * (1 + std::abs(sum / count)));
        EXPECT_EQ(high, got.maximum);
        EXPECT_EQ(low, got.minimum);
    }
}

TEST(CurveSeries, NearestReadingEitherSideStopsAtTheLimit) {
    std::mt19937 random(3);
    for (const auto& [kind, s] : waves()) {
        std::uniform_real_distribution<double> anywhere(s.xs().lowest() - 1, s.xs().highest() + 1);
        // Limits inside the gaps, where the block holding the limit has readings beyond it.
        std::vector<std::pair<double, double>> probes = {
            {s.x(4350), s.x(3000)}, {s.x(4350), s.x(4100)}, {s.x(4350), s.x(4690)},
            {s.x(6090), s.x(6012)}, {s.x(41), s.x(0)},      {s.x(1), s.x(0)}};
        for (int k = 0; k < 100; ++k)
            probes.emplace_back(anywhere(random), anywhere(random));
        // The expected left reading is the highest reading x below at and no lower than limit, and
        // the right one is the lowest x above at and no higher than limit. When limit lies on the
        // wrong side, neither exists.
        for (auto [at, limit] : probes) {
            std::optional<double> left, right;
            for (int i = 0; i < s.size(); ++i) {
                if (s.y(i) == kGap) continue;
                double x = s.x(i);
                if (x < at && x >= limit && (!left || x > *left)) left = x;
                if (x > at && x <= limit && (!right || x < *right)) right = x;
            }
            SCOPED_TRACE(kind + " at " + std::to_string(at) + " limit " + std::to_string(limit));
            EXPECT_EQ(left, s.readingLeftOf(at, limit));
            EXPECT_EQ(right, s.readingRightOf(at, limit));
        }
    }
}

// A channel that never saw a pulse: nothing to draw, read or count, and nothing breaks.
TEST(CurveSeries, ACurveOfNothingButGapsHasNoReadingAnywhere) {
    // 5000 rows at 0.005 cover 0..25, the whole of every view asked for below.
    const CurveSeries empty(SeriesX(0, 0.005, 5000), std::vector<double>(5000, kGap));
    EXPECT_TRUE(empty.polylines(0, 25, 400).empty());
    for (const EnvelopeColumn& column : empty.envelope(0, 25, 400))
        EXPECT_EQ(-1, column.first);
    EXPECT_FALSE(empty.valueAt(12.5));
    EXPECT_EQ(0, empty.statistics(0, empty.size()).count);
    EXPECT_FALSE(empty.readingRightOf(-1, 30));
    EXPECT_FALSE(empty.readingLeftOf(30, -1));
    // Both rows in 0..2 lack a reading, so the range is broken even though no readings exist at
    // all.
    EXPECT_FALSE(empty.unbroken(0, 2));
}

TEST(SeriesX, SearchesAndExtentsOfGridsAndColumns) {
    // lowerBound gives the first row with x at or above the value and upperBound the first above
    // it. Past the end both give the row count, 5.
    SeriesX column(std::vector<double>{0, 1, 1, 1, 2});
    EXPECT_TRUE(column.ascending());
    EXPECT_EQ(1, column.lowerBound(1));
    EXPECT_EQ(4, column.upperBound(1));
    EXPECT_EQ(0, column.lowerBound(-1));
    EXPECT_EQ(5, column.upperBound(2));
    EXPECT_EQ(5, column.lowerBound(2.5));

    // Starting at 10 with a step of -0.5 gives 10, 9.5, 9, 8.5 and 8, so the lowest and highest
    // come from opposite ends.
    SeriesX falling(10, -0.5, 5);
    EXPECT_FALSE(falling.ascending());
    EXPECT_EQ(8, falling.lowest());
    EXPECT_EQ(10, falling.highest());
    EXPECT_FALSE(SeriesX(std::vector<double>{0, 2, 1}).ascending());
}

TEST(RecordingChart, LogsTheSeriesOfACurve) {
    testing::RecordingChart chart;
    chart.setCurveCount(3);
    chart.setCurveSeries(2, std::make_shared<CurveSeries>(SeriesX(0, 1, 6), std::vector<double>{}),
                         0.5, 1.25);
    // The logged row count 6 comes from the x grid, since the readings vector is empty. The
    // multiplier and shift appear as passed.
    EXPECT_EQ("series 2 6 multiplier 0.5 shift 1.25", chart.calls.back());
}

} // namespace
} // namespace kvl
