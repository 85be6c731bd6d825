#pragma once
// Command-line options shared by the desktop application and the command-line tool.

#include "app/program.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct StartOptions {
    std::optional<std::string> home;                               // --home DIR
    std::optional<std::string> openPath;                           // --open PATH
    ApplicationType applicationType = ApplicationType::DragRacing; // --type drag|road|dyno
    bool quitAfterStart = false;                                   // --quit-after-start
    std::vector<std::string> rest;                                 // everything else, in order
};

// Takes the shared options out of args; false with a reason on a malformed one.
bool parseStartOptions(const std::vector<std::string>& args, StartOptions& options,
                       std::string& error);

// The desktop application's command line: the shared options and --help, nothing else. Options
// of one dash belong to the windowing toolkit, which takes its own (and their values) out of the
// command line once it starts; until then `toolkitOptionsPending` lets them through.
enum class StartRequest { Run, Help, Error };
StartRequest parseDesktopOptions(const std::vector<std::string>& args, StartOptions& options,
                                 std::string& error, bool toolkitOptionsPending);
// The desktop application's usage: a line of the options, then one line per option.
std::string startOptionsUsage(const std::string& program);

// Reads the test named on the command line into the current test, as opening it from the
// library would. False when it could not be read.
bool openTestAtStart(Program& program, const std::string& path);

} // namespace kvl
