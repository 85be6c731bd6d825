// kvl: the command-line tool on the same core as the desktop application.

#include "app/program.hpp"
#include "app/program_folder.hpp"
#include "cli/commands.hpp"
#include "library/port_settings.hpp"
#include "library/preferences.hpp"
#include "platform/console_dialogs.hpp"

#include <iostream>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    kvl::GlobalOptions options;
    std::string error;
    // Help prints the global usage on stdout and exits 0; a wrong line exits 2, as does a missing
    // or unknown command below.
    switch (kvl::parseGlobalOptions(args, options, error)) {
    case kvl::Parsed::Help:
        std::cout << kvl::globalUsage(options.start.applicationType);
        return 0;
    case kvl::Parsed::Wrong:
        std::cerr << "kvl: " << error << " (kvl --help lists the commands and options)\n";
        return 2;
    case kvl::Parsed::Run:
        break;
    }
    if (options.command.empty()) {
        std::cerr << kvl::globalUsage(options.start.applicationType);
        return 2;
    }
    const kvl::Command* command = kvl::findCommand(options.command[0]);
    if (!command) {
        std::cerr << "kvl: unknown command " << options.command[0]
                  << " (kvl --help lists the commands)\n";
        return 2;
    }
    // Everything after the command name is left for the command's own parser.
    const std::vector<std::string> commandArgs(options.command.begin() + 1, options.command.end());

    std::filesystem::path folder = kvl::chooseProgramFolder(options.start.home);
    // The program folder is seeded from the supplied data before any workspace exists; if that
    // fails the tool exits 1.
    if (!kvl::seedProgramFolder(folder, kvl::suppliedDataFolder(), error)) {
        std::cerr << "kvl: " << error << "\n";
        return 1;
    }
    kvl::ConsoleDialogs::Policy policy = options.policy;
    // Without an explicit policy, a command whose arguments write nothing runs under the ReadOnly
    // policy.
    if (policy == kvl::ConsoleDialogs::Policy::Default && !command->writes(commandArgs))
        policy = kvl::ConsoleDialogs::Policy::ReadOnly;
    kvl::ConsoleDialogs dialogs(
        std::cerr, policy, "kvl " + std::string(command->name) + " changes no file without --yes");
    kvl::NoEventPump pump;
    auto clock = kvl::makeSystemClock();
    kvl::Program program(options.start.applicationType, folder, dialogs, pump, *clock);
    // Preferences are read, then the port table is loaded, both before the command runs; the
    // command's return value becomes the exit status.
    kvl::readPreferences(program.workspace);
    for (const kvl::Notice& n : kvl::loadPortTable(program.workspace, kvl::machinePortTable()))
        std::cerr << "kvl: " << n.text << "\n";
    return command->run(program.workspace, commandArgs, std::cout, std::cerr);
}
