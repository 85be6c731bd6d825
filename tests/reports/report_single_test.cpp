/*
 * Tests buildSingleTestReport, which turns an OutputTable into a grid with an x column and one
 * formatted column per heading. The result also carries notices and the torque and power peaks.
 * The tests cover skipping to a starting time, formats chosen from headings, marking and averaging
 * an x range, marking peaks, and a very large table read cell by cell.
 */
#include "reports/report_single.hpp"

#include "report_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl {
namespace {

using testing::reportTable;

// Returns n values: first, first + step, first + 2 × step, and so on.
std::vector<double> ramp(int n, double first, double step) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(first + i * step);
    return v;
}

TEST(SingleTestReport, DragTimeReportSkipsToTheStartingTimeFromBeforeTheLaunch) {
    // Output from -0.5 s every 0.1 s: starting at 2.0 s skips (2.0 + 0.5) / 0.1 = 25 rows.
    SingleReportOptions o;
    o.dragRacing = true;
    o.startingTime = 2.0;
    const auto r =
        buildSingleTestReport(reportTable("s", -0.5, 0.1, {{"Engine RPM", ramp(40, 1000, 10)}}), o);
    EXPECT_TRUE(r.notices.empty());
    // 40 rows minus 25 skipped leaves 15 data rows, plus the heading. Row 25 is at 2.0 s and holds
    // 1000 + 25 × 10 = 1250.
    ASSERT_EQ(16, r.grid.rowCount());
    EXPECT_EQ("Seconds", r.grid.cell(0, 0));
    EXPECT_EQ("Engine RPM", r.grid.cell(0, 1));
    EXPECT_EQ("02.00", r.grid.cell(1, 0));
    EXPECT_EQ("1250", r.grid.cell(1, 1));
    EXPECT_EQ("03.40", r.grid.cell(15, 0));

    o.dragRacing = false; // the offset only counts in drag racing: 20 rows
    EXPECT_EQ("01.50",
              buildSingleTestReport(reportTable("s", -0.5, 0.1, {{"RPM", ramp(40, 0, 1)}}), o)
                  .grid.cell(1, 0));
}

TEST(SingleTestReport, AStartingTimePastTheEndIsToldAndSkipsNothing) {
    SingleReportOptions o;
    o.startingTime = 5;
    o.clockTimes = false;
    const auto r = buildSingleTestReport(reportTable("s", 0, 0.5, {{"RPM", ramp(4, 0, 1)}}), o);
    ASSERT_EQ(1u, r.notices.size());
    // Four rows 0.5 s apart span only 0 to 1.5 s, which is shorter than 5 s. So one notice is
    // given and all four rows stay, plus the heading.
    EXPECT_EQ("The time for this test is shorter than the 'Starting Time' you requested in the "
              "Report Options menu of 5 seconds.  Instead of starting at 5 seconds, the report "
              "will start at Time = 0.0 seconds.",
              r.notices[0].text);
    EXPECT_EQ(5, r.grid.rowCount());
    EXPECT_EQ(".000", r.grid.cell(1, 0)) << "the other time format: #######.000";
    EXPECT_EQ("1.500", r.grid.cell(4, 0));
}

TEST(SingleTestReport, DataColumnsTakeTheirFormatFromTheirHeading) {
    SingleReportOptions o;
    o.torqueFormat = "######0.0";
    const struct {
        const char* heading;
        const char* text;
    } cases[] = {
        {"Cor Tq", "1234.6"},     {"Obs HP", "1234.6"},       {"ET Time", "1234.568"},
        {"Accel Gs", "1234.568"}, {"Fuel Flow", "1234.568"},  {"Engine RPM", "1235"},
        {"Gear#", "1235"},        {"Vehicle MPH", "1234.57"}, {"Corr HP (Wt)", "1234.6"},
    };
    // In these cases, torque and power headings follow torqueFormat, time, g and flow headings get
    // three decimals, RPM and gear get whole numbers, and MPH gets two decimals.
    for (const auto& c : cases) {
        const auto r = buildSingleTestReport(
            reportTable("RPM", 3000, 100, {{c.heading, {1234.5678, 5000}}}), o);
        EXPECT_EQ(c.text, r.grid.cell(1, 1)) << c.heading;
        EXPECT_EQ("RPM", r.grid.cell(0, 0));
        EXPECT_EQ("3000", r.grid.cell(1, 0));
    }
    // A lap summary replaces the x column with Lap numbers 1, 2 and so on. Its power column shows
    // four decimals.
    o.shape = ReportShape::LapSummary;
    const auto laps = buildSingleTestReport(reportTable("s", 0, 1, {{"Cor HP", {1.23456, 2}}}), o);
    EXPECT_EQ("Lap", laps.grid.cell(0, 0));
    EXPECT_EQ("2", laps.grid.cell(2, 0));
    EXPECT_EQ("1.2346", laps.grid.cell(1, 1));
}

