/*
 * Answers range questions about one curve's y values without walking every row. A pyramid of block
 * summaries, built once in the constructor, covers whole 32-row blocks, and only the partial
 * blocks at a range's ends are read row by row. Drawing maps pixel columns to row ranges through
 * rowsBetween and columnRows, takes each column's extent and first and last reading in
 * ascendingColumns, and hands the pieces to Tracer, which joins them into polylines broken
 * wherever a row lacks a reading. Curves whose x is not ascending fall back to plain scans of all
 * rows.
 */
#include "graphs/curve_series.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace kvl {

namespace {

// The first index of [low, high) for which `past` holds, `past` being false and then true.
template <typename Past> int firstWhere(int low, int high, Past past) {
    // Binary search keeping the answer within [low, high]; high comes back when past never holds.
    // Example: low 0, high 8, past true from 5: middle 4 fails so low is 5, middle 6 holds so high
    // is 6, middle 5 holds so high is 5, and 5 is returned.
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (past(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// The same, searched outwards from a guess, so that a good guess costs a few steps.
template <typename Past> int firstWhereNear(int low, int high, int guess, Past past) {
    guess = std::clamp(guess, low, high);
    // When past holds at the guess, the answer is at or below it. Step down by 1, 2, 4 and so on
    // until a probe fails or reaches low, then binary search the last gap.
    if (guess < high && past(guess)) {
        for (int top = guess, step = 1;; step *= 2) {
            int probe = top - step;
            if (probe <= low) return firstWhere(low, top, past);
            if (!past(probe)) return firstWhere(probe + 1, top, past);
            top = probe;
        }
    }
    // Otherwise the answer lies above the guess: step up by doubling until a probe holds or passes
    // high. Example: guess 10 fails, past true from 13: probe 11 fails, probe 13 holds, and
    // firstWhere(12, 13) returns 13.
    for (int bottom = guess, step = 1;; step *= 2) {
        int probe = bottom + step;
        if (probe >= high) return firstWhere(std::min(bottom + 1, high), high, past);
        if (past(probe)) return firstWhere(bottom + 1, probe, past);
        bottom = probe;
    }
}

// The min puts x equal to xMax into the last column rather than one past it. Example: xMin 0, xMax
// 10, 5 columns: x 3.9 gives floor(1.95) = 1, and x 10 gives 5, kept at 4. Each caller here passes
// only x within [xMin, xMax].
int columnOf(double x, double xMin, double xMax, int columns) {
    return std::min(columns - 1,
                    static_cast<int>(std::floor((x - xMin) / (xMax - xMin) * columns)));
}

} // namespace

SeriesX::SeriesX(double start, double step, int count)
    : start_(start), step_(step), count_(std::max(count, 0)), ascending_(step >= 0) {
    // The extremes come from the two ends, ordered by minmax since step may be negative. Start 5,
    // step -1, count 3 gives 5, 4, 3, so lowest 3 and highest 5. With no rows both stay 0.
    if (count_ > 0) std::tie(lowest_, highest_) = std::minmax(start, start + (count_ - 1) * step);
}

// The initialisers rely on the members' declaration order: count_ reads values before values_
// takes it, and ascending_ reads values_ after. Copies of this SeriesX share the one vector.
SeriesX::SeriesX(std::vector<double> values)
    : count_(static_cast<int>(values.size())),
      values_(std::make_shared<const std::vector<double>>(std::move(values))),
      ascending_(std::is_sorted(values_->begin(), values_->end())) {
    if (count_ > 0) {
        auto [low, high] = std::minmax_element(values_->begin(), values_->end());
        lowest_ = *low;
        highest_ = *high;
    }
}

// Valid only on ascending x, since firstWhere needs its test to switch once from false to true.
// Example x 1, 2, 2, 3: lowerBound(2) is 1 and upperBound(2) is 3.
int SeriesX::lowerBound(double x) const {
    return firstWhere(0, count_, [&](int i) { return at(i) >= x; });
}

int SeriesX::upperBound(double x) const {
    return firstWhere(0, count_, [&](int i) { return at(i) > x; });
}

CurveSeries::CurveSeries(SeriesX x, std::vector<double> y) : x_(std::move(x)), y_(std::move(y)) {
    // Pads a short y with kNoReading so every x has a row, and drops extra y. No member of this
    // class writes y_ after the pyramid is built from it.
    y_.resize(static_cast<std::size_t>(x_.size()), kNoReading);
    buildPyramid();
}

bool CurveSeries::isReading(int i) const {
    return y(i) != kNoReading;
}

namespace {

// An empty block is skipped, and an empty target takes the block's low and high outright. So a
// default Block's 0 or an empty block's infinities never enter a minimum or maximum.
void add(auto& into, const auto& block) {
    if (block.count == 0) return;
    into.low = into.count == 0 ? block.low : std::min(into.low, block.low);
    into.high = into.count == 0 ? block.high : std::max(into.high, block.high);
    into.sum += block.sum;
    into.count += block.count;
}

} // namespace

CurveSeries::Block CurveSeries::rowSummary(int first, int last) const {
    // Four lanes without branches, so that no addition or comparison waits for the one before.
    constexpr double kNone = std::numeric_limits<double>::infinity();
    constexpr int kLanes = 4;
    // Lanes start at +infinity and -infinity, so a row without a reading, fed in as those values,
    // never moves them. A range with no reading returns low +infinity, high -infinity and count 0.
    double sum[kLanes] = {}, low[kLanes] = {kNone, kNone, kNone, kNone};
    double high[kLanes] = {-kNone, -kNone, -kNone, -kNone};
    int count[kLanes] = {};
    const double* y = y_.data();
    auto take = [&](int k, double value) {
        const bool reading = value != kNoReading;
        sum[k] += reading ? value : 0.0;
        count[k] += reading ? 1 : 0;
        const double asLow = reading ? value : kNone, asHigh = reading ? value : -kNone;
        low[k] = asLow < low[k] ? asLow : low[k];
        high[k] = asHigh > high[k] ? asHigh : high[k];
    };
    int i = first;
    for (; i + kLanes <= last; i += kLanes)
        for (int k = 0; k < kLanes; ++k)
            take(k, y[i + k]);
    // Fewer than four rows remain here, spread over the first lanes.
    for (int k = 0; i < last; ++i, ++k)
        take(k, y[i]);
    return {(sum[0] + sum[1]) + (sum[2] + sum[3]), std::min({low[0], low[1], low[2], low[3]}),
            std::max({high[0], high[1], high[2], high[3]}),
            count[0] + count[1] + count[2] + count[3]};
}

void CurveSeries::buildPyramid() {
    // Level 0 has one block per kBlockRows rows, the last one partial: 100 rows give blocks of
    // rows 0-31, 32-63, 64-95 and 96-99.
    std::vector<Block> level((static_cast<std::size_t>(size()) + kBlockRows - 1) / kBlockRows);
    for (std::size_t b = 0; b < level.size(); ++b) {
        int first = static_cast<int>(b) * kBlockRows;
        level[b] = rowSummary(first, std::min(first + kBlockRows, size()));
    }
    // Flat copies of level 0 for extent(). Empty blocks carry their infinities into blockLows_ and
    // blockHighs_.
    for (const Block& block : level) {
        blockLows_.push_back(block.low);
        blockHighs_.push_back(block.high);
        blockCounts_.push_back(block.count);
    }
    levels_.push_back(std::move(level));
    // Each level halves the one below, rounding up, until one block covers all rows: 4 blocks give
    // levels of 4, 2 and 1. With no rows, the empty level 0 is the only level.
    while (levels_.back().size() > 1) {
        const std::vector<Block>& below = levels_.back();
        // An odd last block has no partner; its parent starts empty, so add() copies it over.
        std::vector<Block> above((below.size() + 1) / 2);
        for (std::size_t i = 0; i < below.size(); ++i)
            add(above[i / 2], below[i]);
        levels_.push_back(std::move(above));
    }
}

CurveSeries::Block CurveSeries::summary(int first, int last) const {
    // Rows up to the first whole block and after the last one; the blocks between from the
    // pyramid, climbing while the range covers whole pairs.
    int blockFirst = (first + kBlockRows - 1) / kBlockRows;
    int blockLast = last / kBlockRows;
    // blockFirst rounds first up to a block boundary and blockLast rounds last down. When no whole
    // block lies between them, the rows are read directly.
    if (blockFirst >= blockLast) return rowSummary(first, last);
    Block total = rowSummary(first, blockFirst * kBlockRows);
    add(total, rowSummary(blockLast * kBlockRows, last));
    // An odd index at the left end is a right child whose partner lies before the range, so it is
    // added alone and the range moves past it; likewise an odd right end. Example: first 10, last
    // 200 reads rows 10-31 and 192-199, then block 1, then level-1 nodes 1 and 2 (blocks 2-5).
    for (std::size_t level = 0; blockFirst < blockLast; ++level, blockFirst /= 2, blockLast /= 2) {
        const std::vector<Block>& blocks = levels_[level];
        if (blockFirst % 2 != 0) add(total, blocks[static_cast<std::size_t>(blockFirst++)]);
        if (blockLast % 2 != 0) add(total, blocks[static_cast<std::size_t>(--blockLast)]);
    }
    return total;
}

CurveSeries::Extent CurveSeries::rowExtent(int first, int last) const {
    // Four lanes without branches, so that no comparison waits for the one before it.
    constexpr double kNone = std::numeric_limits<double>::infinity();
    constexpr int kLanes = 4;
    double low[kLanes] = {kNone, kNone, kNone, kNone};
    double high[kLanes] = {-kNone, -kNone, -kNone, -kNone};
    int count[kLanes] = {};
    const double* y = y_.data();
    int i = first;
    for (; i + kLanes <= last; i += kLanes)
        for (int k = 0; k < kLanes; ++k) {
            double value = y[i + k];
            bool reading = value != kNoReading;
            double asLow = reading ? value : kNone, asHigh = reading ? value : -kNone;
            low[k] = asLow < low[k] ? asLow : low[k];
            high[k] = asHigh > high[k] ? asHigh : high[k];
            count[k] += reading ? 1 : 0;
        }
    for (int k = 0; i < last; ++i, ++k) {
        double value = y[i];
        bool reading = value != kNoReading;
        double asLow = reading ? value : kNone, asHigh = reading ? value : -kNone;
        low[k] = asLow < low[k] ? asLow : low[k];
        high[k] = asHigh > high[k] ? asHigh : high[k];
        count[k] += reading ? 1 : 0;
    }
    return {std::min(std::min(low[0], low[1]), std::min(low[2], low[3])),
            std::max(std::max(high[0], high[1]), std::max(high[2], high[3])),
            count[0] + count[1] + count[2] + count[3]};
}

CurveSeries::Extent CurveSeries::extent(int first, int last) const {
    // Each column of a redraw is a range next to the last one, so the whole blocks walked in a
    // redraw are at most all of them: no need to climb the pyramid.
    int blockFirst = (first + kBlockRows - 1) / kBlockRows;
    int blockLast = last / kBlockRows;
    if (blockFirst >= blockLast) return rowExtent(first, last);
    // Whole blocks come from the flat arrays, which hold infinities for empty blocks, so this loop
    // needs no branch on count.
    double low = std::numeric_limits<double>::infinity(), high = -low;
    int count = 0;
    for (int b = blockFirst; b < blockLast; ++b) {
        std::size_t at = static_cast<std::size_t>(b);
        low = blockLows_[at] < low ? blockLows_[at] : low;
        high = blockHighs_[at] > high ? blockHighs_[at] : high;
        count += blockCounts_[at];
    }
    // The rows of a part block are read only when its block reaches past the whole blocks' low
    // or high or misses a reading: reading them is what costs, one memory fetch each.
    auto part = [&](int from, int to) {
        std::size_t block = static_cast<std::size_t>(from / kBlockRows);
        if (from == to) return;
        // A part block full of readings, whose block-wide low and high already lie within the
        // running range, cannot change that range. Its rows are then only counted, since each is a
        // reading.
        if (blockCounts_[block] == kBlockRows && blockLows_[block] >= low &&
            blockHighs_[block] <= high) {
            count += to - from;
            return;
        }
        Extent rows = rowExtent(from, to);
        low = std::min(low, rows.low);
        high = std::max(high, rows.high);
        count += rows.count;
    };
    // Parts are taken after the whole blocks, so their test compares against those blocks' low and
    // high.
    part(first, blockFirst * kBlockRows);
    part(blockLast * kBlockRows, last);
    return {low, high, count};
}

int CurveSeries::firstReading(int first, int last) const {
    int i = first;
    // Rows before the first block boundary are checked one by one.
    for (; i < last && i % kBlockRows != 0; ++i)
        if (isReading(i)) return i;
    if (i >= last) return -1;
    // Climb past empty blocks while the next one starts a pair, then go down to the reading.
    std::size_t level = 0;
    // k indexes nodes at the current level; a node at level L covers level-0 blocks k times 2^L up
    // to (k + 1) times 2^L - 1.
    long long k = i / kBlockRows;
    while (true) {
        if (k >= static_cast<long long>(levels_[level].size())) return -1;
        if (levels_[level][static_cast<std::size_t>(k)].count > 0) break;
        // After moving on, an even k starts a pair whose parent covers only blocks not yet seen,
        // so the walk climbs to it. Example: readings only in block 3: blocks 0 and 1 are empty, k
        // becomes 2 and climbs to level-1 node 1, which has a reading.
        ++k;
        for (; k % 2 == 0 && level + 1 < levels_.size(); k /= 2)
            ++level;
        // Stops once the node's first row is at or past last.
        if ((k << level) * kBlockRows >= last) return -1;
    }
    // Going down, the left child is taken unless it is empty. In the example, block 2 is empty, so
    // block 3 is scanned from row 96.
    for (; level > 0; --level)
        if (k *= 2; levels_[level - 1][static_cast<std::size_t>(k)].count == 0) ++k;
    // The block found has a reading, so the scan ends inside it; a first reading at or past last
    // means none in the range.
    for (int row = static_cast<int>(k) * kBlockRows;; ++row)
        if (isReading(row)) return row < last ? row : -1;
}

int CurveSeries::lastReading(int first, int last) const {
    int i = last - 1;
    // Rows are checked one by one down to the end of a block.
    for (; i >= first && (i + 1) % kBlockRows != 0; --i)
        if (isReading(i)) return i;
    if (i < first) return -1;
    std::size_t level = 0;
    long long k = i / kBlockRows;
    while (true) {
        if (levels_[level][static_cast<std::size_t>(k)].count > 0) break;
        --k;
        // An odd k ends a pair whose parent covers only blocks not yet seen. k of -1 leaves
        // remainder -1, so it never climbs, and the k < 0 test ends the walk.
        for (; k % 2 == 1 && level + 1 < levels_.size(); k /= 2)
            ++level;
        if (k < 0 || ((k + 1) << level) * kBlockRows - 1 < first) return -1;
    }
    // Going down, the right child is taken unless the level has no such block or it is empty.
    for (; level > 0; --level) {
        const std::vector<Block>& below = levels_[level - 1];
        k = 2 * k + 1;
        if (k >= static_cast<long long>(below.size()) ||
            below[static_cast<std::size_t>(k)].count == 0)
            --k;
    }
    // The block's last row is capped at size(), since the final block may be partial.
    for (int row = std::min(static_cast<int>(k + 1) * kBlockRows, size()) - 1;; --row)
        if (isReading(row)) return row >= first ? row : -1;
}

SeriesStatistics CurveSeries::statistics(int first, int last) const {
    // Out-of-range ends are clamped. With no reading the result keeps count 0 and zeros.
    first = std::max(first, 0);
    last = std::min(last, size());
    SeriesStatistics result;
    if (first >= last) return result;
    Block total = summary(first, last);
    if (total.count > 0) result = {total.count, total.sum / total.count, total.high, total.low};
    return result;
}

bool CurveSeries::unbroken(int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, size());
    // An empty range counts as unbroken. Otherwise every row is a reading exactly when the reading
    // count equals the row count.
    return first >= last || summary(first, last).count == last - first;
}

std::pair<int, int> CurveSeries::rowsBetween(double low, double high) const {
    // On ascending x, two binary searches give the range, and max keeps it from inverting when
    // high is below low. Example: x 0 to 9 step 1, low 2.5, high 6: first 3, upperBound(6) 7, so
    // rows [3, 7).
    if (x_.ascending()) {
        int first = x_.lowerBound(low);
        return {first, std::max(first, x_.upperBound(high))};
    }
    // The span runs from the first to the last matching row, including rows between them whose x
    // lies outside. No match gives (0, 0).
    int first = -1, last = -1;
    for (int i = 0; i < size(); ++i)
        if (x(i) >= low && x(i) <= high) {
            if (first < 0) first = i;
            last = i;
        }
    return first < 0 ? std::pair(0, 0) : std::pair(first, last + 1);
}

std::vector<int> CurveSeries::columnRows(double xMin, double xMax, int columns) const {
    auto [first, last] = rowsBetween(xMin, xMax);
    // Every entry starts at last, so rows[columns] ends the last column; rows[c] is the first row
    // of column c.
    std::vector<int> rows(static_cast<std::size_t>(columns) + 1, last);
    rows[0] = first;
    double rowsPerColumn = static_cast<double>(last - first) / columns;
    // Each boundary is searched from the previous one, since column numbers never fall along
    // ascending x. The guess assumes rows spread evenly: 100 rows over 4 columns guess row 50 for
    // column 2.
    for (int c = 1; c < columns; ++c)
        rows[static_cast<std::size_t>(c)] =
            firstWhereNear(rows[static_cast<std::size_t>(c - 1)], last,
                           first + static_cast<int>(c * rowsPerColumn),
                           [&](int i) { return columnOf(x(i), xMin, xMax, columns) >= c; });
    return rows;
}

std::vector<CurveSeries::Column> CurveSeries::ascendingColumns(double xMin, double xMax,
                                                               int columns) const {
    std::vector<int> rows = columnRows(xMin, xMax, columns);
    std::vector<Column> result(static_cast<std::size_t>(columns));
    // Columns of many rows read their rows only in the block around each boundary, a few
    // kilobytes apart: too far for the hardware to guess, so the walk asks for them ahead.
    constexpr std::size_t kAhead = 8;
    // Walks 8 doubles at a time across the boundary's block and 8 rows beyond it, stopping at the
    // end of y_.
    auto prefetch = [&](int row) {
        const double* block = y_.data() + row / kBlockRows * kBlockRows;
        const double* end = y_.data() + size();
        for (const double* at = block; at < block + kBlockRows + 8 && at < end; at += 8)
            __builtin_prefetch(at);
    };
    // The first kAhead boundaries are requested before the walk, which then keeps kAhead columns
    // ahead.
    for (std::size_t c = 0; c < kAhead && c < rows.size(); ++c)
        prefetch(rows[c]);
    for (std::size_t c = 0; c < result.size(); ++c) {
        if (c + kAhead < rows.size()) prefetch(rows[c + kAhead]);
        int first = rows[c], last = rows[c + 1];
        Extent column = extent(first, last);
        // A column without a reading keeps first and last at -1 and readings 0.
        if (column.count == 0) continue;
        // Mostly every row is a reading, and the ends are the column's own.
        bool whole = column.count == last - first;
        result[c] = {{whole ? first : firstReading(first, last),
                      whole ? last - 1 : lastReading(first, last), column.low, column.high},
                     column.count};
    }
    return result;
}

std::vector<EnvelopeColumn> CurveSeries::envelope(double xMin, double xMax, int columns) const {
    std::vector<EnvelopeColumn> result(static_cast<std::size_t>(std::max(columns, 0)));
    // The negated comparison also rejects a NaN bound; invalid input yields columns with no
    // reading.
    if (columns <= 0 || !(xMax > xMin)) return result;
    if (x_.ascending()) {
        std::vector<Column> ascending = ascendingColumns(xMin, xMax, columns);
        for (std::size_t c = 0; c < result.size(); ++c)
            result[c] = ascending[c].envelope;
        return result;
    }
    // Each reading in view goes to its column. last becomes the highest row index seen, which need
    // not have the highest x.
    for (int i = 0; i < size(); ++i) {
        if (!isReading(i) || x(i) < xMin || x(i) > xMax) continue;
        EnvelopeColumn& column =
            result[static_cast<std::size_t>(columnOf(x(i), xMin, xMax, columns))];
        if (column.first < 0) {
            column = {i, i, y(i), y(i)};
            continue;
        }
        column.last = i;
        column.low = std::min(column.low, y(i));
        column.high = std::max(column.high, y(i));
    }
    return result;
}

namespace {

// Joins pieces of a curve (a row, or a column's readings) into runs that no gap crosses.
class Tracer {
  public:
    // series_ is a reference, so the series must outlive the Tracer.
    explicit Tracer(const CurveSeries& series) : series_(series) {}

    void row(int i) {
        if (series_.isReading(i)) piece(i, i, series_.y(i), series_.y(i), false);
    }

    void piece(int first, int last, double low, double high, bool gapInside) {
        double middle = (series_.x(first) + series_.x(last)) / 2;
        // A column with a gap becomes a lone vertical stroke at its middle x and closes the run,
        // so the next piece starts a new line.
        if (gapInside) {
            lines_.push_back({{middle, low}, {middle, high}});
            open_ = false;
            return;
        }
        // Neighbouring readings need no look for a gap between them.
        if (!open_ || (first > lastRow_ + 1 && !series_.unbroken(lastRow_, first + 1)))
            lines_.emplace_back();
        // A new line has started if none was open, or if a row between the previous piece and this
        // one has no reading.
        Polyline& line = lines_.back();
        open_ = true;
        lastRow_ = last;
        // A single row is drawn at its own x and y, not at the middle.
        if (first == last) {
            line.push_back({series_.x(first), series_.y(first)});
            return;
        }
        // The end nearer to where the line comes from first, so columns join without a zigzag.
        double from = line.empty() ? series_.y(first) : line.back().y;
        // Example: line ending at y 5, low 1, high 6: 6 is nearer, so the swap draws (middle, 6)
        // then (middle, 1).
        if (std::abs(from - high) < std::abs(from - low)) std::swap(low, high);
        line.push_back({middle, low});
        // A flat column adds one point only.
        if (high != low) line.push_back({middle, high});
    }

    // Callable only on an rvalue, as std::move(tracer).lines(), which moves the lines out.
    std::vector<Polyline> lines() && { return std::move(lines_); }

  private:
    const CurveSeries& series_;
    std::vector<Polyline> lines_;
    bool open_ = false;
    int lastRow_ = -1;
};

// Up to this many rows per column a view draws the rows themselves.
constexpr int kRowsPerColumnDrawnWhole = 2;

} // namespace

std::vector<Polyline> CurveSeries::polylines(double xMin, double xMax, int columns) const {
    Tracer tracer(*this);
    // No columns, an empty or NaN view, or no rows give no lines.
    if (columns <= 0 || !(xMax > xMin) || size() == 0) return std::move(tracer).lines();
    if (x_.ascending()) {
        auto [first, last] = rowsBetween(xMin, xMax);
        // With few rows, each row is drawn, plus one more row on either side so the line reaches
        // the view's edges. With 100 columns that means up to 200 rows.
        if (last - first <= kRowsPerColumnDrawnWhole * columns) {
            for (int i = std::max(first - 1, 0); i < std::min(last + 1, size()); ++i)
                tracer.row(i);
            return std::move(tracer).lines();
        }
        // The row just left of the view, if a reading, starts the line so it enters from the edge.
        if (first > 0) tracer.row(first - 1);
        // A column with fewer readings than rows from its first to its last reading has a gap
        // inside.
        for (const auto& [column, readings] : ascendingColumns(xMin, xMax, columns))
            if (readings > 0)
                tracer.piece(column.first, column.last, column.low, column.high,
                             readings < column.last - column.first + 1);
        if (last < size()) tracer.row(last);
        return std::move(tracer).lines();
    }
    // x going back: consecutive readings in one column (or off one side of the view) share a
    // piece, so that the walk draws no more than the view shows.
    auto sideOf = [&](double at) {
        // -1 stands for left of the view and columns for right of it.
        return at < xMin ? -1 : at > xMax ? columns : columnOf(at, xMin, xMax, columns);
    };
    int first = -1, last = -1, side = 0;
    double low = 0, high = 0;
    // A group of consecutive readings on one side becomes one piece. Groups never hold a
    // non-reading, so none is marked as having a gap.
    auto flush = [&] {
        if (first < 0) return;
        bool offView = side < 0 || side == columns;
        if (!offView) {
            tracer.piece(first, last, low, high, false);
        } else {
            // Its own ends, so that the line enters the view where the readings do.
            tracer.row(first);
            if (last != first) tracer.row(last);
        }
        first = -1;
    };
    for (int i = 0; i < size(); ++i) {
        if (!isReading(i)) {
            // A row without a reading ends the group; Tracer then sees the gap and starts a new
            // line.
            flush();
            continue;
        }
        // A reading on the same side as the current group widens it.
        if (first >= 0 && sideOf(x(i)) == side) {
            last = i;
            low = std::min(low, y(i));
            high = std::max(high, y(i));
            continue;
        }
        flush();
        first = last = i;
        side = sideOf(x(i));
        low = high = y(i);
    }
    flush();
    return std::move(tracer).lines();
}

std::optional<double> CurveSeries::valueAt(double at) const {
    auto exact = [&](int i) { return isReading(i) ? std::optional(y(i)) : std::nullopt; };
    auto between = [&](int a, int b) -> std::optional<double> {
        if (!isReading(a) || !isReading(b)) return std::nullopt;
        // Straight-line interpolation: x 2 with y 10 and x 4 with y 20 give 15 at x 3.
        return y(a) + (at - x(a)) / (x(b) - x(a)) * (y(b) - y(a));
    };
    if (x_.ascending()) {
        int i = x_.lowerBound(at);
        // lowerBound finds the first row whose x is not below at. An exact match returns that
        // row's reading, even if later rows share its x.
        if (i < size() && x(i) == at) return exact(i);
        // Before the first row or past the last, there is nothing to interpolate.
        if (i == 0 || i == size()) return std::nullopt;
        return between(i - 1, i);
    }
    // An exact x wins. Otherwise the first consecutive pair in row order whose x values strictly
    // bracket at is used.
    for (int i = 0; i < size(); ++i)
        if (x(i) == at) return exact(i);
    for (int i = 1; i < size(); ++i)
        if ((x(i - 1) < at && at < x(i)) || (x(i - 1) > at && at > x(i))) return between(i - 1, i);
    return std::nullopt;
}

std::optional<double> CurveSeries::readingLeftOf(double at, double limit) const {
    if (x_.ascending()) {
        // Rows with x in [limit, at) are [lowerBound(limit), lowerBound(at)); a limit above at
        // gives an empty range and -1. Example: x 0 to 9, at 5, limit 2: rows [2, 5).
        int row = lastReading(x_.lowerBound(limit), x_.lowerBound(at));
        return row >= 0 ? std::optional(x(row)) : std::nullopt;
    }
    std::optional<double> nearest;
    // A scan keeps the largest qualifying x.
    for (int i = 0; i < size(); ++i)
        if (isReading(i) && x(i) < at && x(i) >= limit && (!nearest || x(i) > *nearest))
            nearest = x(i);
    return nearest;
}

std::optional<double> CurveSeries::readingRightOf(double at, double limit) const {
    if (x_.ascending()) {
        // Rows with x in (at, limit] are [upperBound(at), upperBound(limit)).
        int row = firstReading(x_.upperBound(at), x_.upperBound(limit));
        return row >= 0 ? std::optional(x(row)) : std::nullopt;
    }
    std::optional<double> nearest;
    for (int i = 0; i < size(); ++i)
        if (isReading(i) && x(i) > at && x(i) <= limit && (!nearest || x(i) < *nearest))
            nearest = x(i);
    return nearest;
}

} // namespace kvl
