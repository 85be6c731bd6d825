/*
 * Tests that writeReportCsv writes a grid's rows in order as comma-separated lines and puts quotes
 * only around text cells that contain a comma. It also tests that the writer returns false when
 * the stream has already failed.
 */
#include "reports/report_export.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace kvl {
namespace {

// Long enough to be written in several pieces, with texts at and across the pieces' edges.
TEST(ReportExport, ALongCsvKeepsEveryRowInOrderAndQuotesOnlyTexts) {
    ReportGrid grid;
    grid.setText(0, 0, "Seconds");
    grid.setText(0, 1, "RPM, Avg");
    std::vector<double> x, rpm;
    // This makes 30001 data rows below the heading row, with time values from 0.00 to 300.00 and
    // RPM values from 1000 to 31000.
    for (int r = 0; r < 30001; ++r) {
        x.push_back(r / 100.0);
        rpm.push_back(1000 + r);
    }
    grid.setNumbers(0, 1, x, CellFormat("#######.000", true));
    grid.setNumbers(1, 1, rpm, CellFormat("#######0"));
    for (int row : {8191, 8192, 16384, 20000})
        grid.setText(row, 1, std::to_string(row) + " Pk, \"peak\"");
    std::string expected = "Seconds,\"RPM, Avg\"\n";
    // The expected text is built from grid.cell itself, so the test checks how the writer joins
    // and quotes cells, not how numbers are formatted. Only the four overwritten RPM cells contain
    // a comma.
    for (int r = 1; r < grid.rowCount(); ++r) {
        std::string rpmCell = grid.cell(r, 1);
        if (rpmCell.find(',') != std::string::npos)
            rpmCell = "\"" + std::to_string(r) + " Pk, \"\"peak\"\"\"";
        expected += grid.cell(r, 0) + "," + rpmCell + "\n";
    }
    std::ostringstream csv;
    EXPECT_TRUE(writeReportCsv(csv, grid));
    EXPECT_EQ(expected, csv.str());
}

TEST(ReportExport, AFailedStreamIsTold) {
    ReportGrid grid;
    grid.setText(0, 0, "Seconds");
    std::ostringstream csv;
    // The badbit is set before any writing, so the writer has to notice the failed stream itself.
    csv.setstate(std::ios::badbit);
    EXPECT_FALSE(writeReportCsv(csv, grid));
}

} // namespace
} // namespace kvl