TEST(SingleTestReport, AveragingRangeMarksItsRowsAndAddsTheAverageRow) {
    SingleReportOptions o;
    o.averagingRange = {{3000, 5000}};
    // 2000 … 6000 RPM every 1000: 3000, 4000 and 5000 are averaged.
    const auto r = buildSingleTestReport(reportTable("RPM", 2000, 1000,
                                                     {{"Cor HP", {100, 200, 300, 400, 500}},
                                                      {"Air Temp", {1, 2, std::nan(""), 5, 9}}}),
                                         o);
    // The grid holds the heading, five data rows, a blank row 6 and the average row 7.
    ASSERT_EQ(8, r.grid.rowCount());
    EXPECT_TRUE(r.grid.averaging);
    EXPECT_EQ("2000", r.grid.cell(1, 0));
    EXPECT_EQ("3000 *", r.grid.cell(2, 0));
    EXPECT_EQ("5000 *", r.grid.cell(4, 0));
    EXPECT_EQ("6000", r.grid.cell(5, 0));
    EXPECT_EQ("", r.grid.cell(6, 0));
    EXPECT_EQ("Avg *", r.grid.cell(7, 0));
    // Cor HP averages (300 + 400 + 500) / 3 = 300. Air Temp averages only 2 and 5, because the
    // 4000 row has no reading, giving 3.50.
    EXPECT_EQ("300", r.grid.cell(7, 1));
    EXPECT_EQ("3.50", r.grid.cell(7, 2)) << "rows without a reading are not averaged";

    o.averagingRange = {{9000, 9500}};
    const auto none =
        buildSingleTestReport(reportTable("RPM", 2000, 1000, {{"Cor HP", {100, 200}}}), o);
    // A range that matches no rows still adds an average row. With two data rows it is row 4,
    // after the blank row 3, and it reads 0.
    EXPECT_EQ("0", none.grid.cell(4, 1));
}

TEST(SingleTestReport, PeaksOfTorqueAndPowerAreMarkedAtTheirFirstLargestValue) {
    SingleReportOptions o;
    const auto r = buildSingleTestReport(
        reportTable("RPM", 3000, 500,
                    {{"Cor Tq", {300, 350, 350, 320}},
                     {"Obs HP", {-5, -2, -1, -3}}, // nothing positive: no peak
                     {"Cor HP", {150, 220, 260, 255}}}),
        o);
    // Torque reaches 350 at both 3500 and 4000, and only the first of them is marked Pk.
    EXPECT_EQ("350 Pk", r.grid.cell(2, 1));
    EXPECT_EQ("350", r.grid.cell(3, 1));
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(std::string::npos, r.grid.cell(row, 2).find("Pk"));
    EXPECT_EQ("260 Pk", r.grid.cell(3, 3));
    ASSERT_TRUE(r.torquePeak && r.powerPeak);
    EXPECT_EQ("350", r.torquePeak->value);
    EXPECT_EQ("3500", r.torquePeak->x);
    // Cor HP gives the power peak, at 260 and 4000 RPM. Obs HP has no positive value, so it gives
    // no peak.
    EXPECT_EQ("Cor HP", r.powerPeak->heading);
    EXPECT_EQ("4000", r.powerPeak->x);
}

TEST(SingleTestReport, ALargeReportKeepsItsNumbers) {
    // 360,000 rows: the grid answers any cell without having made a string per cell.
    const auto r = buildSingleTestReport(
        reportTable("s", 0, 0.01, {{"Engine RPM", ramp(360000, 0, 1)}}), SingleReportOptions{});
    // The grid has 360000 data rows plus the heading. The last x is 3599.99 s, which reads as
    // 59:59.99.
    EXPECT_EQ(360001, r.grid.rowCount());
    EXPECT_EQ("59:59.99", r.grid.cell(360000, 0));
    EXPECT_EQ("359999", r.grid.cell(360000, 1));
}

} // namespace
} // namespace kvl
