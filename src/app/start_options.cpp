/*
 * Reads command-line arguments into StartOptions in one pass. parseStartOptions takes the shared
 * options and keeps every other argument, in order, in rest. parseDesktopOptions first looks for
 * help, then accepts what is left only as one-dash toolkit options, and only while those are still
 * pending. The file also gives the usage text and opens a test named on the command line.
 */
#include "app/start_options.hpp"
#include "library/test_reading.hpp"

#include "formats/run_table.hpp"
#include "library/config_file.hpp"

namespace kvl {

bool parseStartOptions(const std::vector<std::string>& args, StartOptions& options,
                       std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Consumes the next argument by advancing the loop index, so a value is never read as an
        // option: "--home --open" sets home to "--open".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                // For example, "--type" as the last argument gives "--type needs a value" and
                // false; options already parsed stay set in options.
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--home") {
            if (!value(text)) return false;
            options.home = text;
        } else if (arg == "--open") {
            if (!value(text)) return false;
            options.openPath = text;
        } else if (arg == "--type") {
            if (!value(text)) return false;
            if (text == "drag")
                options.applicationType = ApplicationType::DragRacing;
            else if (text == "road")
                options.applicationType = ApplicationType::RoadRacing;
            else if (text == "dyno")
                options.applicationType = ApplicationType::Dyno;
            else {
                error = "unknown application type '" + text + "' (drag, road or dyno)";
                return false;
            }
        } else if (arg == "--quit-after-start") {
            options.quitAfterStart = true;
        } else {
            // Unknown arguments are kept rather than rejected; the caller decides what to do with
            // them.
            options.rest.push_back(arg);
        }
    }
    return true;
}

StartRequest parseDesktopOptions(const std::vector<std::string>& args, StartOptions& options,
                                 std::string& error, bool toolkitOptionsPending) {
    // Help is checked before anything else, so "--type bogus --help" shows help instead of an
    // error.
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h") return StartRequest::Help;
    if (!parseStartOptions(args, options, error)) return StartRequest::Error;
    const std::vector<std::string>& rest = options.rest;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& arg = rest[i];
        // A toolkit option has one dash and may be followed by its value.
        if (toolkitOptionsPending && arg.size() > 1 && arg[0] == '-' && arg[1] != '-') {
            if (i + 1 < rest.size() && rest[i + 1].rfind("-", 0) != 0) ++i;
            continue;
        }
        // Only the first leftover argument is reported; once toolkit options are no longer
        // pending, any leftover argument is an error.
        error = arg.rfind("-", 0) == 0 ? "unknown option " + arg : "unexpected argument " + arg;
        return StartRequest::Error;
    }
    return StartRequest::Run;
}

std::string startOptionsUsage(const std::string& program) {
    return "usage: " + program +
           " [--home DIR] [--type drag|road|dyno] [--open TEST.cfg] [--quit-after-start]\n"
           "                [--help]\n"
           "\n"
           "  --home DIR             the program folder with the test library and settings\n"
           "                         (default: $KORVALOG_HOME, else $XDG_DATA_HOME/korvalog or\n"
           "                         ~/.local/share/korvalog)\n"
           "  --type drag|road|dyno  the application type: Drag Racing (the default), Road\n"
           "                         Racing / Circle Track or Dyno\n"
           "  --open TEST.cfg        open this test instead of the one open at the last exit\n"
           "  --quit-after-start     close again once started, without the quit question\n"
           "  --help                 show this help and exit\n";
}

bool openTestAtStart(Program& program, const std::string& path) {
    Workspace& ws = program.workspace;
    // The run table is read only after the test file has been read successfully.
    if (!readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, path).ok()) return false;
    readRunTable(ws.current, ws.dialogs);
    return true;
}

} // namespace kvl
