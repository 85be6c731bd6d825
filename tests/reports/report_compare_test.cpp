/*
 * Tests the comparison of several tests' report grids. combineReports lays them side by side in
 * one block per data type, with optional difference columns, aligning time rows by each test's
 * first time. comparedTestHeading and comparisonFileName name the tests and the output file, and
 * comparisonFileText writes a grid out column by column. timeTest builds each input through
 * reportTable and buildSingleTestReport with clock times off, keeping the grid and the first time.
 */
#include "reports/report_compare.hpp"

#include "reports/report_single.hpp"

#include "report_fixture.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

using testing::reportTable;

ComparedTest timeTest(const std::string& name, double firstX, std::vector<double> rpm,
                      std::vector<double> mph) {
    SingleReportOptions o;
    o.clockTimes = false;
    auto report = buildSingleTestReport(
        reportTable("s", firstX, 0.5, {{"RPM", std::move(rpm)}, {"MPH", std::move(mph)}}), o);
    return {name, std::move(report.grid), firstX};
}

TEST(ComparedReports, HeadingsNameTheFileAndTheRunOrLap) {
    EXPECT_EQ("A.CFG Run 3", comparedTestHeading("A.CFG", false, 3));
    EXPECT_EQ("A.CFG Lap 2", comparedTestHeading("A.CFG", true, 2));
    // A number of zero leaves off the run or lap suffix.
    EXPECT_EQ("A.CFG", comparedTestHeading("A.CFG", false, 0));
    EXPECT_EQ("compreport6.txt", comparisonFileName(6));
}

TEST(ComparedReports, ThreeTestsWithDifferencesHaveABlockPerDataType) {
    // Test rows 3, two data types, three tests: 2 × (3 + 1) + 1 rows and 3 × 2 + 1 columns.
    const std::vector<ComparedTest> tests = {
        timeTest("A Run 1", 0, {1000, 2000, 3000}, {10, 20, 30}),
        timeTest("B Run 1", 0, {1100, 1900, 3000}, {11, 22, 33}),
        timeTest("C Run 2", 0, {900, 2000, 3500}, {9.5, 19, 28}),
    };
    // The true flag adds a difference column after each test, measured against the first test. The
    // first test's own difference column stays blank.
    const ReportGrid g = combineReports(tests, true, 0);
    ASSERT_EQ(9, g.rowCount());
    ASSERT_EQ(7, g.columnCount());
    // For example, in the first RPM row, B's 1100 − 1000 = 100 and C's 900 − 1000 = -100. MPH
    // values keep two decimals, while their differences drop trailing zeros, as in -0.5.
    const std::vector<std::vector<std::string>> expected = {
        {"Seconds", "A Run 1", "", "B Run 1", "", "C Run 2", ""},
        {"RPM", "", "Dif.", "", "Dif.", "", "Dif."},
        {".000", "1000", "", "1100", "100", "900", "-100"},
        {".500", "2000", "", "1900", "-100", "2000", "0"},
        {"1.000", "3000", "", "3000", "0", "3500", "500"},
        {"MPH", "", "Dif.", "", "Dif.", "", "Dif."},
        {".000", "10.00", "", "11.00", "1", "9.50", "-0.5"},
        {".500", "20.00", "", "22.00", "2", "19.00", "-1"},
        {"1.000", "30.00", "", "33.00", "3", "28.00", "-2"},
    };
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(expected[r][c], g.cell(r, c)) << r << "," << c;

    // Without differences there is one column per test plus the time column: 3 + 1 = 4.
    const ReportGrid plain = combineReports(tests, false, 0);
    EXPECT_EQ(9, plain.rowCount());
    EXPECT_EQ(4, plain.columnCount());
    EXPECT_EQ("C Run 2", plain.cell(0, 3));
    EXPECT_EQ("28.00", plain.cell(8, 3));
}

TEST(ComparedReports, TimeReportsAlignByTheirFirstTime) {
    // B starts 0.5 s (one row) later than A: its first row shows beside A's second, its last
    // row falls out of the block; C starts earlier and loses its first row.
    const std::vector<ComparedTest> tests = {
        timeTest("A", 0, {1000, 2000, 3000}, {1, 2, 3}),
        timeTest("B", 0.5, {2100, 3100, 4100}, {1, 2, 3}),
        timeTest("C", -0.5, {500, 1200, 2200}, {1, 2, 3}),
    };
    const ReportGrid g = combineReports(tests, true, 0.5);
    EXPECT_EQ("", g.cell(2, 3));
    EXPECT_EQ("", g.cell(2, 4)) << "no difference beside a blank cell";
    EXPECT_EQ("2100", g.cell(3, 3));
    EXPECT_EQ("100", g.cell(3, 4));
    EXPECT_EQ("3100", g.cell(4, 3));
    // C's times are -0.5, 0 and 0.5, so 1200 lands on A's row for 0 and 2200 on the row for 0.5.
    // The row for 1.0 is left blank.
    EXPECT_EQ("1200", g.cell(2, 5));
    EXPECT_EQ("2200", g.cell(3, 5));
    EXPECT_EQ("", g.cell(4, 5));
}

TEST(ComparedReports, TheComparisonFileListsTheCellsColumnByColumn) {
    const ReportGrid g = ReportGrid::fromCells({{"Seconds", "RPM"}, {"0", "1000"}, {".5", ""}});
    // Each cell, an empty one included, is followed by CR LF, going down the first column and then
    // the second.
    EXPECT_EQ("Seconds\r\n0\r\n.5\r\nRPM\r\n1000\r\n\r\n", comparisonFileText(g));
}

} // namespace
} // namespace kvl
