/*
 * Checks how axis scales are chosen, moved and labelled, and how vertical titles are sized. Each
 * test lists its cases in a table and runs every case through the same call. AxisScale results are
 * compared field by field in expectScale. The title test measures text on a RecordingSurface, so
 * widths come from that surface and not from a real font.
 */
#include "graphs/chart_scale.hpp"

#include "support/recording_chart.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kvl {
namespace {

void expectScale(const AxisScale& expected, const AxisScale& actual, const std::string& what) {
    // The tolerance grows with the step: a step of 1e6 allows 1e-3 and a step of 0.08 allows
    // 8e-11. Divisions are a whole count and must match exactly.
    double close = std::abs(expected.step) * 1e-9;
    EXPECT_NEAR(expected.maximum, actual.maximum, close) << what;
    EXPECT_NEAR(expected.minimum, actual.minimum, close) << what;
    EXPECT_EQ(expected.divisions, actual.divisions) << what;
    EXPECT_NEAR(expected.step, actual.step, close) << what;
}

// Each expected scale keeps maximum equal to minimum plus divisions times step; for example
// 0..7300 becomes 0 to 8000 in 8 steps of 1000.
TEST(AxisScale, ChosenFromTheDataRange) {
    struct Case {
        const char* what;
        double low, high;
        AxisScale expected; // maximum, minimum, divisions, step
    };
    const Case cases[] = {
        {"the factor leaving the largest fraction wins", 0, 7300, {8000, 0, 8, 1000}},
        {"an exact fit is taken at once over a larger fraction", 0, 36, {36, 0, 9, 4}},
        {"few divisions are doubled at half the step", 0, 20, {20, 0, 8, 2.5}},
        {"a top below the data gets one more step", 13, 47, {50, 10, 8, 5}},
        {"an empty range: a quarter unit from the value taken down",
         3.3,
         3.3,
         {5.25, 3.25, 8, 0.25}},
        {"an empty range at 0", 0, 0, {2, 0, 8, 0.25}},
        {"crossing 0, the positive side larger", -3, 47, {48, -8, 6, 8}},
        {"crossing 0, the negative side larger", -47, 3, {8, -48, 6, 8}},
        {"small numbers keep their ticks", -0.03, 0.47, {0.48, -0.08, 6, 0.08}},
        {"more than 12 steps: the step doubles", -30, 40, {40, -30, 4, 10}},
        {"doubling brings the ends onto the new step", -35, 45, {50, -40, 5, 10}},
        // Again from 0..43 in 4s, the minimum -5 goes down to -8: 13 steps, doubled.
        {"the minimum goes down, and 13 steps are too many", -2, 43, {48, -8, 6, 8}},
        {"a large range is chosen as its digits", 0, 7.3e6, {8e6, 0, 8, 1e6}},
        {"a large range crossing 0", -3e6, 4.7e7, {4.8e7, -8e6, 6, 8e6}},
    };
    for (const Case& c : cases)
        expectScale(c.expected, chooseAxisScale(c.low, c.high), c.what);
}

// These ranges are not in the table, so only properties are checked: 3 to 13 divisions, a top
// covering the data, a top of exactly divisions times step (the minimum is 0 here), and a round
// step.
TEST(AxisScale, LargeRangesStillGetAFewRoundDivisions) {
    for (double high : {1e5, 123456.0, 999999.0, 3.3e7, 2.5e12}) {
        AxisScale axis = chooseAxisScale(0, high);
        std::string what = std::to_string(high);
        EXPECT_GE(axis.divisions, 3) << what;
        EXPECT_LE(axis.divisions, 13) << what;
        EXPECT_GE(axis.maximum, high) << what;
        EXPECT_NEAR(axis.maximum, axis.divisions * axis.step, axis.step * 1e-9) << what;
        // Divides out the step's power of ten, so a step of 2.5e6 leaves 2.5 and a step of 8e6
        // leaves 8.
        double digits = axis.step / std::pow(10.0, std::floor(std::log10(axis.step)));
        // Requires those leading digits to be a whole number of quarters: 2.5 times 4 is 10, which
        // rounds to itself.
        EXPECT_TRUE(std::abs(digits - std::round(digits * 4) / 4) < 1e-6)
            << what << " step " << axis.step;
    }
}

TEST(AxisScale, LabelFormatsByRange) {
    struct Case {
        double range;
        const char* y;
        const char* x;
    };
    // The bands change at 0.01, 0.1, 1, 10 and 100, and again just above 1000, since 1000 itself
    // still gets "#####.0". x and y differ only below 0.1 and between 1 and 100.
    const Case cases[] = {
        {0.00999, ".00000", ".00000"}, {0.01, ".000", ".0000"},     {0.0999, ".000", ".0000"},
        {0.1, ".000", ".000"},         {0.999, ".000", ".000"},     {1, ".000", ".00"},
        {9.99, ".000", ".00"},         {10, ".00", ".0"},           {99.9, ".00", ".0"},
        {100, "#####.0", "#####0"},    {1000, "#####.0", "#####0"}, {1000.5, "####0", "#####0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.y, yAxisLabelFormat(c.range)) << c.range;
        EXPECT_EQ(c.x, xAxisLabelFormat(c.range)) << c.range;
    }
}

TEST(AxisScale, PanMovesByOneStepAndRefusesALongerNegativeSide) {
    struct Case {
        const char* what;
        AxisScale axis;
        int direction;
        AxisScale expected;
        bool refused;
    };
    // The step never changes and both ends move by one step. Divisions become the new range over
    // the step: 0..56 in 8s gives 7. Moving {24, -24} down would give 16 and -32, a longer
    // negative side, so the pan is refused and the scale comes back unchanged.
    const Case cases[] = {
        {"up", {8000, 0, 8, 1000}, 1, {9000, 1000, 8, 1000}, false},
        {"down across 0", {8000, 0, 8, 1000}, -1, {7000, -1000, 8, 1000}, false},
        {"divisions recounted over the range", {48, -8, 6, 8}, 1, {56, 0, 7, 8}, false},
        {"both sides equal", {32, -16, 4, 8}, -1, {24, -24, 6, 8}, false},
        {"negative side longer", {24, -24, 3, 8}, -1, {24, -24, 3, 8}, true},
        {"wholly below 0", {-10, -30, 2, 10}, 1, {0, -20, 2, 10}, false},
    };
    for (const Case& c : cases) {
        PanResult result = panAxis(c.axis, c.direction);
        EXPECT_EQ(c.refused, result.refused) << c.what;
        expectScale(c.expected, result.scale, c.what);
    }
}

TEST(AxisScale, ZoomMovesTheEndsAndChoosesAgain) {
    // zoomOut moves 10..70 out to 0..80 and chooses again, giving 8 tens. zoomIn moves 0..100 in
    // to 10..90.
    expectScale({80, 0, 8, 10}, zoomOut({70, 10, 6, 10}), "out");
    expectScale({90, 10, 8, 10}, zoomIn({100, 0, 10, 10}), "in by a step");
    // A whole step each way would leave nothing of 0..20.
    expectScale({15, 5, 8, 1.25}, zoomIn({20, 0, 2, 10}), "in by half a step");
}

TEST(FineGrid, SplitsEachDivisionIntoFewRoundParts) {
    struct Case {
        double division;
        int parts;
    };
    // The leading digit decides: 5 gives 5 parts, 3, 6 and 9 give 3, 4 and 8 give 4, and any other
    // digit gives 2. Negative values count as their size, and 0 gives 2.
    const Case cases[] = {
        {5, 5},    {0.5, 5}, {500, 5}, {3, 3},   {30, 3},   {6, 3}, {8, 4},
        {0.04, 4}, {4, 4},   {2, 2},   {2.5, 2}, {0.25, 2}, {1, 2}, {10, 2},
        {1000, 2}, {7, 2},   {9, 3},   {-5, 5},  {0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.parts, fineGridSplits(c.division)) << c.division;
}

TEST(VerticalTitle, ShrinksByFivesUntilItFits) {
    struct Case {
        std::size_t letters;
        bool printing;
        int size;
    };
    // 0.05 units per letter and point of size: 100 letters at 170 are 850 wide.
    const Case cases[] = {
        {100, false, 170}, {100, true, 170}, {120, false, 160}, {120, true, 140}, {5000, false, 5},
    };
    // Sizes step down from 170 in fives. On screen, 120 letters measure 1020 at 170 and 990 at 165
    // but fit at 160 (960). Printed, they need 140 (840), while 100 letters at 170 (850) fit at
    // once. At 5000 letters the size stops at 5 even though 1250 is still too wide.
    for (const Case& c : cases) {
        testing::RecordingSurface surface;
        std::string title(c.letters, 'W');
        int size = verticalTitleSize(
            [&](int points) {
                surface.loadFont(1, points, 90);
                return surface.textWidth(1, title);
            },
            c.printing);
        EXPECT_EQ(c.size, size) << c.letters << (c.printing ? " printed" : " on screen");
    }
}

} // namespace
} // namespace kvl
