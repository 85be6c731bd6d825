#pragma once
// `kvl ports`: which device each port number opens on this machine, and the checks of the
// "Checking Com Port" screen: the port search, the paper-clip loopback and the RPM watch.

#include "cli/options.hpp"
#include "library/workspace.hpp"

#include <iosfwd>
#include <string>
#include <vector>

namespace kvl {

struct PortsQuery {
    bool json = false;
    bool find = false;
    int test = 0;       // the port to test, 0: none
    int rpm = 0;        // the logger's port whose RPM inputs to watch, 0: none
    double seconds = 0; // how long to watch, 0: until interrupted
};

CommandSyntax portsSyntax(PortsQuery& query);

// The workspace's port table, a port a line, or the check asked for; the exit status.
int runPortsCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);

} // namespace kvl
