#pragma once
// `kvl download`: a logger's memory into a test, over a serial device or a numbered port.

#include "cli/logger_session.hpp"
#include "cli/options.hpp"
#include "library/workspace.hpp"

#include <iosfwd>
#include <string>
#include <vector>

namespace kvl {

struct DownloadQuery {
    std::string path; // OUT.cfg
    LoggerLine line;
    int segment = 0; // 0: the last one recorded
};

CommandSyntax downloadSyntax(DownloadQuery& query);

// Downloads into OUT (made from the master logger specs when OUT.cfg does not exist), saves the
// test, finds its runs and prints a JSON summary; the exit status.
int runDownloadCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                       std::ostream& err);

} // namespace kvl
