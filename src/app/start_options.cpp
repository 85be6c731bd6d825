#include "app/start_options.hpp"
#include "library/test_reading.hpp"

#include "formats/run_table.hpp"
#include "library/config_file.hpp"

namespace kvl {

bool parseStartOptions(const std::vector<std::string>& args, StartOptions& options,
                       std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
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
            options.rest.push_back(arg);
        }
    }
    return true;
}

std::string startOptionsUsage(const std::string& program) {
    return "usage: " + program +
           " [--home DIR] [--type drag|road|dyno] [--open TEST.cfg] [--quit-after-start]\n";
}

bool openTestAtStart(Program& program, const std::string& path) {
    Workspace& ws = program.workspace;
    if (!readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, path).ok()) return false;
    readRunTable(ws.current, ws.dialogs);
    return true;
}

} // namespace kvl
