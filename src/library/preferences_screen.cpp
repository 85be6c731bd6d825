/*
 * Builds the Preferences screen's tabs and list entries for the application type, then holds
 * private copies of everything the user edits: list selections, heading lines, customer word,
 * suspension paths, drive folders and Com Port choices. The constructor fixes the layout; open()
 * must run before editing, because until then every value is zero and every text empty. Nothing
 * reaches the workspace until ok(), which copies the edits back, saves the program settings and
 * the preference files, writes the port choices only when they changed, and reloads the port
 * table. cancel() simply leaves the copies unused.
 */
#include "library/preferences_screen.hpp"

#include "library/help_topics.hpp"

#include "base/paths.hpp"
#include "base/text.hpp"
#include "library/port_settings.hpp"
#include "library/workspace.hpp"
#include "platform/serial_port.hpp"
#include "platform/show_notices.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kvl {
namespace {

// These numbers are indices into tabs_ and are stored in PreferenceEntry::tab; Suspension is 3
// because that tab is pushed fourth, and only for drag racing.
enum Tab { General = 0, GraphsAndPrinting = 1, KorvalogAndData = 2, Suspension = 3 };

// Counts from first to last inclusive by step, giving no items when first > last; for example ("",
// 70, 130, 5, "%") gives "70%", "75%" … "130%", 13 items. Every caller here passes a positive
// step.
std::vector<std::string> numbered(const std::string& prefix, int first, int last, int step,
                                  const std::string& suffix) {
    std::vector<std::string> items;
    for (int n = first; n <= last; n += step)
        items.push_back(prefix + std::to_string(n) + suffix);
    return items;
}

// The order of the two words decides what a stored value means: with noYes() index 0 is "No", with
// yesNo() index 0 is "Yes".
std::vector<std::string> noYes() {
    return {"No", "Yes"};
}
std::vector<std::string> yesNo() {
    return {"Yes", "No"};
}

// inDragRacing only matters for the drag-racing type; other types show every entry that is not on
// the Suspension tab.
struct Row {
    PreferenceEntry entry;
    bool inDragRacing;
};

// Each entry's position is its pref:: slot, and the list index the user picks is stored in values_
// at that slot. The Dyno type swaps some captions and items, such as RPM instead of time
// increments.
std::vector<Row> allRows(ApplicationType type) {
    bool dyno = type == ApplicationType::Dyno;
    std::vector<std::string> drives;
    // Gives 26 items, "A:" to "Z:", matching the 26 drive folders and the 0..25 clamp in
    // driveFolder().
    for (char c = 'A'; c <= 'Z'; ++c)
        drives.push_back(std::string(1, c) + ":");
    // "100%" comes first, so index 0 is 100%; the same text appears again at index 7 (70, 75 … 100
    // fill indices 1 to 7).
    std::vector<std::string> widths = {"100%"};
    for (const auto& w : numbered("", 70, 130, 5, "%"))
        widths.push_back(w);
    // Index 0 is "Don't Use", so "4 sec" is index 1 and "17 sec" is index 14.
    std::vector<std::string> minimumEt = {"Don't Use"};
    for (const auto& s : numbered("", 4, 17, 1, " sec"))
        minimumEt.push_back(s);
    const std::string newData = PreferencesScreen::kNewDataFrame;
    const std::string suspension = PreferencesScreen::kSuspensionFrame;

    return {
        {{pref::FloppyDrive, "Default Removable Drive", drives, General, {}}, true},
        {{pref::GraphTitleSource,
          "Std Graph Title Created in History Log",
          {"Use Test File Name", "Use Engine # if Available, else Test File Name"},
          General,
          {}},
         false},
        {{pref::HistoryLength,
          "# Tests Kept in History Log",
          {"25", "50", "75", "100"},
          General,
          {}},
         true},
        {{pref::TorqueDecimals,
          "Torque/HP # Decimals",
          {"0 (ex 431 HP)", "1 (ex 431.1 HP)", "2 (ex 431.14 HP)", "3 (ex 31.145 HP)",
           "4 (ex 1.1452 HP)"},
          General,
          {}},
         true},
        {{pref::AutoEditNoise, "Automatically Edit Out Noise", noYes(), KorvalogAndData, newData},
         true},
        {{pref::AutoscaleNewGraph, "Always Autoscale New Graph", yesNo(), GraphsAndPrinting, {}},
         true},
        {{pref::PrinterFont,
          "Printer Fonts",
          {"Arial Font", "Typical Dot Matrix", "MSSansSerif Font", "Universal Font",
           "Times New Roman Font"},
          GraphsAndPrinting,
          {}},
         true},
        {{pref::RequireEngineNumber, "Require Engine # for New Test", yesNo(), KorvalogAndData, {}},
         false},
        {{pref::PrintedGraphWidth, "Printed Graph Width, % of Page", widths, GraphsAndPrinting, {}},
         true},
        {{pref::MainScreenLines,
          "Main Screen Graph Lines",
          {"Thin", "Thick"},
          GraphsAndPrinting,
          {}},
         true},
        {{pref::MainScreenIncrement,
          dyno ? "Main Screen RPM Increment" : "Main Screen Time Increment",
          dyno ? std::vector<std::string>{"100", "200", "250", "400", "500"}
               : std::vector<std::string>{".10", ".20", ".30", ".40", ".50"},
          GraphsAndPrinting,
          {}},
         true},
        {{pref::MainScreenFiltering,
          "Main Screen Filtering Level",
          {"None", "Light (some)", "Medium", "Heavy (lots)"},
          GraphsAndPrinting,
          {}},
         true},
        {{pref::DisplaySummary, dyno ? "Display Run Summary" : "Display Lap Summary", yesNo(),
          KorvalogAndData, newData},
         true},
        {{pref::LaptopGraphAdjustment, "Laptop Graph Adjustment", noYes(), GraphsAndPrinting, {}},
         true},
        {{pref::WarnRunNumberChange, "Warn if Changing Run Numbers", yesNo(), KorvalogAndData, {}},
         true},
        {{pref::TorqueOutput,
          "Torque/HP Output",
          {"Ft Lbs and HP", "Nm and kW", "Nm and HP", "Oz Ins and HP"},
          General,
          {}},
         true},
        {{pref::MatchTimeSlip,
          "Match Time Slip",
          {"Don't do correction", "Use E.T.", "Use E.T. and 60 ft times"},
          KorvalogAndData,
          {}},
         true},
        {{pref::CheckOtherComPorts, "Auto. Check Other Com Ports", yesNo(), KorvalogAndData, {}},
         true},
        {{pref::SummaryDensityAltitude,
          "Display in Summary",
          {"Density Altitude", "Dry Density Altitude"},
          General,
          {}},
         true},
        {{pref::Wheelbase,
          "Wheelbase for Ackerman Graphs",
          numbered("", 40, 200, 5, ""),
          GraphsAndPrinting,
          {}},
         false},
        {{pref::AllowCorrection,
          "Allow Correction in Calibration of Selected Recorded Channels",
          noYes(),
          KorvalogAndData,
          {}},
         true},
        {{pref::RpmSpecsFollowMain,
          "Specs for RPM Graphs and Reports",
          {"User Sets Increments/Filtering (50 RPM in Graphs)",
           "Increments/Filtering match Main Screen"},
          GraphsAndPrinting,
          {}},
         false},
        {{pref::ChassisTorqueAtRollers,
          "Chassis Dyno Calculated Torque Is...",
          {"Tq at engine flywheel (corr for eng/dyno speed ratio)",
           "Tq at dyno rollers (not corr for eng/dyno speed ratio)"},
          KorvalogAndData,
          {}},
         false},
        {{pref::HighResolutionDynoRpm,
          "Use Higher Resolution Dyno RPM",
          noYes(),
          KorvalogAndData,
          {}},
         false},
        {{pref::ResizeCurrentReadings,
          "Allow Resize of Current Readings",
          noYes(),
          KorvalogAndData,
          {}},
         true},
        {{pref::EngineRpmCalculated, "Engine RPM is Calculated RPM", noYes(), KorvalogAndData, {}},
         false},
        {{pref::EngineRpmTo60000, "Allow Engine RPM up to 60000", noYes(), KorvalogAndData, {}},
         true},
        {{pref::KorvalogIIEnginePpr,
          "Config Korvalog II for Engine PPR",
          noYes(),
          KorvalogAndData,
          {}},
         true},
        {{pref::WarnNotDynoRun, "Warn if Run Type Not Dyno Run", yesNo(), KorvalogAndData, {}},
         false},
        {{pref::MinimumEt, "Approx. Minimum ET", minimumEt, KorvalogAndData, {}}, true},
        {{pref::SameTorquePowerScale, "Tq/HP Use Same Graph Scale", yesNo(), GraphsAndPrinting, {}},
         false},
        {{pref::OpticalIsolatorPower,
          "Enable Optical Isolator Power",
          noYes(),
          KorvalogAndData,
          {}},
         true},
        {{pref::DisplayTestRunLog, "Display Test Run Log", noYes(), General, {}}, false},
        {{pref::DivideBy2Ipu, "Using 'Divide by 2' IPU", noYes(), KorvalogAndData, {}}, true},
        {{pref::QuellboxHighBaud, "Use 38.4K QBII Baud Rate", noYes(), KorvalogAndData, {}}, false},
        {{pref::SuspensionVersion,
          "Version of 2nd Suspension Program",
          {"v 2.0", "v 1.1"},
          Suspension,
          suspension},
         true},
        {{pref::ProgramUnits, "Units for Entire Program", {"English", "Metric"}, General, {}},
         false},
        {{pref::EngineUnits, "Units for Engine Inputs", {"English", "Metric"}, General, {}}, false},
    };
}

// Only 0 and 1 index the two-element heading and suspension-path arrays. Getters fall back to
// element 0 for any other number, and setters ignore it.
bool validLine(int line) {
    return line == 0 || line == 1;
}

} // namespace

