#pragma once

#include "cli/options.hpp"
#include "library/workspace.hpp"

#include <iosfwd>
#include <string>
#include <vector>

namespace kvl {

// What `kvl runs` was asked for.
struct RunsQuery {
    std::string path;
    bool redetermine = false;
    int beacons = 0;
    bool split = false;
    double lapTime = -1; // s; < 0: asked as the program asks
};

// The options of `kvl runs`, parsed into `query`.
CommandSyntax runsSyntax(RunsQuery& query);

// Parses "TEST.cfg [--redetermine] [--beacons N] [--split] [--lap-time S]"; false with `error`
// set when they are wrong (--beacons 2 to 6, --lap-time 10 to 500, both only with --redetermine).
bool parseRunsArgs(const std::vector<std::string>& args, RunsQuery& query, std::string& error);

// The run table of the workspace's current test as JSON.
std::string runsJson(const Workspace& ws, const std::string& source);

// `kvl runs`: reads the test, redetermines its runs when asked (and breaks it up with --split),
// then prints its run table as JSON; the exit status.
int runRunsCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err);

// What `kvl despike` was asked for.
struct DespikeQuery {
    std::string path;
    bool check = false;
};
CommandSyntax despikeSyntax(DespikeQuery& query);

// `kvl despike TEST.cfg [--check]`: reports the noise spikes of the test's raw data as JSON;
// without --check edits them out after the warning question. The exit status.
int runDespikeCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err);

} // namespace kvl
