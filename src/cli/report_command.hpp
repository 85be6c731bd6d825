#pragma once

#include "cli/options.hpp"
#include "cli/table_command.hpp"
#include "library/workspace.hpp"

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

// `kvl report`: the test's report (and the compared tests'), as the Report Screen shows it.
int runReportCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                     std::ostream& err);

} // namespace kvl