PreferencesScreen::PreferencesScreen(Workspace& ws) : ws_(ws) {
    // Drag racing adds the Suspension tab and records its index; for other types suspensionTab_
    // stays -1, which showsSuspensionPaths() tests.
    bool drag = ws.appType == ApplicationType::DragRacing;
    tabs_ = {"General", "Graphs and Printing", "Korvalog and Data"};
    // The suspension programs are offered to drag racers only.
    if (drag) {
        tabs_.push_back("Suspension Programs");
        suspensionTab_ = Suspension;
    }
    // Rows are taken in allRows order, so entries_ keeps that screen order. Each entry is moved
    // out of the temporary vector, which is discarded afterwards.
    for (Row& row : allRows(ws.appType)) {
        bool shownHere = drag ? row.inDragRacing : row.entry.tab != Suspension;
        if (shownHere) entries_.push_back(std::move(row.entry));
    }
}

// A linear search by preference slot; nullptr means the entry is hidden for this type, which
// shown() relies on.
const PreferenceEntry* PreferencesScreen::entry(int position) const {
    for (const auto& e : entries_)
        if (e.position == position) return &e;
    return nullptr;
}

bool PreferencesScreen::showsSuspensionPaths() const {
    return suspensionTab_ >= 0;
}

// The files are read again so that editing starts from what is stored, not from earlier unsaved
// edits. storedChoices_ keeps the port choices as read, so ok() can tell whether they changed.
void PreferencesScreen::open() {
    readPreferences(ws_);
    const Preferences& p = ws_.preferences;
    values_ = p.values;
    headingLines_ = p.headingLines;
    customerWord_ = p.customerWord;
    suspensionPaths_ = p.suspensionPaths;
    driveFolders_ = ws_.library.driveFolders;
    machinePorts_ = machinePorts();
    WithNotices<PortTable> choices = readPortChoices(ws_);
    showNotices(ws_.dialogs, choices.notices);
    portChoices_ = storedChoices_ = choices.value;
}

