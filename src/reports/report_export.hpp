#pragma once
// A report as a file for other programs: its cells as comma-separated values, or as the plain
// text of fixed-width columns.

#include "reports/report_grid.hpp"

#include <iosfwd>
#include <string>

namespace kvl {

// The grid's cells as comma-separated values, row by row; false when the stream failed.
bool writeReportCsv(std::ostream& out, const ReportGrid& grid);

// The header blocks one after another, each followed by a blank line.
std::string reportHeaderText(const ReportHeaderBlocks& header);

// The header's text, then the grid in columns as wide as their widest cell,
// right-aligned as the screen shows them.
std::string reportText(const ReportHeaderBlocks& header, const ReportGrid& grid);

} // namespace kvl
