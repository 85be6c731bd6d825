/*
 * Builds the tables of data types that the graph and report menus list. A CALC file is read into
 * at most 49 lines, and each line is cut by fixed columns into an entry or kept as a heading.
 * PLOTTYPES puts the file's first line at position 1, the current test's logger channels after it
 * and the remaining lines after those, and for some dyno types it rewords the long names.
 * currentPlotTypes supplies the dyno type and the rollers preference from the workspace.
 */
#include "graphs/plot_types.hpp"

#include "base/lines.hpp"
#include "base/text.hpp"
#include "formats/logger_layout.hpp"
#include "formats/spec_numbers.hpp"
#include "library/workspace.hpp"

#include <algorithm>
#include <cmath>

namespace kvl {
namespace {

// Column fields of an entry line, counted from 1 in the file's own code page.
std::string field(std::string_view bytes, std::size_t firstColumn, std::size_t length) {
    // A line shorter than the first column yields an empty field; substr clips a length that runs
    // past the end.
    if (bytes.size() < firstColumn) return {};
    return trim(cp1252ToUtf8(bytes.substr(firstColumn - 1, length)));
}

// Rounds half away from zero and clamps to the 16-bit range, so -2.5 gives -3 and 40000 gives
// 32767.
int roundedInt16(double value) {
    if (!std::isfinite(value)) return 0;
    value = std::round(value);
    if (value > 32767) return 32767;
    if (value < -32768) return -32768;
    return static_cast<int>(value);
}

void replaceWord(std::string& text, std::string_view word, std::string_view by) {
    std::size_t at = text.find(word);
    if (at != std::string::npos) text.replace(at, word.size(), by);
}

} // namespace

std::string plotTypeFile(ApplicationType type, PlotListKind kind) {
    bool dyno = type == ApplicationType::Dyno;
    if (kind == PlotListKind::Graph) return dyno ? "CALC\\IDEZPLOT.CLC" : "CALC\\EZPLOT.CLC";
    return dyno ? "CALC\\IDREPTSP.CLC" : "CALC\\REPTSPC.CLC";
}

PlotTypeLine parsePlotTypeLine(std::string_view line) {
    PlotTypeLine result{std::string(line), std::nullopt};
    // The columns count bytes of the file's code page, so the UTF-8 line is converted back before
    // it is cut.
    std::string bytes = utf8ToCp1252(line);
    if (bytes.size() <= 45) return result;
    PlotTypeEntry entry;
    entry.shortName = field(bytes, 1, 15);
    // The long name starts at column 15, which the short name also reads, and the code starts at
    // column 50, the last column of the multiplier, so those characters can appear in both fields.
    entry.longName = field(bytes, 15, 28);
    entry.multiplierExponent = roundedInt16(numberAtStart(field(bytes, 44, 7)));
    entry.code = roundedInt16(numberAtStart(field(bytes, 50, std::string::npos)));
    result.entry = entry;
    return result;
}

std::vector<PlotTypeLine> readPlotTypeLines(std::string bytes) {
    LineReader in(std::move(bytes));
    std::vector<PlotTypeLine> lines;
    std::string line;
    while (lines.size() < static_cast<std::size_t>(kPlotTypeFileLines) && in.next(line)) {
        // A line containing "End" anywhere stops the reading and is not kept.
        if (line.find("End") != std::string::npos) break;
        lines.push_back(parsePlotTypeLine(line));
    }
    return lines;
}

PlotTypeTable PLOTTYPES(Workspace& ws, PlotListKind kind, int dynoType, bool powerAtRollers) {
    PlotTypeTable table;
    std::string bytes;
    if (!readFileBytes(ws.programFile(plotTypeFile(ws.appType, kind)).string(), bytes)) {
        // The table is still built after this message and holds the channels.
        ws.dialogs.inform("PLOTTYPESEr: 53  File not found");
        bytes.clear();
    }
    std::vector<PlotTypeLine> lines = readPlotTypeLines(std::move(bytes));
    // The number of channel rows comes from the logger type's layout, capped at kChannelRows.
    int channels = std::min(loggerLayout(ws.current.loggerType()).plotRows, kChannelRows);

    auto place = [&](int position, const PlotTypeLine& line) {
        if (position < 1 || position > kPlotTypePositions) return;
        table.listText[static_cast<std::size_t>(position)] =
            line.entry ? line.entry->longName : line.text;
        table.entries[static_cast<std::size_t>(position)] = line.entry;
        table.lastPosition = std::max(table.lastPosition, position);
    };
    if (!lines.empty()) place(1, lines.front());
    for (int p = 2; p <= channels && p <= kPlotTypePositions; ++p) {
        std::string& name = ws.current.channels[static_cast<std::size_t>(p)].dataName;
        // The default name is written back into the test, so later lists show the same name.
        if (trim(name).empty()) name = "Channel" + signedText(p);
        // Channel position p gets code 1 - p, so position 3 gets -2, the data of channel-table row
        // 3.
        place(p, {name, PlotTypeEntry{name, name, 0, 1 - p}});
    }
    int offset = std::max(channels, 1) - 1;
    for (std::size_t k = 1; k < lines.size(); ++k)
        place(static_cast<int>(k) + 1 + offset, lines[k]);

    // Only dyno types above 2 reword " flywheel " in the long names, and the list text then shows
    // the new name.
    if (ws.appType == ApplicationType::Dyno && dynoType > 2) {
        std::string_view by = powerAtRollers ? " chassis rolls " : " rear wheel ";
        for (int p = 1; p <= table.lastPosition; ++p) {
            auto& entry = table.entries[static_cast<std::size_t>(p)];
            if (!entry) continue;
            replaceWord(entry->longName, " flywheel ", by);
            table.listText[static_cast<std::size_t>(p)] = entry->longName;
        }
    }
    return table;
}

int dynoTypeOf(const Workspace& ws) {
    return static_cast<int>(
        std::clamp(ws.current.specNumber(section::Dyno, dyno_spec::DynoType), -1.0, 99.0));
}

PlotTypeTable currentPlotTypes(Workspace& ws, PlotListKind kind) {
    return PLOTTYPES(ws, kind, dynoTypeOf(ws), ws.preferences[pref::ChassisTorqueAtRollers] == 1);
}

} // namespace kvl