// A number with no chosen device shows as "default", beside the device this machine would give it.
std::vector<PortRow> PreferencesScreen::portRows() const {
    std::vector<PortRow> rows;
    for (int n = kFirstPortNumber; n <= kLastPortNumber; ++n) {
        const std::string chosen = portChoices_.deviceOf(n);
        rows.push_back({n, chosen.empty() ? kDefaultDevice : chosen, machinePorts_.deviceOf(n)});
    }
    return rows;
}

// The text is trimmed first; empty or "default" in any case means the number's own entry is
// removed.
bool PreferencesScreen::setPortSetting(int number, const std::string& text) {
    const std::string device = trim(text);
    const bool toDefault = device.empty() || equalsNoCase(device, kDefaultDevice);
    // The settings file keeps a number and its device to a line.
    if (!toDefault && device.find_first_of(";=\r\n") != std::string::npos) {
        ws_.dialogs.inform(kBadDevice, kTitle);
        return false;
    }
    // The table is rebuilt without this number and then given the new device. If assign refuses,
    // kept is dropped and portChoices_ stays as it was.
    PortTable kept;
    for (const auto& [n, chosen] : portChoices_.entries())
        if (n != number) kept.assign(n, chosen);
    if (!toDefault && !kept.assign(number, device)) return false;
    portChoices_ = std::move(kept);
    return true;
}

