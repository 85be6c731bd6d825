// kvl: the command-line tool on the same core as the desktop application.

#include "app/program.hpp"
#include "app/program_folder.hpp"
#include "app/start_options.hpp"
#include "cli/channel_command.hpp"
#include "cli/info_command.hpp"
#include "cli/library_command.hpp"
#include "cli/runs_command.hpp"
#include "cli/table_command.hpp"
#include "cli/weather_command.hpp"
#include "library/preferences.hpp"
#include "platform/console_dialogs.hpp"

#include <iostream>

namespace {

const char* kUsage =
    "usage: kvl [--home DIR] [--type drag|road|dyno] [--yes|--no] COMMAND ...\n"
    "commands:\n"
    "  info TEST.cfg   the test's specs, channels, texts, raw header and runs as JSON\n"
    "  channel TEST.cfg --row N [--first S] [--count C]\n"
    "                  one channel converted to engineering units as JSON\n"
    "  library [--by-date]\n"
    "                  the customer folders of the library and their tests\n"
    "  find COND [--and|--or COND ...] [--customer NAME]\n"
    "                  the tests that pass up to three Filter Files conditions; COND is\n"
    "                  --spec SECTION:NUMBER REL [VALUE [VALUE2]], --date REL VALUE [VALUE2] or\n"
    "                  --comments REL [TEXT]; REL: begins contains blank notblank (texts),\n"
    "                  eq ne atmost atleast between (numbers, dates), is isnot (list choices)\n"
    "  runs TEST.cfg [--redetermine [--beacons N] [--split] [--lap-time S]]\n"
    "                  the run table as JSON; --redetermine finds the runs or laps again\n"
    "  despike TEST.cfg [--check]\n"
    "                  the noise spikes of the raw data as JSON; without --check they are edited\n"
    "                  out (after the warning: --yes)\n"
    "  table TEST.cfg [--report] [--x rpm|time|distance|mph|kph] [--run N|All]\n"
    "        [--type P,...] [--code C,...] [--start S] [--end E] [--increment I]\n"
    "        [--averaging avg|max|min] [--filtering 0-3] [--no-multipliers]\n"
    "        [--report-type NAME] [--segments F,...] [--histogram KIND [--hist-increment I]\n"
    "        [--hist-start S] [--hist-end E]] [--csv]\n"
    "                  a graph or report table computed from the test, as JSON or CSV (CSV in\n"
    "                  real units); segment times at --segments or the test's segment list; data\n"
    "                  types by plot-type list position (--type) or quantity code (--code)\n"
    "  weather [--barometer B] [--temperature T] [--dew-point D | --humidity H]\n"
    "          [--elevation E | --altimeter A | --observed] [--standard dry|wet]\n"
    "                  air density, density altitude and correction factor as JSON\n"
    "Messages go to standard error; questions take their default answer unless --yes or --no\n"
    "is given.\n";

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    kvl::ConsoleDialogs::Policy policy = kvl::ConsoleDialogs::Policy::Default;
    std::vector<std::string> rest;
    for (const auto& arg : args) {
        if (arg == "--yes")
            policy = kvl::ConsoleDialogs::Policy::Yes;
        else if (arg == "--no")
            policy = kvl::ConsoleDialogs::Policy::No;
        else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else
            rest.push_back(arg);
    }
    kvl::StartOptions options;
    std::string error;
    if (!kvl::parseStartOptions(rest, options, error)) {
        std::cerr << "kvl: " << error << "\n" << kUsage;
        return 2;
    }
    if (options.rest.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    std::filesystem::path folder = kvl::chooseProgramFolder(options.home);
    if (!kvl::seedProgramFolder(folder, kvl::suppliedDataFolder(), error)) {
        std::cerr << "kvl: " << error << "\n";
        return 1;
    }
    kvl::ConsoleDialogs dialogs(std::cerr, policy);
    kvl::NoEventPump pump;
    auto clock = kvl::makeSystemClock();
    kvl::Program program(options.applicationType, folder, dialogs, pump, *clock);
    kvl::readPreferences(program.workspace);

    const std::string& command = options.rest[0];
    if (command == "info" && options.rest.size() == 2)
        return kvl::runInfoCommand(program.workspace, options.rest[1], std::cout);
    const std::vector<std::string> commandArgs(options.rest.begin() + 1, options.rest.end());
    if (command == "library")
        return kvl::runLibraryCommand(program.workspace, commandArgs, std::cout, std::cerr);
    if (command == "find")
        return kvl::runFindCommand(program.workspace, commandArgs, std::cout, std::cerr);
    if (command == "channel")
        return kvl::runChannelCommand(program.workspace, commandArgs, std::cout, std::cerr);
    if (command == "runs")
        return kvl::runRunsCommand(program.workspace, commandArgs, std::cout, std::cerr);
    if (command == "table")
        return kvl::runTableCommand(program.workspace, commandArgs, std::cout, std::cerr);
    if (command == "weather") return kvl::runWeatherCommand(commandArgs, std::cout, std::cerr);
    if (command == "despike")
        return kvl::runDespikeCommand(program.workspace, commandArgs, std::cout, std::cerr);
    std::cerr << "kvl: unknown command or arguments\n" << kUsage;
    return 2;
}
