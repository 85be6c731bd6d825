#include "cli/ports_command.hpp"

#include "base/json_writer.hpp"
#include "platform/port_table.hpp"

#include <filesystem>
#include <ostream>

namespace kvl {

CommandSyntax portsSyntax(PortsQuery& query) {
    CommandSyntax s;
    s.name = "ports";
    s.summary = "the port numbers 1 - 20 and the serial devices they open: this machine's serial\n"
                "ports, USB adapters first, or the table KORVALOG_PORTS gives\n"
                "(\"1=/dev/ttyUSB0;2=/dev/pts/7\")";
    s.options = {switchOption("--json", "JSON instead of text", query.json)};
    return s;
}

int runPortsCommand(Workspace&, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
    PortsQuery query;
    if (const auto status = readCommandLine(portsSyntax(query), args, out, err)) return *status;
    const WithNotices<PortTable> table = portTableFromEnvironment(machinePortTable());
    for (const Notice& n : table.notices)
        err << "kvl ports: " << n.text << "\n";
    auto present = [](const std::string& device) {
        std::error_code ec;
        return std::filesystem::exists(device, ec);
    };
    if (!query.json) {
        if (table.value.entries().empty()) out << "No serial ports found.\n";
        for (const auto& [number, device] : table.value.entries())
            out << "Com Port " << number << ": " << device
                << (present(device) ? "" : "  (not present)") << "\n";
        return 0;
    }
    JsonWriter j;
    j.beginObject().key("ports").beginArray();
    for (const auto& [number, device] : table.value.entries())
        j.beginObject()
            .field("port", number)
            .field("device", device)
            .field("present", present(device))
            .endObject();
    j.endArray().endObject();
    out << j.text() << "\n";
    return 0;
}

} // namespace kvl