bool PreferencesScreen::portsOverridden() {
    // Only the variable's presence counts; even an empty value overrides.
    return std::getenv("KORVALOG_PORTS") != nullptr;
}

const std::string& PreferencesScreen::driveFolder() const {
    // The stored value is clamped so that a value from the file outside the list still picks a
    // folder: 30 gives Z's folder (25), and -1 gives A's (0).
    int letter = std::clamp(values_[pref::FloppyDrive], 0, 25);
    return driveFolders_[static_cast<std::size_t>(letter)];
}

void PreferencesScreen::setDriveFolder(const std::string& folder) {
    int letter = std::clamp(values_[pref::FloppyDrive], 0, 25);
    driveFolders_[static_cast<std::size_t>(letter)] = trim(folder);
}

bool PreferencesScreen::browseDriveFolder() {
    // The dialog starts at the current folder. A cancelled dialog leaves the folder unchanged.
    auto chosen = ws_.dialogs.chooseFolder(kDriveFolderLabel, driveFolder());
    if (!chosen) return false;
    setDriveFolder(*chosen);
    return true;
}

int PreferencesScreen::selection(int position) const {
    // Stored-only slots can be read here, but only select() is limited to the listed entries.
    if (position < 0 || position >= kPreferenceCount) return -1;
    return values_[static_cast<std::size_t>(position)];
}

void PreferencesScreen::select(int position, int listIndex) {
    // Slots from kListedEntries up cannot be changed from the screen. listIndex is stored without
    // checking it against the entry's items.
    if (position < 0 || position >= kListedEntries) return;
    values_[static_cast<std::size_t>(position)] = listIndex;
}

const std::string& PreferencesScreen::headingLine(int line) const {
    return headingLines_[validLine(line) ? static_cast<std::size_t>(line) : 0];
}

void PreferencesScreen::setHeadingLine(int line, const std::string& text) {
    if (validLine(line))
        headingLines_[static_cast<std::size_t>(line)] = clipChars(text, kHeadingLength);
}

void PreferencesScreen::setCustomerWord(const std::string& text) {
    customerWord_ = clipChars(text, kCustomerLength);
}

const std::string& PreferencesScreen::suspensionPath(int which) const {
    return suspensionPaths_[validLine(which) ? static_cast<std::size_t>(which) : 0];
}

