#pragma once
// Several tests' reports side by side: one block of rows per data type, one column per test and,
// when asked, a difference column after each.

#include "reports/report_grid.hpp"

#include <string>
#include <vector>

namespace kvl {

struct ComparedTest {
    std::string heading; // file name, " Run 3"
    ReportGrid grid;     // the test's own single-test grid
    double firstX = 0;   // its first x, for aligning time reports
};

// "NAME Run 3" (or "Lap"); the file name alone for a run number below 1.
std::string comparedTestHeading(const std::string& fileName, bool laps, int runNumber);

// `alignIncrement` above 0 aligns the tests by their first x (time reports).
ReportGrid combineReports(const std::vector<ComparedTest>& tests, bool differences,
                          double alignIncrement);

// The bytes of a test's comparison file: every cell on its own line, column by column.
std::string comparisonFileText(const ReportGrid& grid);

// "compreport0.txt" … "compreport6.txt".
std::string comparisonFileName(int test);

inline constexpr int kMaxComparedTests = 7;

} // namespace kvl
