#pragma once
// `kvl configure`: a Korvalog II's own configuration against a test's logger specs: compare the
// two, send the test's to the box, or run the box's memory check.

#include "cli/logger_session.hpp"
#include "cli/options.hpp"
#include "library/workspace.hpp"
#include "logger/download.hpp"

#include <iosfwd>
#include <string>
#include <vector>

namespace kvl {

struct ConfigureQuery {
    std::string path; // TEST.cfg
    LoggerLine line;
    DownloadMode mode = DownloadMode::Download; // Download: none chosen yet
    int modesGiven = 0;
};

CommandSyntax configureSyntax(ConfigureQuery& query);

// Identifies the box and runs the chosen function; prints its outcome and messages as JSON; the
// exit status.
int runConfigureCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err);

} // namespace kvl