void PreferencesScreen::setSuspensionPath(int which, const std::string& text) {
    if (validLine(which))
        suspensionPaths_[static_cast<std::size_t>(which)] = clipChars(text, kPathLength);
}

// Order matters: values are copied and confirmed, then derived, then the grid is refreshed, then
// everything is saved. The method always returns true, so the screen always closes.
bool PreferencesScreen::ok() {
    Preferences& p = ws_.preferences;
    p.headingLines = headingLines_;
    p.customerWord = trim(customerWord_);
    // An empty or blank customer word falls back to "Customer".
    if (p.customerWord.empty()) p.customerWord = "Customer";
    // Only the listed slots are copied back; the stored-only slots keep the workspace's values
    // until deriveValues runs.
    for (int i = 0; i < kListedEntries; ++i)
        p.values[static_cast<std::size_t>(i)] = values_[static_cast<std::size_t>(i)];
    // The question is asked on every OK while 38.4K is chosen, even if it was already chosen. A No
    // answer resets both the workspace and the screen's copy, so they agree.
    if (p.values[pref::QuellboxHighBaud] == 1 &&
        !ws_.dialogs.askYesNo(kHighBaudQuestion, "Are You Sure?", Answer::No, Icon::Warning)) {
        p.values[pref::QuellboxHighBaud] = 0;
        values_[pref::QuellboxHighBaud] = 0;
    }
    deriveValues(p);
    if (refreshResultGrid) refreshResultGrid();
    p.suspensionPaths = suspensionPaths_;
    ws_.library.driveFolders = driveFolders_;
    // The suspension paths and the drive folders live in the program configuration file.
    if (ws_.saveProgramSettings) ws_.saveProgramSettings();
    savePreferences(ws_);
    // storedChoices_ moves forward only after a successful write, so a failed write is tried again
    // on the next OK.
    if (!(portChoices_ == storedChoices_)) {
        if (writePortChoices(ws_, portChoices_))
            storedChoices_ = portChoices_;
        else
            ws_.dialogs.inform("The Com Ports could not be saved in the program folder " +
                                   ws_.programFolder.string() + ".",
                               kTitle, Icon::Warning);
    }
    // The port table is reloaded on every OK, using the machine ports read in open().
    showNotices(ws_.dialogs, loadPortTable(ws_, machinePorts_));
    return true;
}

void PreferencesScreen::help() {
    showHelpTopic(ws_, help_topic::Preferences);
}

void PreferencesScreen::setGraphColours() {
    if (graphColours)
        graphColours();
    else
        ws_.dialogs.inform(kNotYetAvailable);
}

void PreferencesScreen::restartHelpTips() {
    // Setting every flag to 0 makes the tips show again; setTurnOff below fills them with 2, which
    // the message reports as all tips off.
    ws_.messageFlags.fill(0);
    ws_.dialogs.inform("Info Tips will start being displayed again.");
}

void PreferencesScreen::turnOffHelpTips() {
    ws_.messageFlags.fill(2);
    ws_.dialogs.inform("All Info Tips have been turned Off.");
}

bool PreferencesScreen::browse(int which) {
    if (!validLine(which)) return false;
    std::string current = suspensionPath(which);
    auto chosen = ws_.dialogs.chooseFile("Locate Suspension Program", current,
                                         {"Programs (*.exe *.EXE)", "All Files (*)"}, false);
    // The error_code overload makes a filesystem error count as "not a regular file" instead of
    // throwing.
    std::error_code ec;
    if (!chosen || chosen->empty() || !std::filesystem::is_regular_file(*chosen, ec)) {
        ws_.dialogs.inform(kNotFound);
        return false;
    }
    // Only the folder part of the chosen executable is kept as the path.
    suspensionPaths_[static_cast<std::size_t>(which)] = splitPath(*chosen).folder;
    return true;
}

} // namespace kvl
