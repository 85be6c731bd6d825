#pragma once

#include "cli/options.hpp"
#include "library/workspace.hpp"

#include <iosfwd>
#include <string>
#include <vector>

namespace kvl {

// What `kvl channel` was asked for.
struct ChannelQuery {
    std::string path;
    long long row = 0;
    long long first = 0;
    long long count = -1; // -1: to the end of the channel
};

// The options of `kvl channel`, parsed into `query`.
CommandSyntax channelSyntax(ChannelQuery& query);

// Parses "TEST.cfg --row N [--first S] [--count C]"; false with `error` set when they are wrong.
bool parseChannelArgs(const std::vector<std::string>& args, ChannelQuery& query,
                      std::string& error);

// The converted channel of the workspace's current test (its raw header read) as JSON: label,
// units, the interpreted coefficients or table points, and the values (-99 kept).
std::string channelJson(const Workspace& ws, const ChannelQuery& query);

// `kvl channel TEST.cfg --row N [--first S --count C]`: reads the test and prints the JSON; the
// exit status.
int runChannelCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err);

} // namespace kvl
