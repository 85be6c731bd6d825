#pragma once
// `kvl ports`: which device each port number opens on this machine.

#include "cli/options.hpp"
#include "library/workspace.hpp"

#include <iosfwd>
#include <string>
#include <vector>

namespace kvl {

struct PortsQuery {
    bool json = false;
};

CommandSyntax portsSyntax(PortsQuery& query);

// The port table (the machine's serial devices, or KORVALOG_PORTS), a port a line; the exit
// status.
int runPortsCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);

} // namespace kvl
