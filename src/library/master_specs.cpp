/*
 * Reads, writes and compares the master logger and dyno spec files kept in the program folder.
 * masterLoggerSpecs and masterDynoSpecs dispatch on a master_action code. Save writes the specs of
 * the current test, or of the comparison copy when editingMaster is set. The two Load actions read
 * the file into the comparison copy or into the current test. Compare reads the file into a
 * private copy and reports the differences through the workspace dialogs. Reading stops where the
 * file ends, so entries past that point keep their values.
 */
#include "library/master_specs.hpp"

#include "base/file_save.hpp"
#include "base/lines.hpp"
#include "base/text.hpp"
#include "formats/logger_layout.hpp"
#include "formats/spec_numbers.hpp"
#include "library/spec_lists.hpp"
#include "library/workspace.hpp"

#include <vector>

namespace kvl {
namespace {

// The logger file starts with this many logger-section values. loggerText and readLogger must
// agree on it, or every channel row after it would be read shifted.
constexpr int kLoggerSpecCount = 30;
// Only this many difference lines are quoted in the message, while Differences::count still counts
// every one.
constexpr int kMaxListedDifferences = 6;
constexpr const char* kNewTestHint =
    "To start a New Test, click on 'File' at the top left of the Main Screen, then select 'New "
    "Test'.";

// The logger specs and channel rows one master file describes.
struct LoggerSide {
    // These are pointers into the workspace rather than copies, so readLogger through a LoggerSide
    // changes the workspace itself.
    SpecStore* specs;
    ChannelTable* channels;
};

// The master being edited lives in the comparison copy, so editingMaster picks that copy;
// otherwise the current test is used.
LoggerSide loggerSide(Workspace& ws, bool comparisonCopy) {
    if (comparisonCopy) return {&ws.comparison.specs, &ws.comparison.channels};
    return {&ws.current.specs, &ws.current.channels};
}

// The file layout is logger values 0 to 29, one per line, then for each row from 1 to
// kOlderFormatRows the kind and used numbers followed by the name and calibration lines. Row 0 is
// never written.
std::string loggerText(const SpecStore& specs, const ChannelTable& channels) {
    LineWriter out;
    for (int i = 0; i < kLoggerSpecCount; ++i)
        out.line(specs.value(section::Logger, i));
    for (int row = 1; row <= kOlderFormatRows; ++row) {
        const ChannelSpec& c = channels[static_cast<std::size_t>(row)];
        out.number(c.kind);
        out.number(c.used);
        out.line(c.dataName);
        out.line(c.sensorCalibration);
    }
    return out.bytes();
}

// Reads as much of the file as it holds; entries it does not hold keep their values.
void readLogger(LineReader& in, SpecStore& specs, ChannelTable& channels) {
    std::string line;
    for (int i = 0; i < kLoggerSpecCount; ++i) {
        // A short file stops the read here, and later specs and every channel row keep their
        // values.
        if (!in.next(line)) return;
        specs.setValue(section::Logger, i, line);
    }
    for (int row = 1; row <= kOlderFormatRows; ++row) {
        ChannelSpec& c = channels[static_cast<std::size_t>(row)];
        // Fields read before a failure stay updated, so a row cut short can mix new kind and used
        // values with its old name and calibration.
        if (!in.nextInt(c.kind) || !in.nextInt(c.used) || !in.next(c.dataName) ||
            !in.next(c.sensorCalibration))
            return;
    }
}

// The dyno section, from its start to the start of the next one.
int dynoFirst(const SpecStore& specs) {
    // Both dyno loops use <=, so the index at the DynoEnd start is written, read and compared too.
    return specs.layout().sectionStart[section::Dyno];
}
int dynoLast(const SpecStore& specs) {
    return specs.layout().sectionStart[section::DynoEnd];
}

std::string dynoText(const SpecStore& specs) {
    LineWriter out;
    for (int i = dynoFirst(specs); i <= dynoLast(specs); ++i)
        out.line(specs.at(i));
    return out.bytes();
}

void readDyno(LineReader& in, SpecStore& specs) {
    std::string line;
    for (int i = dynoFirst(specs); i <= dynoLast(specs); ++i) {
        if (!in.next(line)) return;
        specs.setAt(i, line);
    }
}

// The leading number is clamped to the 16-bit signed range before the cast. For example, "40000"
// gives 32767, "-1" gives -1, and a fractional value is truncated toward zero by the cast.
int listPosition(const std::string& text) {
    double value = numberAtStart(text);
    if (value > 32767) value = 32767;
    if (value < -32768) value = -32768;
    return static_cast<int>(value);
}

std::string typeName(const std::vector<std::string>* types, int type) {
    // When there is no list, or the list has no text for this number, the trimmed number itself is
    // shown.
    std::string name = types ? listText(*types, std::to_string(type)) : std::string();
    return name.empty() ? trim(signedText(type)) : name;
}

struct Differences {
    int count = 0;
    std::vector<std::string> listed;
    // Every call counts, but only the first kMaxListedDifferences lines are kept for the message.
    void add(std::string line) {
        ++count;
        if (static_cast<int>(listed.size()) < kMaxListedDifferences)
            listed.push_back(std::move(line));
    }
};

void compareRows(const ChannelTable& shown, const ChannelTable& master, int rows,
                 Differences& diff) {
    // Only rows from 1 up to the smaller of rows and kChannelRows are compared, and each row can
    // add up to three differences.
    for (int row = 1; row <= rows && row <= kChannelRows; ++row) {
        const ChannelSpec& s = shown[static_cast<std::size_t>(row)];
        const ChannelSpec& m = master[static_cast<std::size_t>(row)];
        std::string prefix = "  Master, row" + signedText(row);
        // Used is compared as Y/N, so any two non-zero values count as equal.
        std::string shownUsed = s.used != 0 ? "Y" : "N";
        std::string masterUsed = m.used != 0 ? "Y" : "N";
        if (shownUsed != masterUsed) diff.add(prefix + ": Used = " + masterUsed);
        // Names compare case-insensitively, and a shown row named POWER VOLTS, or with the
        // calibration BOX POWER VOLTS, is never reported for that field.
        if (!equalsNoCase(s.dataName, m.dataName) && !equalsNoCase(s.dataName, "POWER VOLTS"))
            diff.add(prefix + ": Name = " + m.dataName);
        if (!equalsNoCase(s.sensorCalibration, m.sensorCalibration) &&
            !equalsNoCase(s.sensorCalibration, "BOX POWER VOLTS"))
            diff.add(prefix + ": Sensor/Cal = " + m.sensorCalibration);
    }
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines)
        out += "\n" + line;
    return out;
}

MasterSpecsResult compareLogger(Workspace& ws, bool editingMaster) {
    MasterSpecsResult result;
    std::string bytes;
    // With no master file the flag is cleared, the user is told, and ok stays false, which differs
    // from the silent failure of the Load actions.
    if (!readFileBytes(ws.programFile(kMasterLoggerFile).string(), bytes)) {
        ws.masterLoggerExists = false;
        ws.dialogs.inform(
            "Currently, there are no Master Korvalog specs saved for your particular Korvalog.  "
            "You will be asked to enter these when you start a New Test.\n" +
            std::string(kNewTestHint));
        return result;
    }
    result.ok = true;
    LoggerSide shown = loggerSide(ws, editingMaster);
    // Entries a short master does not hold compare equal.
    SpecStore masterSpecs = *shown.specs;
    ChannelTable masterRows = *shown.channels;
    LineReader in(std::move(bytes));
    readLogger(in, masterSpecs, masterRows);

    int shownType = listPosition(shown.specs->value(section::Logger, logger_spec::LoggerType));
    int masterType = listPosition(masterSpecs.value(section::Logger, logger_spec::LoggerType));
    Differences diff;
    result.typeDiffers = shownType != masterType;
    // When the logger types differ, the weather station and rows are not compared, and the type
    // difference alone counts as one, so differences is 1.
    if (!result.typeDiffers) {
        if (listPosition(shown.specs->value(section::Logger, logger_spec::WeatherStation)) !=
            listPosition(masterSpecs.value(section::Logger, logger_spec::WeatherStation)))
            diff.add("  Master Spec Number " + signedText(logger_spec::WeatherStation) + " = " +
                     masterSpecs.value(section::Logger, logger_spec::WeatherStation));
        // The number of rows compared comes from the shown logger type's layout.
        compareRows(*shown.channels, masterRows, loggerLayout(shownType).comparedRows, diff);
    }
    result.differences = diff.count + (result.typeDiffers ? 1 : 0);
    // While the master is being edited, only the counts are returned and no message is shown.
    if (editingMaster) return result;

    const TestRecord& test = ws.current;
    std::string text = "These Korvalog specs" +
                       std::string(test.rawHeader.secondGeneration ? " in the program" : "") +
                       " were used for the current test:\n" + test.testFileName() + "\n\n";
    std::string title;
    if (result.typeDiffers) {
        auto types = readSpecList(ws, section::Logger, logger_spec::LoggerType);
        const std::vector<std::string>* list = types ? &*types : nullptr;
        title = "Settings DO NOT Match the Master Korvalog Specs";
        text += "These specs are for a " + typeName(list, shownType) +
                " Type of Korvalog, but your current Master Korvalog Specs are for a " +
                typeName(list, masterType) + " Type of Korvalog.";
    } else if (diff.count > 0) {
        title = "Settings DO NOT Match the Master Korvalog Specs";
        text += "There are" + signedText(diff.count) +
                " settings which do not match your current Master Korvalog Specs, the Korvalog "
                "you use to record your data.  Some of these include:" +
                joinLines(diff.listed);
    } else {
        title = "Settings Match the Master Korvalog Specs";
        text += "These Korvalog specs DO MATCH your current Master Korvalog Specs, the Korvalog "
                "you use to record your data.";
        // The header note is added only when every setting matches, and only when the header and
        // the logger type disagree about the generation.
        bool specsSecondGen = shownType >= logger_type::KorvalogII;
        if (test.rawHeader.secondGeneration && !specsSecondGen)
            text += "  (However, the file header says it was originally a Korvalog II test, but "
                    "the Korvalog specs in the program have std Korvalog specs.)";
        else if (!test.rawHeader.secondGeneration && specsSecondGen)
            text += "  (However, the file header says it was originally a std Korvalog test, but "
                    "the Korvalog specs in the program have 30 channel Korvalog II specs.)";
    }
    ws.dialogs.inform(text, title);
    return result;
}

MasterSpecsResult compareDyno(Workspace& ws, bool editingMaster) {
    MasterSpecsResult result;
    std::string bytes;
    // Unlike the logger case, a missing dyno master sets no workspace flag.
    if (!readFileBytes(ws.programFile(kMasterDynoFile).string(), bytes)) {
        ws.dialogs.inform("Currently, there are no Master Dyno specs saved for your particular "
                          "Dyno.  You will be asked to enter these when you start a New Test.\n" +
                          std::string(kNewTestHint));
        return result;
    }
    result.ok = true;
    const SpecStore& shown = editingMaster ? ws.comparison.specs : ws.current.specs;
    SpecStore master = shown;
    LineReader in(std::move(bytes));
    readDyno(in, master);
    for (int i = dynoFirst(shown); i <= dynoLast(shown); ++i) {
        bool differs = false;
        // Text entries that are not numbers read as 0, so they never differ.
        if (shown.layout().kind[static_cast<std::size_t>(i)] == SpecKind::ListChoice)
            differs = listPosition(shown.at(i)) != listPosition(master.at(i));
        else
            differs = numberAtStart(shown.at(i)) != numberAtStart(master.at(i));
        if (differs) ++result.differences;
    }
    if (editingMaster) return result;

    std::string text =
        "These Dyno specs were used for the current test:\n" + ws.current.testFileName() + "\n\n";
    std::string title;
    if (result.differences > 0) {
        title = "Settings DO NOT Match the Master Dyno Specs";
        text += "There are" + signedText(result.differences) +
                " settings which do not match your current Master Dyno Specs, the Dyno you use to "
                "record your data.";
    } else {
        title = "Settings Match the Master Dyno Specs";
        text += "These Dyno specs DO MATCH your current Master Dyno Specs, the Dyno you use to "
                "record your data.";
    }
    ws.dialogs.inform(text, title);
    return result;
}

} // namespace

