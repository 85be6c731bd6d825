#pragma once

#include "cli/options.hpp"
#include "cli/table_command.hpp"
#include "library/workspace.hpp"
#include "reports/report_grid.hpp"

#include <iosfwd>
#include <string>
#include <vector>

namespace kvl {

// What `kvl report` was asked for.
struct ReportQuery {
    TableQuery table; // the test and what to compute of it
    std::vector<std::string> compare;
    bool differences = false;
    bool csv = false;
    bool text = false;
    std::string pdf; // the printout's file (builds with the windows)
};

CommandSyntax reportSyntax(ReportQuery& query);

// The grid's cells as comma-separated values, row by row.
void writeReportCsv(std::ostream& out, const ReportGrid& grid);

// The header blocks one after another, then the grid in columns as wide as their widest cell,
// right-aligned as the screen shows them.
std::string reportText(const ReportHeaderBlocks& header, const ReportGrid& grid);

// `kvl report`: the test's report (and the compared tests'), as the Report Screen shows it.
int runReportCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err);

} // namespace kvl
