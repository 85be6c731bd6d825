/*
 * Checks the colour and line rules for drawing curves. It covers the 16-entry palette and the
 * curve colour cycle for each background colour. A user table, when given, replaces the built
 * cycle. Line thickness and dash pattern depend on the line weight, the draw target and the curve
 * number.
 */
#include "graphs/chart_style.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kvl {
namespace {

TEST(ChartColours, PaletteIndexesToRgb) {
    // Indexes 0 to 15 map to palette colours. Anything outside that range, above or below, comes
    // back black.
    EXPECT_EQ((Rgb{0, 0, 0}), paletteRgb(0));
    EXPECT_EQ((Rgb{0, 0, 128}), paletteRgb(1));
    EXPECT_EQ((Rgb{192, 192, 192}), paletteRgb(7));
    EXPECT_EQ((Rgb{128, 128, 128}), paletteRgb(8));
    EXPECT_EQ((Rgb{255, 0, 0}), paletteRgb(12));
    EXPECT_EQ((Rgb{255, 255, 0}), paletteRgb(14));
    EXPECT_EQ((Rgb{255, 255, 255}), paletteRgb(15));
    EXPECT_EQ((Rgb{0, 0, 0}), paletteRgb(16));
    EXPECT_EQ((Rgb{0, 0, 0}), paletteRgb(-1));
}

TEST(ChartColours, CurvesCycleThroughColoursThatShowOnTheBackColour) {
    struct Case {
        BackColour back;
        std::vector<int> cycle;
        std::vector<int> never;
        int foreground;
    };
    // On black the cycle has 14 colours and leaves out 0 and 8. On grey and white it has 13 and
    // leaves out 0, 7 and 15. The foreground is white on black and black on the other two.
    const Case cases[] = {
        {BackColour::Black, {9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6, 7}, {0, 8}, 15},
        {BackColour::Grey, {9, 10, 11, 12, 13, 14, 1, 2, 3, 4, 5, 6, 8}, {0, 7, 15}, 0},
        {BackColour::White, {9, 10, 11, 12, 13, 14, 1, 2, 3, 4, 5, 6, 8}, {0, 7, 15}, 0},
    };
    for (const Case& c : cases) {
        int back = static_cast<int>(c.back);
        CurveColourTable table = curveColourTable(c.back);
        // Every entry must repeat the cycle modulo its length. The table holds at least 30
        // entries, since entry 29 is read below.
        for (std::size_t i = 0; i < table.size(); ++i)
            ASSERT_EQ(c.cycle[i % c.cycle.size()], table[i]) << "back " << back << " entry " << i;
        for (int colour : c.never)
            EXPECT_EQ(table.end(), std::find(table.begin(), table.end(), colour)) << back;
        int curveAfterCycle = static_cast<int>(c.cycle.size()) + 1;
        // Curves count from 1 and curve n reads entry n-1. So the curve one past the cycle's
        // length wraps back to curve 1's colour.
        EXPECT_EQ(curveColour(1, c.back), curveColour(curveAfterCycle, c.back)) << back;
        EXPECT_EQ(table[29], curveColour(30, c.back)) << back;
        EXPECT_EQ(c.foreground, foregroundColour(c.back)) << back;
    }
}

TEST(ChartColours, UserColoursReplaceTheBuiltTable) {
    CurveColourTable user{};
    for (std::size_t i = 0; i < user.size(); ++i)
        user[i] = static_cast<int>(15 - i % 16);
    EXPECT_EQ(15, curveColour(1, BackColour::White, &user));
    EXPECT_EQ(12, curveColour(4, BackColour::White, &user));
    EXPECT_EQ(12, curveColour(4, BackColour::White)) << "built table when the user's are off";
}

TEST(ChartLines, ThicknessAndPatternByWeightAndTarget) {
    struct Case {
        LineWeight weight;
        DrawTarget target;
        int curve;
        CurveLine expected; // thickness, pattern, patterns on
    };
    using enum LineWeight;
    using enum DrawTarget;
    // Thickness is 1, 2, 4 or 6 by weight, and the pattern is (curve - 1) mod 5: curve 7 gives 1
    // and curve 10 gives 4. Patterns are on only for black-and-white printing.
    const Case cases[] = {
        {Thin, Screen, 1, {1, 0, false}},
        {Thin, Screen, 7, {1, 1, false}},
        {Thin, ColourPrint, 5, {1, 4, false}},
        {Thin, BlackAndWhitePrint, 6, {1, 0, true}},
        {Thin, BlackAndWhitePrint, 3, {1, 2, true}},
        {Thick, Screen, 1, {2, 0, false}},
        {Thicker, ColourPrint, 2, {4, 1, false}},
        {Thickest, Screen, 3, {6, 2, false}},
        // Thick lines cannot show a pattern, so paper without colour gets thin ones.
        {Thickest, BlackAndWhitePrint, 2, {1, 1, true}},
        {Thick, BlackAndWhitePrint, 10, {1, 4, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, curveLine(c.weight, c.target, c.curve))
            << static_cast<int>(c.weight) << " " << static_cast<int>(c.target) << " curve "
            << c.curve;
}

} // namespace
} // namespace kvl