MasterSpecsResult masterLoggerSpecs(Workspace& ws, int action, bool editingMaster) {
    MasterSpecsResult result;
    std::string path = ws.programFile(kMasterLoggerFile).string();
    switch (action) {
    case master_action::Compare:
        return compareLogger(ws, editingMaster);
    case master_action::Save: {
        LoggerSide side = loggerSide(ws, editingMaster);
        // A save that cannot write keeps the old master and says nothing.
        if (!saveFileAtomically(path, loggerText(*side.specs, *side.channels))) return result;
        result.ok = true;
        ws.masterLoggerExists = true;
        ws.dialogs.inform("Master Korvalog Specs have been updated and saved.");
        return result;
    }
    case master_action::LoadForEditing:
    case master_action::LoadIntoTest: {
        std::string bytes;
        // A failed read clears masterLoggerExists but shows no message.
        if (!readFileBytes(path, bytes)) {
            ws.masterLoggerExists = false;
            return result;
        }
        result.ok = true;
        ws.masterLoggerExists = true;
        // For the Load actions the target is chosen by the action alone, and editingMaster is
        // ignored.
        LoggerSide side = loggerSide(ws, action == master_action::LoadForEditing);
        LineReader in(std::move(bytes));
        readLogger(in, *side.specs, *side.channels);
        // Loading into the current test replaces its specs, so the test is marked as changed.
        if (action == master_action::LoadIntoTest) ws.current.testChanged = true;
        return result;
    }
    // An unknown action does nothing and returns ok false.
    default:
        return result;
    }
}

MasterSpecsResult masterDynoSpecs(Workspace& ws, int action, bool editingMaster) {
    MasterSpecsResult result;
    std::string path = ws.programFile(kMasterDynoFile).string();
    switch (action) {
    case master_action::Compare:
        return compareDyno(ws, editingMaster);
    case master_action::Save: {
        const SpecStore& specs = editingMaster ? ws.comparison.specs : ws.current.specs;
        // A failed write returns ok false without a message.
        if (!saveFileAtomically(path, dynoText(specs))) return result;
        result.ok = true;
        ws.dialogs.inform("Master Dyno Specs have been updated and saved.");
        return result;
    }
    case master_action::LoadForEditing:
    case master_action::LoadIntoTest: {
        std::string bytes;
        if (!readFileBytes(path, bytes)) return result;
        result.ok = true;
        SpecStore& specs =
            action == master_action::LoadForEditing ? ws.comparison.specs : ws.current.specs;
        LineReader in(std::move(bytes));
        readDyno(in, specs);
        if (action == master_action::LoadIntoTest) ws.current.testChanged = true;
        return result;
    }
    default:
        return result;
    }
}

} // namespace kvl
