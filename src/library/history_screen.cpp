/*
 * Shows the history index as a table for the graph and report menus, and builds the library's test
 * filter from three condition rows. HistoryScreen reads and edits ws.history in place: rows come
 * from each entry's copied values, and clicks on Title, Save and Select change an entry, with
 * title and Save edits writing the program settings at once. openRow takes a Main-screen user from
 * a history row to reading that test as the current one. FilterScreen holds a working TestFilter
 * that chooseField, chooseRelation, setValues and include edit; build checks its dates and copies
 * it out, and show keeps the result as the chosen filter.
 */
#include "library/history_screen.hpp"

#include "library/help_topics.hpp"
#include "library/test_reading.hpp"

#include "base/text.hpp"
#include "formats/run_table.hpp"
#include "formats/spec_numbers.hpp"
#include "library/config_file.hpp"
#include "library/library.hpp"
#include "library/workspace.hpp"

namespace kvl {
namespace {

// The same title limit the history entries get when the history is updated.
constexpr std::size_t kTitleLength = 16;
constexpr const char* kDeselectHint =
    "\n\nDe-select one first (click on its 'Yes' to remove it) before selecting another.";

// Stored run types 0–4 are shown by name, "2" as "Road Course". A fraction is truncated, so "3.9"
// gives "Acceleration", and a value outside that range is shown as its trimmed text.
std::string runTypeText(const std::string& stored) {
    static const char* const names[] = {"Drag Race", "Circle Track", "Road Course", "Acceleration",
                                        "Custom Run"};
    if (trim(stored).empty()) return {};
    double value = numberAtStart(stored);
    if (value < 0 || value > 4) return trim(stored);
    return names[static_cast<int>(value)];
}

} // namespace

// Holds a reference to the workspace, so every edit made here changes ws.history directly.
HistoryScreen::HistoryScreen(Workspace& ws, Purpose purpose, std::string screenName)
    : ws_(ws), purpose_(purpose), screenName_(std::move(screenName)) {
    // The open test is always one of the tests graphed or reported.
    if (!ws_.history[0].empty()) ws_.history[0].marked = 1;
}

std::vector<std::string> HistoryScreen::headings() {
    return {"Test File and Path",
            "Test Title",
            "Save?",
            "Test Date",
            "Run #",
            "Type of Run",
            "Position/Lap Time",
            "Win?",
            "Trk Len",
            "Dens Alt",
            "AvgMPH",
            "ET @ MPH",
            "60 ft",
            "Select"};
}

// Counts up to the last non-empty entry in use, so an empty entry between filled ones still shows
// as a blank row: with entries 0–4 filled and 2 empty, the count is 5.
int HistoryScreen::rowCount() const {
    int used = historyInUse(ws_);
    int rows = 0;
    for (int i = 0; i < used; ++i)
        if (!ws_.history[static_cast<std::size_t>(i)].empty()) rows = i + 1;
    return rows;
}

std::vector<std::string> HistoryScreen::row(int index) const {
    // Any index inside the history array gets a row, even past rowCount; outside it, a row of
    // ColumnCount empty cells comes back.
    if (index < 0 || index >= kHistoryEntries) return std::vector<std::string>(ColumnCount);
    const HistoryEntry& e = ws_.history[static_cast<std::size_t>(index)];
    // The cells follow the order of headings(); the Save and Select cells hold text only when the
    // entry's keep or marked flag is non-zero.
    return {e.path,
            e.title,
            e.keep ? "Save" : "",
            e.date,
            e.logRun,
            runTypeText(e.dataType),
            std::string(), // filled by the lap summaries once they are computed
            e.win,
            e.trackLength,
            e.densityAlt,
            e.averageMph,
            e.etAtMph,
            e.sixtyFeet,
            e.marked ? "Yes" : ""};
}

// Title, Save and Select have no definition and return empty, as do columns outside the enum;
// click shows no message for those.
std::string HistoryScreen::definition(int column) {
    // The copied values are those of the test when it was last opened or saved.
    constexpr const char* kCopied = "  Copied when the test was last opened or saved.";
    switch (column) {
    case Path:
        return "Test File and Path: the test's configuration file (.CFG) and the folder it is in.  "
               "Its raw data (.DAT) and run/lap (.LAP) files are beside it.";
    case Date:
        return std::string("Test Date: the date the test was recorded, from Track/Race "
                           "Conditions.") +
               kCopied;
    case RunNumber:
        return std::string("Run #: the run number entered in the Log Book.") + kCopied;
    case RunType:
        return std::string("Type of Run: the type of data recorded (Drag Race, Acceleration, "
                           "Custom Run, ...), from Track/Race Conditions.  It decides how the "
                           "test is divided into runs or laps.") +
               kCopied;
    case Position:
        return "Position/Lap Time: the finish position of a race, or the lap time of a lap test, "
               "from the test's lap summary.";
    case Win:
        return std::string("Win?: whether the run was won, as entered in the Log Book.") + kCopied;
    case TrackLength:
        return std::string("Trk Len: the length of the track in feet (1320 for a 1/4 mile, 660 "
                           "for an 1/8 mile), from Track/Race Conditions.") +
               kCopied;
    case DensityAlt:
        return std::string("Dens Alt: the density altitude in feet: the elevation of a standard "
                           "day with the same air density, computed from the weather in "
                           "Track/Race Conditions.") +
               kCopied;
    case AverageMph:
        return std::string("AvgMPH: the trap speed in MPH from the time slip, as entered in "
                           "Track/Race Conditions.") +
               kCopied;
    case EtAtMph:
        return std::string("ET @ MPH: the elapsed time in seconds from the time slip, as entered "
                           "in Track/Race Conditions.") +
               kCopied;
    case SixtyFeet:
        return std::string("60 ft: the 60 foot time in seconds from the time slip, as entered in "
                           "Track/Race Conditions.") +
               kCopied;
    default:
        return {};
    }
}

// Returns true for the three columns a click edits; any other column only shows its definition,
// titled with its heading, and returns false.
bool HistoryScreen::click(int row, int column) {
    switch (column) {
    case Title:
        clickTitle(row);
        return true;
    case Select:
        clickSelect(row);
        return true;
    case Save:
        clickSave(row);
        return true;
    default:
        if (std::string text = definition(column); !text.empty())
            ws_.dialogs.inform(text, headings()[static_cast<std::size_t>(column)]);
        return false;
    }
}

std::string HistoryScreen::markedCaption() const {
    return purpose_ == Purpose::Graph ? "Graph Tests Marked 'Yes'" : "Report Tests Marked 'Yes'";
}

std::string HistoryScreen::currentOnlyCaption() const {
    return purpose_ == Purpose::Graph ? "Graph Current Test Only" : "Report Current Test Only";
}

void HistoryScreen::clickTitle(int row) {
    // Rows past the last filled entry are ignored, as in the other click handlers.
    if (row < 0 || row >= rowCount()) return;
    HistoryEntry& e = ws_.history[static_cast<std::size_t>(row)];
    std::string proposed = e.title;
    // Loops until a title is accepted or the input is cancelled; cancelling leaves the title as it
    // was and writes no settings. A 20-character title is cut to its first 16 and offered for
    // confirmation, and answering No asks again with the cut text proposed.
    while (true) {
        auto typed = ws_.dialogs.input("Enter a Test Title.", "Edit Test Title", proposed);
        if (!typed) return;
        std::string title = trim(*typed);
        if (title.size() <= kTitleLength) {
            e.title = title;
            break;
        }
        title.resize(kTitleLength);
        if (ws_.dialogs.askYesNo(title + "\n\nIs this name OK?", "Edit Test Title", Answer::Yes)) {
            e.title = title;
            break;
        }
        proposed = title;
    }
    // Reached only after a title was stored.
    if (ws_.saveProgramSettings) ws_.saveProgramSettings();
}

void HistoryScreen::clickSelect(int row) {
    if (row < 0 || row >= rowCount()) return;
    // The top row cannot be unselected; the explanation appears once for the life of this screen.
    if (row == 0) {
        if (!explainedTop_)
            ws_.dialogs.inform("The current test is always included.  To change the current "
                               "test, you must open another test from the Main Screen.");
        explainedTop_ = true;
        return;
    }
    HistoryEntry& e = ws_.history[static_cast<std::size_t>(row)];
    if (e.marked) {
        e.marked = 0;
        return;
    }
    // Counts marks over every entry below the top, not only the rows in use, plus one for the open
    // test. Once kMostMarked is reached a new mark is refused, but unmarking still works.
    int marked = 1; // the open test
    for (int i = 1; i < kHistoryEntries; ++i)
        marked += ws_.history[static_cast<std::size_t>(i)].marked;
    if (marked >= kMostMarked) {
        ws_.dialogs.inform(
            "Only up to " + std::to_string(kMostMarked) + " tests can be selected to be " +
            (purpose_ == Purpose::Graph ? "Graph" : "Report") + "ed" + "." + kDeselectHint);
        return;
    }
    // Select marks are not written to the settings here, unlike titles and Save marks.
    e.marked = 1;
}

void HistoryScreen::clickSave(int row) {
    if (row < 0 || row >= rowCount()) return;
    HistoryEntry& e = ws_.history[static_cast<std::size_t>(row)];
    if (e.keep) {
        e.keep = 0;
    } else {
        // Counts Save marks across the whole array; the limit applies only to adding a mark.
        int kept = 0;
        for (const HistoryEntry& other : ws_.history)
            kept += other.keep;
        if (kept >= kMostKept) {
            ws_.dialogs.inform("Only up to " + std::to_string(kMostKept) +
                               " tests can be selected to be " + "saved" + "." + kDeselectHint);
            return;
        }
        e.keep = 1;
    }
    // The mark decides which entries updateHistory may drop and which clearHistory keeps, and both
    // adding and removing it are written at once.
    if (ws_.saveProgramSettings) ws_.saveProgramSettings();
}

// saveFirst is cleared first and set only when the user chooses to save; nothing is then opened
// and false returns, leaving the save to the caller.
bool HistoryScreen::openRow(int row, bool& saveFirst) {
    saveFirst = false;
    if (row < 0 || row >= rowCount()) return false;
    // Opening is allowed only from the screen named "Main"; any other screen gets a message that
    // names it.
    if (screenName_ != "Main") {
        ws_.dialogs.inform("Can only Open a file from the History Log from the Main Screen, not "
                           "from this " +
                           screenName_ + " Screen.");
        return false;
    }
    std::string path = ws_.history[static_cast<std::size_t>(row)].path;
    // A path equal, ignoring case, to an open current test is refused; with no test open, the row
    // may open even if its path matches.
    if (ws_.library.testOpen && equalsNoCase(path, ws_.current.testPath)) {
        ws_.dialogs.inform("The file:\n" + path + "\nIs already opened as your current Test File.");
        return false;
    }
    // An entry may point at a test that was deleted or moved since.
    if (checkFileAccess(ws_, path, true) != 0 || !hasRawData(path)) {
        ws_.dialogs.inform(kMissingDataFile);
        return false;
    }
    // A No answer falls through and opens without saving; Cancel stops.
    switch (askToSaveChanges(ws_, "Save Current Test before Opening New Test")) {
    case Answer::Yes:
        saveFirst = true;
        return false;
    case Answer::Cancel:
        return false;
    default:
        break;
    }
    if (!ws_.dialogs.askYesNo("Open this file ?", "Open Test ?", Answer::Yes)) return false;
    // A failed or declined read stops here, before the run table is read or afterOpen touches the
    // current test.
    if (!readConfigFile(ws_, ConfigKind::Test, ReadPurpose::Open, path).ok()) return false;
    readRunTable(ws_.current, ws_.dialogs);
    afterOpen(ws_, false);
    return true;
}

void HistoryScreen::clear() {
    // The count in the question is the number of entries in use as historyInUse clamps it, not the
    // number filled.
    std::string count = signedText(historyInUse(ws_));
    if (!ws_.dialogs.askYesNo(
            "Clear out the History Log of the last" + count +
                " tests?\n\nIf you think you might want to review the results or recall any of "
                "the specs which produced these last" +
                count + " runs, answer No.  (Tests marked 'Save' are not erased.)",
            "Clear Out the History Log", Answer::No))
        return;
    // The report gives the kept count, the entries now at the top.
    int kept = clearHistory(ws_);
    ws_.dialogs.inform(std::to_string(kept) +
                           " Tests were marked 'Save' and were moved to the top of the History "
                           "Log list.",
                       "History Update");
}

bool HistoryScreen::choose(Choice choice) {
    // Only the screen named "Graph" accepts a choice; elsewhere the choice is not stored and false
    // returns.
    if (screenName_ != "Graph") {
        notYetAvailable();
        return false;
    }
    choice_ = choice;
    return true;
}

void HistoryScreen::notYetAvailable() const {
    ws_.dialogs.inform(kNotYetAvailable);
}

void HistoryScreen::help() {
    showHelpTopic(ws_, help_topic::HistoryLog);
}

// Built once on first use and shared by every FilterScreen. A field's index in this list is the
// fieldIndex that chooseField takes and stores, so reordering the list changes what stored indexes
// mean.
const std::vector<FilterScreen::Field>& FilterScreen::fields() {
    static const std::vector<Field> list = [] {
        // special makes a condition on a comment block, the test date or a computed value; spec
        // names a section and spec number for FilterField::Spec.
        auto special = [](const char* label, FilterField field, FieldKind kind) {
            Field f{label, {}};
            f.condition.field = field;
            f.condition.kind = kind;
            return f;
        };
        auto spec = [](const char* label, int section, int number, FieldKind kind) {
            Field f{label, {}};
            f.condition.field = FilterField::Spec;
            f.condition.section = section;
            f.condition.number = number;
            f.condition.kind = kind;
            return f;
        };
        return std::vector<Field>{
            special("Test Comments", FilterField::TestComments, FieldKind::Text),
            special("Engine Comments", FilterField::EngineComments, FieldKind::Text),
            special("Vehicle Comments", FilterField::VehicleComments, FieldKind::Text),
            special("Tire Comments", FilterField::TireComments, FieldKind::Text),
            special("Chassis Notes", FilterField::ChassisText, FieldKind::Text),
            special("Test Date", FilterField::TestDate, FieldKind::Date),
            spec("Track and Event", section::RaceDetails, race_spec::TrackAndEvent,
                 FieldKind::Text),
            spec("Run # (Log Book)", section::RaceDetails, race_spec::LogBookRun,
                 FieldKind::Number),
            spec("Type of Run", section::TestConditions, test_spec::DataType,
                 FieldKind::ListChoice),
            spec("Track Length", section::TestConditions, test_spec::TrackLength,
                 FieldKind::Number),
            spec("Density Altitude", section::TestConditions, test_spec::DensityAltitude,
                 FieldKind::Number),
            spec("Average MPH", section::TestConditions, test_spec::AverageMph, FieldKind::Number),
            spec("60 ft Time", section::TestConditions, test_spec::SlipSixtyFoot,
                 FieldKind::Number),
            spec("Engine Number", section::Engine, engine_spec::EngineNumber, FieldKind::Number),
            special("Correction Factor", FilterField::Computed1, FieldKind::Number),
            special("Correction Factor - 0.045", FilterField::Computed2, FieldKind::Number),
        };
    }();
    return list;
}

// Each entry's position is the relation code that FilterCondition uses; Number and Date share the
// five numeric relations, the last being Between.
std::vector<std::string> FilterScreen::relations(FieldKind kind) {
    switch (kind) {
    case FieldKind::Text:
        return {"Begins with", "Contains", "Is blank", "Is not blank"};
    case FieldKind::ListChoice:
        return {"Is", "Is not"};
    default:
        return {"Equal to", "Not equal to", "Less than or equal to", "Greater than or equal to",
                "Between"};
    }
}

// One chosen flag per customer folder, all off at first; every row starts on field 0, Test
// Comments, with relation 0, Begins with.
FilterScreen::FilterScreen(Workspace& ws) : ws_(ws), customers_(customerFolders(ws)) {
    chosen.assign(customers_.size(), false);
    for (int row = 0; row < 3; ++row)
        chooseField(row, 0);
}

// Invalid rows or field indexes are ignored. The condition becomes the field's template, keeping
// the typed values but resetting the relation to 0, because a code valid for one kind may not
// exist for another: Between (4) on a Text field would never hold.
void FilterScreen::chooseField(int row, int fieldIndex) {
    if (row < 0 || row > 2 || fieldIndex < 0 || fieldIndex >= static_cast<int>(fields().size()))
        return;
    fieldIndex_[static_cast<std::size_t>(row)] = fieldIndex;
    FilterCondition& c = filter_.conditions[static_cast<std::size_t>(row)];
    FilterCondition chosenField = fields()[static_cast<std::size_t>(fieldIndex)].condition;
    chosenField.value1 = c.value1;
    chosenField.value2 = c.value2;
    chosenField.relation = 0;
    c = chosenField;
}

void FilterScreen::chooseRelation(int row, int relation) {
    if (row < 0 || row > 2) return;
    FilterCondition& c = filter_.conditions[static_cast<std::size_t>(row)];
    // A relation outside the list for the condition's kind is ignored, leaving the previous one.
    if (relation >= 0 && relation < static_cast<int>(relations(c.kind).size()))
        c.relation = relation;
}

bool FilterScreen::takesSecondValue(int row) const {
    if (row < 0 || row > 2) return false;
    const FilterCondition& c = filter_.conditions[static_cast<std::size_t>(row)];
    // Only a Number or Date condition set to Between needs value2.
    return (c.kind == FieldKind::Number || c.kind == FieldKind::Date) && c.relation == 4;
}

void FilterScreen::setValues(int row, const std::string& value1, const std::string& value2) {
    if (row < 0 || row > 2) return;
    filter_.conditions[static_cast<std::size_t>(row)].value1 = value1;
    filter_.conditions[static_cast<std::size_t>(row)].value2 = value2;
}

void FilterScreen::include(int row, bool on, Join join) {
    // Row 0 is always included and has no join; the comma operator sets both fields under the one
    // if.
    if (row == 1) filter_.include2 = on, filter_.join2 = join;
    if (row == 2) filter_.include3 = on, filter_.join3 = join;
}

void FilterScreen::selectAll(bool on) {
    chosen.assign(customers_.size(), on);
}

// Returns no folders unless searchAll is set; otherwise it returns each customer folder whose flag
// is on, bounded by the shorter of the two lists.
std::vector<std::string> FilterScreen::chosenFolders() const {
    std::vector<std::string> folders;
    if (!searchAll) return folders;
    for (std::size_t i = 0; i < customers_.size() && i < chosen.size(); ++i)
        if (chosen[i]) folders.push_back(customers_[i]);
    return folders;
}

bool FilterScreen::build(TestFilter& filter) {
    // Before anything is copied, the date conditions of the rows that take part are checked, this
    // time with messages. The first bad date returns false and leaves filter as it was.
    for (int row = 0; row < 3; ++row) {
        bool used = row == 0 || (row == 1 && filter_.include2) || (row == 2 && filter_.include3);
        const FilterCondition& c = filter_.conditions[static_cast<std::size_t>(row)];
        if (!used || c.kind != FieldKind::Date) continue;
        std::string first = c.value1, second = c.value2;
        // The same '+' range form that conditionHolds accepts, so both dates of
        // "01/01/02+12/31/02" are checked.
        if (auto plus = first.find('+'); plus != std::string::npos) {
            second = first.substr(plus + 1);
            first = first.substr(0, plus);
        }
        if (!parseTestDate(ws_.dialogs, first, false)) return false;
        if (c.relation == 4 && !parseTestDate(ws_.dialogs, second, false)) return false;
    }
    // The copy is marked active; the working filter itself is not.
    filter = filter_;
    filter.active = true;
    return true;
}

// On success the built filter becomes the chosen one and any earlier turnOff is undone; on failure
// both stay as they were.
bool FilterScreen::show() {
    TestFilter built;
    if (!build(built)) return false;
    chosenFilter_ = built;
    turnedOff_ = false;
    return true;
}

void FilterScreen::turnOff() {
    // Replaces the chosen filter with a default, inactive one and records that it was turned off.
    chosenFilter_ = TestFilter{};
    turnedOff_ = true;
}

void FilterScreen::notYetAvailable() const {
    ws_.dialogs.inform(kNotYetAvailable);
}

void FilterScreen::help() {
    showHelpTopic(ws_, help_topic::Filter);
}

} // namespace kvl
