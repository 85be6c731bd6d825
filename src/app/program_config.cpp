#include "app/program_config.hpp"

#include "base/file_save.hpp"
#include "base/lines.hpp"
#include "base/text.hpp"
#include "library/workspace.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kvl {
namespace {

// The file is a few kilobytes; anything far larger is not ours and is not read.
constexpr std::uintmax_t kLargestConfigFile = 4u << 20;
constexpr int kTypeMismatch = 13;

// One walk over the file's values in their order, shared by the reader and the writer so the two
// can never disagree.
template <typename Visitor> void visitValues(Visitor& v, Workspace& ws, ProgramConfig& c) {
    for (std::string& text : c.reserved)
        v.text(text);
    for (int& value : c.firstSettings)
        v.integer(value);
    v.integer(c.beginnerLevel);
    v.integer(c.afterBeginner);
    for (HistoryEntry& e : ws.history) {
        for (std::string* text : {&e.path, &e.title, &e.date, &e.time, &e.runCount, &e.runSelection,
                                  &e.logRun, &e.win, &e.trackEvent, &e.dataType, &e.densityAlt,
                                  &e.trackLength, &e.averageMph, &e.etAtMph, &e.sixtyFeet})
            v.text(*text);
        v.integer(e.keep);
        v.integer(e.marked);
    }
    for (int& value : c.secondSettings)
        v.integer(value);
    for (int& flag : ws.messageFlags)
        v.integer(flag);
    v.integer(ws.library.systemSaveDialog);
    v.text(ws.library.lastTestFolder);
    for (int& value : c.thirdSettings)
        v.integer(value);
    v.integer(c.historyKept);
    for (std::string& path : ws.preferences.suspensionPaths)
        v.text(path);
    for (std::string& folder : ws.library.driveFolders)
        v.text(folder);
    PrintedGraphOptions& printed = c.graphView.printed;
    v.block(printed.graphCommentText);
    v.integer(c.windowHeight);
    v.integer(c.windowLeft);
    v.integer(c.windowTop);
    GraphSettings& g = c.graphSettings;
    v.integer(g.graphType);
    int xAxis = static_cast<int>(g.xAxis);
    v.integer(xAxis);
    if (xAxis != static_cast<int>(g.xAxis)) g.xAxis = static_cast<XAxis>(xAxis);
    for (int* value : {&g.runOrLap, &g.filtering, &g.histogramIncrement, &g.histogramStart,
                       &g.histogramEnd, &g.dynoChoice})
        v.integer(*value);
    for (int& flag : g.selected)
        v.integer(flag);
    v.text(g.lapList);
    int severalLaps = g.severalLaps ? 1 : 0;
    v.integer(severalLaps);
    // Assigned only when read, so the writer never stores through its const view.
    if ((severalLaps != 0) != g.severalLaps) g.severalLaps = severalLaps != 0;
    v.text(g.formatName);
    for (std::string& value : c.reportSettings.values)
        v.text(value);
    for (int& flag : c.reportSettings.selected)
        v.integer(flag);
    for (std::size_t k = 0; k < kStoredScaleItems; ++k)
        v.number(c.graphView.scales.items[k]);
    for (bool* on : {&printed.testSummaries, &printed.testComments, &printed.graphComment})
        v.flag(*on);
    int orientation = static_cast<int>(c.print.orientation);
    v.integer(orientation);
    if (orientation != static_cast<int>(c.print.orientation))
        c.print.orientation = static_cast<PageOrientation>(std::clamp(orientation, 0, 2));
    for (bool& on : c.print.report.switches)
        v.flag(on);
}

struct Writer {
    LineWriter out;
    void text(const std::string& value) {
        // A value is one line: a line break typed into it would shift every later value.
        std::string line = value;
        std::replace(line.begin(), line.end(), '\r', ' ');
        std::replace(line.begin(), line.end(), '\n', ' ');
        out.line(line);
    }
    void integer(int value) { out.line(std::to_string(value)); }
    void number(double value) { out.line(plainNumber(value)); }
    void flag(bool on) { integer(on ? 1 : 0); }
    void block(const std::string& value) {
        // A line "-9999" inside the text would end the block early.
        std::string safe;
        std::size_t begin = 0;
        while (begin < value.size()) {
            std::size_t end = value.find('\n', begin);
            std::string line = value.substr(begin, end == std::string::npos ? end : end - begin);
            // Only a line end's CR goes: a CR that ends the text is a character of its last line,
            // and dropping it would leave a blank line that the next reading drops in turn.
            if (end != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
            if (line == kBlockEnd) line += ' ';
            safe += line + "\r\n";
            if (end == std::string::npos) break;
            begin = end + 1;
        }
        if (!safe.empty()) out.block(safe);
        out.line(kBlockEnd);
    }
};

struct Reader {
    LineReader in;
    int firstError = 0;
    void text(std::string& value) { in.next(value); }
    void integer(int& value) {
        double read = value;
        number(read);
        value = static_cast<int>(std::clamp(read, -2147483647.0, 2147483647.0));
    }
    void number(double& value) {
        std::string line;
        if (!in.next(line)) return;
        std::string trimmed = trim(line);
        if (!isNumberText(trimmed)) {
            if (firstError == 0) firstError = kTypeMismatch;
            return;
        }
        value = numberAtStart(trimmed);
    }
    void flag(bool& on) {
        int value = on ? 1 : 0;
        integer(value);
        on = value != 0;
    }
    void block(std::string& value) {
        if (in.atEnd()) return;
        value = in.block();
    }
};

} // namespace

bool readProgramConfig(Workspace& ws, ProgramConfig& config) {
    std::string path = ws.programFile(kConfigFileName).string();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    auto size = std::filesystem::file_size(path, ec);
    std::string bytes;
    if (ec || size > kLargestConfigFile || !readFileBytes(path, bytes)) {
        ws.dialogs.inform(std::string(kConfigReadError) + "  " +
                          std::to_string(ec ? ec.value() : 7));
        return false;
    }
    Reader reader{LineReader(std::move(bytes))};
    visitValues(reader, ws, config);
    for (HistoryEntry& e : ws.history) {
        e.keep = e.keep != 0 ? 1 : 0;
        e.marked = e.marked != 0 ? 1 : 0;
    }
    for (int& flag : ws.messageFlags)
        flag = std::clamp(flag, 0, 2);
    normalise(config.graphSettings);
    normalise(config.reportSettings);
    if (reader.firstError != 0)
        ws.dialogs.inform(std::string(kConfigReadError) + "  " + std::to_string(reader.firstError));
    return true;
}

std::string programConfigText(const Workspace& ws, const ProgramConfig& config) {
    Writer writer;
    // The walk takes references for the reader's sake; the writer only reads through them.
    visitValues(writer, const_cast<Workspace&>(ws), const_cast<ProgramConfig&>(config));
    return writer.out.bytes();
}

bool writeProgramConfig(const Workspace& ws, const ProgramConfig& config) {
    ProgramConfig stored = config;
    stored.historyKept = std::clamp(ws.preferences.historyLength, 25, kHistoryEntries);
    return saveFileAtomically(ws.programFile(kConfigFileName).string(),
                              programConfigText(ws, stored))
        .ok;
}

} // namespace kvl
