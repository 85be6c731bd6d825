/*
 * Reads and writes the user's port choices file in the program folder and builds the workspace
 * port table from it. loadPortTable lays the choices over the machine's ports, passes the result
 * through portTableFromEnvironment, stores it in ws.ports and returns the notices of both steps.
 * The file holds one entry per line, while the parser and the encoder separate entries with ";",
 * so reading and writing swap the separators.
 */
#include "library/port_settings.hpp"

#include "base/file_save.hpp"
#include "base/lines.hpp"
#include "library/workspace.hpp"

#include <algorithm>

namespace kvl {

WithNotices<PortTable> readPortChoices(const Workspace& ws) {
    std::string text;
    if (!readFileBytes(ws.programFile(kPortSettingsFile).string(), text)) return {};
    // One entry a line in the file, the environment's ";" between entries in the parser.
    std::replace(text.begin(), text.end(), '\r', '\n');
    std::replace(text.begin(), text.end(), '\n', ';');
    if (auto table = parsePortTable(text)) return {std::move(*table), {}};
    return {{},
            {Notice(std::string(kPortSettingsFile) +
                        " in the program folder is not a list of \"1=/dev/ttyUSB0\" lines (port "
                        "numbers 1 to 20); the machine's own ports are used instead.",
                    "Port Table", NoticeKind::Warning)}};
}

bool writePortChoices(const Workspace& ws, const PortTable& choices) {
    std::string text = encodePortTable(choices);
    std::replace(text.begin(), text.end(), ';', '\n');
    // A non-empty table ends with a newline, and an empty table writes an empty file.
    if (!text.empty()) text += '\n';
    return bool(saveFileAtomically(ws.programFile(kPortSettingsFile).string(), text));
}

PortTable withChoices(PortTable machine, const PortTable& choices) {
    for (const auto& [number, device] : choices.entries())
        machine.assign(number, device);
    return machine;
}

Notices loadPortTable(Workspace& ws, const PortTable& machine) {
    WithNotices<PortTable> choices = readPortChoices(ws);
    WithNotices<PortTable> table = portTableFromEnvironment(withChoices(machine, choices.value));
    ws.ports = std::move(table.value);
    append(choices.notices, std::move(table.notices));
    return choices.notices;
}

} // namespace kvl
