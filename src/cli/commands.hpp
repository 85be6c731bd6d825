#pragma once
// The commands of `kvl`, their global options and the usage text that lists them.

#include "app/start_options.hpp"
#include "cli/options.hpp"
#include "library/workspace.hpp"
#include "platform/console_dialogs.hpp"

#include <iosfwd>
#include <string>
#include <vector>

namespace kvl {

struct Command {
    const char* name;
    // The command's entry in `kvl --help`.
    std::string (*entry)();
    int (*run)(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err);
    // Whether these arguments ask the command to change the user's files; a command that only
    // reads answers every question No unless --yes is given.
    bool (*writes)(const std::vector<std::string>& args);
};

const std::vector<Command>& commands();
const Command* findCommand(const std::string& name);

// What comes before the command: the shared start options and the answer policy.
struct GlobalOptions {
    StartOptions start;
    ConsoleDialogs::Policy policy = ConsoleDialogs::Policy::Default; // Default: by the command
    std::vector<std::string> command;                                // the command and its args
};

// Parses the global options before the command; --yes and --no count anywhere on the line.
Parsed parseGlobalOptions(const std::vector<std::string>& args, GlobalOptions& options,
                          std::string& error);

// `kvl --help`: the global options, every command and the quantity codes of the application type.
std::string globalUsage(ApplicationType type = ApplicationType::DragRacing);

} // namespace kvl
