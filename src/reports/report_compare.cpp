/*
 * Lays several tests' report grids side by side in one grid. Row 0 names each test's column. Each
 * data column of the first test becomes a block of rows: its heading row, then the first test's x
 * values in column 0 with each test's values beside them. Optional difference columns give each
 * test minus the first test, row by row. comparisonFileText flattens a grid column by column into
 * one cell per line.
 */
#include "reports/report_compare.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"

#include <cmath>

namespace kvl {

std::string comparedTestHeading(const std::string& fileName, bool laps, int runNumber) {
    // Run numbers from 1 get " Run n" or " Lap n" added after the file name.
    if (runNumber < 1) return fileName;
    return fileName + " " + (laps ? "Lap" : "Run") + " " + std::to_string(runNumber);
}

ReportGrid combineReports(const std::vector<ComparedTest>& tests, bool differences,
                          double alignIncrement) {
    ReportGrid out;
    if (tests.empty()) return out;
    const ReportGrid& first = tests.front().grid;
    // Row 0 and column 0 of the first grid hold headings and x, so they are not counted. A first
    // grid of 3 rows and 3 columns, with two tests and differences, gives 2·(2+1)+1 = 7 rows and
    // 2·2+1 = 5 columns.
    const int testRows = std::max(0, first.rowCount() - 1);
    const int dataColumns = std::max(0, first.columnCount() - 1);
    const int perTest = differences ? 2 : 1;
    const int testCount = static_cast<int>(tests.size());
    out.resize((testRows + 1) * dataColumns + 1, perTest * testCount + 1);
    out.averaging = first.averaging;

    std::vector<int> shift(tests.size(), 0);
    if (alignIncrement > 0)
        for (std::size_t k = 1; k < tests.size(); ++k)
            shift[k] =
                static_cast<int>(std::lround((tests[k].firstX - tests[0].firstX) / alignIncrement));

    out.setText(0, 0, first.cell(0, 0));
    for (int k = 0; k < testCount; ++k)
        out.setText(0, 1 + k * perTest, tests[static_cast<std::size_t>(k)].heading);
    for (int d = 0; d < dataColumns; ++d) {
        const int top = 1 + d * (testRows + 1);
        out.setText(top, 0, first.cell(0, d + 1));
        // Every block's x values come from the first test only, so later tests are read against
        // its x.
        out.copyColumn(first, 0, 1, testRows, 0, top + 1);
        for (int k = 0; k < testCount; ++k) {
            const int column = 1 + k * perTest;
            const auto& test = tests[static_cast<std::size_t>(k)];
            // A later test's rows move down by its later start: its row r shows at r + shift.
            const int down = std::max(0, shift[static_cast<std::size_t>(k)]);
            const int skipped = std::max(0, -shift[static_cast<std::size_t>(k)]);
            out.copyColumn(test.grid, d + 1, 1 + skipped, testRows - down, column, top + 1 + down);
            if (!differences) continue;
            out.setText(top, column + 1, "Dif.");
            if (k == 0) continue; // the first test's own column is hidden
            ReportGrid::Numbers dif;
            dif.firstRow = top + 1;
            dif.format = CellFormat("#####0.###");
            for (int r = top + 1; r <= top + testRows; ++r) {
                // Rows where either test is blank, as after a shift, get NaN and read blank.
                const bool bothShown = !out.cell(r, column).empty() && !out.cell(r, 1).empty();
                dif.values.push_back(bothShown ? out.number(r, column) - out.number(r, 1)
                                               : std::nan(""));
            }
            out.setNumbers(column + 1, std::move(dif));
        }
    }
    return out;
}

std::string comparisonFileText(const ReportGrid& grid) {
    LineWriter out;
    for (int c = 0; c < grid.columnCount(); ++c)
        for (int r = 0; r < grid.rowCount(); ++r)
            out.line(grid.cell(r, c));
    return out.bytes();
}

std::string comparisonFileName(int test) {
    return "compreport" + std::to_string(test) + ".txt";
}

} // namespace kvl
