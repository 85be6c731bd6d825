/*
 * Tests bestSegmentTable. It reads a grid of segment times with a heading row, segment names in
 * column 0 and one column per lap. It builds a table with each segment's best time, every lap's
 * time followed by its difference from that best, and a final Lap row whose best is the sum of the
 * segment bests.
 */
#include "reports/report_segments.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(BestSegments, ThreeLapsGiveTheBestOfEachSegmentAndTheIdealLap) {
    ReportGrid laps =
        ReportGrid::fromCells({{"Feet", "Lap 1", "Lap 2", "Lap 3"}, {"1000"}, {"2500"}});
    laps.setNumbers(1, 1, {10.5, 20.25}, {"#######.000"});
    laps.setNumbers(2, 1, {10.25, 21}, {"#######.000"});
    laps.setNumbers(3, 1, {11, 20}, {"#######.000"});
    const ReportGrid g = bestSegmentTable(laps);
    // Segment 1000 has its best, 10.250, from lap 2, and lap 3 is .750 behind it. The Lap row is
    // 10.250 + 20.000 = 30.250.
    const std::vector<std::vector<std::string>> expected = {
        {"Segment", "Best", "Lap 1", "Dif.", "Lap 2", "Dif.", "Lap 3", "Dif."},
        {"1000", "10.250", "10.500", ".250", "10.250", ".000", "11.000", ".750"},
        {"2500", "20.000", "20.250", ".250", "21.000", "1.000", "20.000", ".000"},
        {"Lap", "30.250", "", "", "", "", "", ""},
    };
    ASSERT_EQ(4, g.rowCount());
    ASSERT_EQ(8, g.columnCount());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(expected[r][c], g.cell(r, c)) << r << "," << c;
}

TEST(BestSegments, ALapWithoutASegmentTimeIsLeftOutOfItsBest) {
    ReportGrid laps = ReportGrid::fromCells({{"Feet", "Lap 1", "Lap 2"}, {"1000"}});
    laps.setNumbers(1, 1, {12}, {"#######.000"});
    // Lap 2 has no time for the segment, so the best comes from lap 1 alone, and lap 2's time and
    // difference read empty.
    const ReportGrid g = bestSegmentTable(laps);
    EXPECT_EQ("12.000", g.cell(1, 1));
    EXPECT_EQ("", g.cell(1, 4));
    EXPECT_EQ("", g.cell(1, 5));
    EXPECT_EQ("12.000", g.cell(2, 1));
}

} // namespace
} // namespace kvl
