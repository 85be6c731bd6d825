/*
 * Tests ReportGrid, which holds runs of numbers that share a format and an optional mark, with
 * texts laid over them. A cell becomes a string only when it is read. The file also covers
 * clockText, building a grid from rows of strings, copying a column between grids, and RowReader,
 * whose row-by-row output must match cell() for every cell.
 */
#include "reports/report_grid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kvl {
namespace {

TEST(ReportGrid, ClockTimesShowMinutesAndHoursOnlyWhenNeeded) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00.00"},
        {45.5, "45.50"},
        {75.25, "1:15.25"},
        {3725, "1:2:05.00"},
        {59.999, "1:00.00"}, // rounds into the next minute, never "60.00"
        {3599.996, "1:0:00.00"},
        {600, "10:00.00"},
        {-5.5, "-05.50"},
        {-2e7, "-20000000.00"}, // too long for whole scaled digits
        {1e10, "2777777:46:40.00"},
    };
    // Seconds always show two decimals, and minutes and hours appear only once the rounded value
    // reaches them. So 59.999 rounds to 60.00 and carries into 1:00.00, and 3599.996 carries into
    // 1:0:00.00.
    for (const auto& c : cases)
        EXPECT_EQ(c.text, clockText(c.seconds)) << c.seconds;
}

TEST(ReportGrid, NumbersAreFormattedWhenReadAndTextsHideThem) {
    ReportGrid g;
    g.setText(0, 1, "Cor HP");
    // The run starts at row 1 and is marked on rows 3 to 4. NaN reads as an empty cell, and this
    // format drops the leading zero, so 0.5 reads .50 and gets the mark.
    g.setNumbers(1, {.firstRow = 1,
                     .values = {1.234, std::nan(""), 0.5, 7},
                     .format = {"#######.00"},
                     .mark = " *",
                     .markedFrom = 3,
                     .markedTo = 4});
    // The text over row 4 hides both the number 7 and its mark when the cell is read.
    g.setText(4, 1, "7 Pk");
    // The grid grows to cover the furthest cell that was set, here rows 0 to 4 and columns 0 to 1.
    EXPECT_EQ(5, g.rowCount());
    EXPECT_EQ(2, g.columnCount());
    EXPECT_EQ("Cor HP", g.cell(0, 1));
    EXPECT_EQ("1.23", g.cell(1, 1));
    EXPECT_EQ("", g.cell(2, 1)) << "no reading reads blank";
    EXPECT_EQ(".50 *", g.cell(3, 1));
    EXPECT_EQ("7 Pk", g.cell(4, 1));
    EXPECT_EQ(7, g.number(4, 1)) << "the number under a text stays";
    EXPECT_TRUE(std::isnan(g.number(0, 1)));
    EXPECT_EQ("", g.cell(1, 0));
    // Rows outside the grid, including negative ones, read as an empty string.
    EXPECT_EQ("", g.cell(-1, 1));
    EXPECT_EQ("", g.cell(5, 1));
}

TEST(ReportGrid, ReadingRowByRowReadsWhatEachCellReads) {
    // Runs that overlap, start out of order or leave gaps, texts over numbers, marks and blanks.
    ReportGrid g;
    g.setText(0, 0, "Time");
    g.setNumbers(0, 1, {0, 0.01, 0.02, 0.03, 0.04, 0.05}, CellFormat("#######.000", true));
    g.setNumbers(1, {.firstRow = 5,
                     .values = {1, 2, 3, 4},
                     .format = {"####.0#"},
                     .mark = " Pk",
                     .markedFrom = 6,
                     .markedTo = 7});
    g.setNumbers(1, 2, {10.125, std::nan(""), 30.5, 40, 50, 60}, CellFormat("#######0"));
    g.setNumbers(1, 11, {-0.004});
    g.setText(3, 1, "a, \"b\"");
    g.setText(8, 1, "late");
    g.setText(12, 2, "last");
    std::vector<std::string> byCell, byRow;
    ReportGrid::RowReader reader(g);
    for (; reader.row() < g.rowCount(); reader.nextRow())
        for (int c = -1; c <= g.columnCount(); ++c) {
            byCell.push_back(g.cell(reader.row(), c));
            std::string text;
            // In this grid, appendCell returns true exactly for text cells and for numbers
            // carrying the " Pk" mark, and false everywhere else.
            const bool mayNeedQuotes = reader.appendCell(text, c);
            byRow.push_back(text);
            EXPECT_EQ(mayNeedQuotes, g.hasText(reader.row(), c) || text.ends_with(" Pk"))
                << reader.row() << " " << c;
        }
    EXPECT_EQ(byCell, byRow);
}

TEST(ReportGrid, FromCellsKeepsEveryTextAndTheWidestRow) {
    // The widest row sets columnCount, shorter rows read empty past their end, and the empty last
    // row still counts as a row.
    const ReportGrid g = ReportGrid::fromCells({{"a", "b", "c"}, {"d"}, {}});
    EXPECT_EQ(3, g.rowCount());
    EXPECT_EQ(3, g.columnCount());
    EXPECT_EQ("c", g.cell(0, 2));
    EXPECT_EQ("d", g.cell(1, 0));
    EXPECT_EQ("", g.cell(1, 2));
}

TEST(ReportGrid, CopiedColumnsKeepFormatsMarksAndTexts) {
    ReportGrid from;
    from.setNumbers(0, {.firstRow = 1,
                        .values = {1, 2, 3},
                        .format = {"#######.000"},
                        .mark = " *",
                        .markedFrom = 2,
                        .markedTo = 2});
    from.setText(3, 0, "Avg *");
    ReportGrid to;
    // From row 0 of `from` (a heading row with nothing in it) to row 5 of `to`, one past the end.
    to.copyColumn(from, 0, 0, 5, 1, 5);
    // Source rows keep their offsets from row 5 onward: row 1 lands on 6, the marked row 2 on 7,
    // and the text row 3 on 8.
    EXPECT_EQ("", to.cell(5, 1));
    EXPECT_EQ("1.000", to.cell(6, 1));
    EXPECT_EQ("2.000 *", to.cell(7, 1));
    EXPECT_EQ("Avg *", to.cell(8, 1));
    EXPECT_EQ(3, to.number(8, 1));
    EXPECT_EQ("", to.cell(9, 1));
    // The target reaches row 9, giving ten rows, even though row 9 reads empty.
    EXPECT_EQ(10, to.rowCount());
}

} // namespace
} // namespace kvl
