/*
 * Lists what `kvl table` accepts as data types: the quantity codes of the application type and,
 * when a test is given, the plot-type positions of its graph and report lists. runCodesCommand
 * reads the test and its header only when a path is given, then prints either aligned text or one
 * JSON object holding the same lists.
 */
#include "cli/codes_command.hpp"

#include "base/json_writer.hpp"
#include "calc/quantity_list.hpp"
#include "cli/read_test.hpp"
#include "graphs/plot_types.hpp"

#include <ostream>

namespace kvl {
namespace {

// Describes codes of 0 and below; the same text is used for the text output and the JSON's
// channelCodes field.
constexpr const char* kChannelCodes = "the data of channel-table row 1 - C (0: row 1)";

// Right-aligns by padding on the left, so "7" at width 5 becomes "    7". Text already at or
// beyond the width comes back unchanged.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// Walks positions 1 through lastPosition and skips empty entries, so position 0 is never listed.
std::string positionsText(const PlotTypeTable& types, const char* heading) {
    std::string text = heading;
    for (int p = 1; p <= types.lastPosition; ++p)
        if (const auto& e = types.entries[static_cast<std::size_t>(p)])
            text += padded(std::to_string(p), 5) + "  " + e->longName + " (code " +
                    std::to_string(e->code) + ")\n";
    return text;
}

void positionsJson(JsonWriter& j, const PlotTypeTable& types, const char* key) {
    j.key(key).beginArray();
    for (int p = 1; p <= types.lastPosition; ++p)
        if (const auto& e = types.entries[static_cast<std::size_t>(p)])
            j.beginObject()
                .field("position", p)
                .field("shortName", e->shortName)
                .field("longName", e->longName)
                .field("code", e->code)
                .endObject();
    j.endArray();
}

} // namespace

CommandSyntax codesSyntax(CodesQuery& query) {
    CommandSyntax s;
    s.name = "codes";
    s.operand = "[TEST.cfg]";
    s.into = &query.path;
    s.optionalOperand = true;
    s.summary = "the quantity codes `table --code` takes; with a test, its plot-type positions\n"
                "that `table --data` takes";
    s.options = {switchOption("--json", "JSON instead of text", query.json)};
    return s;
}

std::string quantityCodesText(ApplicationType type, int torqueUnitsPreference) {
    std::string text;
    for (const QuantityCode& q : quantityCodes(type, torqueUnitsPreference))
        text += padded(std::to_string(q.code), 5) + "  " + q.name +
                (q.unit.empty() ? "" : " (" + q.unit + ")") + "\n";
    // The channel-code line always comes last, after every quantity code.
    return text + padded("C<=0", 5) + "  " + kChannelCodes + "\n";
}

int runCodesCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
    CodesQuery query;
    if (const auto status = readCommandLine(codesSyntax(query), args, out, err)) return *status;
    // The positions come from the test's channels; its samples are not needed.
    if (!query.path.empty() &&
        readTestAndHeader(ws, "codes", query.path, err) == TestFiles::Unreadable)
        return 1;
    // The torque output preference picks the units shown for the torque and power codes.
    const int units = ws.preferences[pref::TorqueOutput];
    // Without a test, both tables stay empty, so neither the text nor the JSON has position
    // sections.
    std::optional<PlotTypeTable> graph, report;
    if (!query.path.empty()) {
        graph = PLOTTYPES(ws, PlotListKind::Graph);
        report = PLOTTYPES(ws, PlotListKind::Report);
    }
    if (!query.json) {
        out << "Quantity codes (table --code), " << kindName(ws.appType) << ":\n"
            << quantityCodesText(ws.appType, units);
        if (graph) out << positionsText(*graph, "Graph data types of the test (table --data):\n");
        if (report)
            out << positionsText(*report,
                                 "Report data types of the test (table --report --data):\n");
        return 0;
    }
    JsonWriter j;
    j.beginObject().field("applicationType", kindName(ws.appType));
    j.key("codes").beginArray();
    for (const QuantityCode& q : quantityCodes(ws.appType, units))
        j.beginObject()
            .field("code", q.code)
            .field("name", q.name)
            .field("unit", q.unit)
            .endObject();
    j.endArray().field("channelCodes", kChannelCodes);
    if (graph) positionsJson(j, *graph, "graph");
    if (report) positionsJson(j, *report, "report");
    j.endObject();
    out << j.text() << "\n";
    return 0;
}

} // namespace kvl
