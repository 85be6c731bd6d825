/*
 * Holds the table of `kvl` commands and the global options that come before the command.
 * parseGlobalOptions parses through globalSyntax, where --home and --type go into the start
 * options and --yes and --no set the answer policy. It leaves the command and its arguments in
 * options.command, then takes --yes and --no out of those arguments as well. Each Command pairs a
 * help-entry builder, a run function and a predicate telling whether given arguments change files.
 * globalUsage builds the help text from the same table.
 */
#include "cli/commands.hpp"

#include "cli/channel_command.hpp"
#include "cli/codes_command.hpp"
#include "cli/configure_command.hpp"
#include "cli/download_command.hpp"
#ifdef KORVALOG_PICTURES
#include "cli/graph_command.hpp"
#endif
#include "cli/info_command.hpp"
#include "cli/library_command.hpp"
#include "cli/ports_command.hpp"
#include "cli/report_command.hpp"
#include "cli/runs_command.hpp"
#include "cli/table_command.hpp"
#include "cli/weather_command.hpp"

#include "calc/torque_power_units.hpp"

#include <algorithm>

namespace kvl {
namespace {

// Matches whole arguments only, so "--check" counts but "--checked" does not.
bool given(const std::vector<std::string>& args, const char* option) {
    return std::find(args.begin(), args.end(), option) != args.end();
}

// The write predicate for commands that change no file whatever their arguments.
bool neverWrites(const std::vector<std::string>&) {
    return false;
}

// The write predicate for commands that change files whatever their arguments.
bool alwaysWrites(const std::vector<std::string>&) {
    return true;
}

CommandSyntax globalSyntax(GlobalOptions& options) {
    // --home and --type are the desktop application's own; their parser stays the one home.
    auto start = [&options](std::string name, std::string values, std::string help) {
        Option o{name, std::move(values), std::move(help), false, {}};
        o.take = [&options, name](OptionValues& v) {
            const std::optional<std::string> value = v.next();
            if (!value) return name + " needs a value";
            std::string error;
            // Parses into a copy and stores it only on success, so a bad value leaves the start
            // options as they were.
            StartOptions parsed = options.start;
            // The name and value are handed to parseStartOptions as a two-argument line, so its
            // rules decide what is valid.
            if (!parseStartOptions({name, *value}, parsed, error)) return error;
            options.start = parsed;
            return std::string();
        };
        return o;
    };
    // Answer options take no value, and each sets the policy, so the last of --yes and --no given
    // wins.
    auto answer = [&options](std::string name, ConsoleDialogs::Policy policy, std::string help) {
        return Option{std::move(name), "", std::move(help), false,
                      [&options, policy](OptionValues&) {
                          options.policy = policy;
                          return std::string();
                      }};
    };
    CommandSyntax s;
    s.name = "kvl";
    s.operand = "COMMAND";
    // Everything from the command onward is kept unparsed in options.command.
    s.rest = &options.command;
    s.options = {
        start("--home", "DIR",
              "the program folder (else $KORVALOG_HOME, else\n"
              "~/.local/share/korvalog)"),
        start("--type", "drag|road|dyno", "the application type (drag racing by default)"),
        answer("--yes", ConsoleDialogs::Policy::Yes,
               "answer Yes to every question: any command may then change files"),
        answer("--no", ConsoleDialogs::Policy::No, "answer No to every question"),
    };
    return s;
}

// Builds a command's help entry from a throwaway query, since a syntax always binds its options to
// a query.
template <typename Query, CommandSyntax (*syntaxOf)(Query&)> std::string entryOf() {
    Query query;
    return commandEntry(syntaxOf(query));
}

// find's syntax also needs a spec layout; the help entry is built on the drag-racing specs.
std::string findEntry() {
    FindQuery query;
    const SpecStore specs(ApplicationType::DragRacing);
    return commandEntry(findSyntax(query, specs.layout()));
}

// Adapts the weather command to the run signature; it does not use the workspace.
int runWeather(Workspace&, const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err) {
    return runWeatherCommand(args, out, err);
}

} // namespace

const std::vector<Command>& commands() {
    // The order here is the order of `kvl --help`, and findCommand returns the first command with
    // a matching name.
    static const std::vector<Command> kCommands = {
        {"info", entryOf<std::string, infoSyntax>, runInfoCommand, neverWrites},
        {"channel", entryOf<ChannelQuery, channelSyntax>, runChannelCommand, neverWrites},
        {"library", entryOf<bool, librarySyntax>, runLibraryCommand, neverWrites},
        {"find", findEntry, runFindCommand, neverWrites},
        {"runs", entryOf<RunsQuery, runsSyntax>, runRunsCommand,
         [](const std::vector<std::string>& args) { return given(args, "--redetermine"); }},
        {"despike", entryOf<DespikeQuery, despikeSyntax>, runDespikeCommand,
         [](const std::vector<std::string>& args) { return !given(args, "--check"); }},
        {"table", entryOf<TableQuery, tableSyntax>, runTableCommand, neverWrites},
        // Compared tests leave their comparison files in the program folder.
        {"report", entryOf<ReportQuery, reportSyntax>, runReportCommand,
         [](const std::vector<std::string>& args) { return given(args, "--compare"); }},
#ifdef KORVALOG_PICTURES
        // Writes only the picture it is asked for.
        {"graph", entryOf<GraphQuery, graphSyntax>, runGraphCommand, neverWrites},
#endif
        {"weather", entryOf<WeatherQuery, weatherSyntax>, runWeather, neverWrites},
        {"codes", entryOf<CodesQuery, codesSyntax>, runCodesCommand, neverWrites},
        {"ports", entryOf<PortsQuery, portsSyntax>, runPortsCommand, neverWrites},
        {"download", entryOf<DownloadQuery, downloadSyntax>, runDownloadCommand, alwaysWrites},
        // Writes the box, not a file; a comparison changes neither.
        {"configure", entryOf<ConfigureQuery, configureSyntax>, runConfigureCommand,
         [](const std::vector<std::string>& args) { return !given(args, "--compare"); }},
    };
    return kCommands;
}

const Command* findCommand(const std::string& name) {
    for (const Command& c : commands())
        if (name == c.name) return &c;
    return nullptr;
}

Parsed parseGlobalOptions(const std::vector<std::string>& args, GlobalOptions& options,
                          std::string& error) {
    const Parsed parsed = parseArguments(globalSyntax(options), args, error);
    if (parsed != Parsed::Run) return parsed;
    // Answers given after the command still count, as they always have.
    std::vector<std::string>& command = options.command;
    if (command.empty()) return Parsed::Run;
    // Scanning starts after the command name. erase returns the next iterator, so adjacent answers
    // are all removed, and the last one wins. For example, "runs T.cfg --no --yes" leaves "runs
    // T.cfg" with the policy Yes.
    for (auto it = command.begin() + 1; it != command.end();) {
        if (*it != "--yes" && *it != "--no") {
            ++it;
            continue;
        }
        options.policy = *it == "--yes" ? ConsoleDialogs::Policy::Yes : ConsoleDialogs::Policy::No;
        it = command.erase(it);
    }
    return Parsed::Run;
}

std::string globalUsage(ApplicationType type) {
    // The options exist only so globalSyntax has something to bind to; they are never read.
    GlobalOptions unused;
    const CommandSyntax syntax = globalSyntax(unused);
    std::string text = "usage: kvl [GLOBAL OPTIONS] COMMAND [TEST.cfg] [OPTIONS]\n";
    text += "global options:\n" + optionsHelp(syntax.options);
    text += "commands:\n";
    for (const Command& c : commands())
        text += c.entry();
    // The help always lists the codes in lb-ft and HP, whatever the preference.
    text += "quantity codes (table --code):\n" + quantityCodesText(type, torque_units::FtLbsHp);
    text +=
        "Torque and power are in the units of the Torque/HP Output preference (lb-ft and HP\n"
        "unless it is changed). Data types by position (table --data) are those of the test's\n"
        "plot-type list: position 1, the test's logger channels, then the rest of the list;\n"
        "kvl codes TEST.cfg lists them.\n"
        "`kvl COMMAND --help` lists a command's options.\n"
        "Messages go to standard error. A command that only reads (info, channel, library,\n"
        "find, table, codes, runs without --redetermine, despike --check) changes no file: it\n"
        "answers No to every question unless --yes is given. Writing commands take each\n"
        "question's default answer unless --yes or --no is given.\n"
        "Exit status: 0 done, 1 not done (the reason on standard error), 2 wrong command line.\n";
    return text;
}

} // namespace kvl
