/*
 * Logic behind the main window: it lists the buttons and menus, turns each Command into a
 * ViewAction for the view to carry out or does small work itself (saving, redetermining runs,
 * dialogs), tracks the selected run, caches that run's results, edits the test comments and
 * removes ranges of run numbers. All state lives in the shared Program's workspace apart from a
 * few fields the view reads back after an action, such as the selected run, the summary toggle,
 * the trim row and the help topic. start must come before showStartMessages, which reads the start
 * result it stores.
 */
#include "app/main_screen.hpp"

#include "app/help_window.hpp"
#include "app/program.hpp"
#include "app/support_commands.hpp"
#include "app/test_summary.hpp"
#include "base/paths.hpp"
#include "base/text.hpp"
#include "calc/redetermine_runs.hpp"
#include "library/library.hpp"
#include "library/test_reading.hpp"
#include "logger/com_port_check.hpp"
#include "processing/noise_edit.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace kvl {

// Only keeps the program; nothing is loaded until start.
MainScreen::MainScreen(Program& program) : program_(program) {}

void MainScreen::start() {
    // started_ keeps the start result for showStartMessages; the selection goes back to the first
    // run.
    started_ = startApplication(program_);
    selectedRun_ = 0;
}

void MainScreen::showStartMessages() {
    // The flag makes this happen at most once for each screen, however often it is called.
    if (beginnerShown_) return;
    beginnerShown_ = true;
    Workspace& ws = program_.workspace;
    // Copied so that any choice made in the tips below can be detected and saved.
    const auto flagsBefore = ws.messageFlags;
    // The introduction: the main screen's first help page.
    showHelpPageTip(help_topic::MainScreen, message_flag::Introduction);
    if (started_.showBeginnerMessage) showBeginnerMessage(program_);
    showHelpPageTip(help_topic::Warning, message_flag::StartWarning);
    // A choice made here is kept even when this run does not end through the quit question.
    if (ws.messageFlags != flagsBefore) writeProgramConfig(ws, program_.config);
}

void MainScreen::showHelpPageTip(int topicNumber, int flag) {
    const HelpTopic* topic = findHelpTopic(topicNumber);
    // An unknown topic shows nothing; only page 0 is read, and an empty or missing page gives no
    // tip.
    if (!topic) return;
    HelpPage page = readHelpPage(program_.workspace, *topic, 0);
    if (!page.text.empty()) showInfoTip(program_.workspace, flag, {page.text, page.title, false});
}

std::vector<MainButton> MainScreen::buttons() const {
    // The summary caption follows summaryShown_, so after ToggleSummary (which returns Refresh)
    // the view must ask for the buttons again.
    return {{"Test Library", Command::TestLibrary},
            {"Get New Data (new test)", Command::NewTest},
            {summaryShown_ ? "Hide Current Test Summary" : "Show Current Test Summary",
             Command::ToggleSummary},
            {"Quit", Command::Quit},
            {"Show Current Korvalog Readings", Command::CurrentReadings},
            {"Test History", Command::History},
            {"Graphs", Command::Graphs},
            {"Reports", Command::Reports},
            {"Histograms", Command::Histograms}};
}

std::vector<MenuEntry> MainScreen::menus() const {
    // The four trim entries share one second-field caption; the two removable-drive captions are
    // computed from the workspace on every call.
    const std::string file = "&File", edit = "&Edit", help = "&Help", send = "&Send";
    const std::string trim = "Delete Beginning or End of File";
    std::vector<MenuEntry> entries = {
        {file, "", "&New (get data from Korvalog)", "Ctrl+N", Command::NewTest},
        {file, "", "&Open (from all saved tests)", "Ctrl+O", Command::TestLibrary},
        {file, "", "Open from History Log", "", Command::OpenHistory},
        {file, "", "&Save", "Ctrl+S", Command::Save},
        {file, "", "Save &As", "Ctrl+A", Command::SaveAs},
        {file, "", removableCaption(program_.workspace, true), "", Command::OpenRemovable},
        {file, "", removableCaption(program_.workspace, false), "", Command::SaveRemovable},
        {file, "", "Make Track Map", "", Command::TrackMap},
        {file, "", "Friction Circle", "", Command::FrictionCircle},
        {file, "", "Search For (find) Runs", "", Command::SearchRuns},
        {file, "", "Print this Main Screen", "Ctrl+P", Command::PrintMain},
        {file, "", "Print Other Screens", "", Command::PrintOther},
        {file, "", "Windows Printer Setup", "", Command::PrinterSetup},
        {file, "", "E&xit Program", "Ctrl+X", Command::Exit},
        {edit, trim, "Use Engine RPM (channel #1)", "", Command::TrimEngineRpm},
        {edit, trim, "Use Frequency Channel #2", "", Command::TrimFrequency2},
        {edit, trim, "#3", "", Command::TrimFrequency3},
        {edit, trim, "#4", "", Command::TrimFrequency4},
        {edit, "", "Redetermine Beg./End of Runs", "", Command::RedetermineRuns},
        {edit, "", "Edit Out 'Noise' Spikes", "", Command::EditNoise},
        {"&Graph", "", "", "", Command::GraphMenu},
        {"&Report", "", "", "", Command::ReportMenu},
        {"&Track Conds", "", "", "", Command::TrackConds},
        {"&Log Book", "", "", "", Command::LogBook},
        {"&Korvalog", "", "", "", Command::Korvalog},
        {"&Vehicle", "", "", "", Command::Vehicle},
        {"&Preferences", "", "", "", Command::Preferences},
        {"&Dyno Specs", "", "", "", Command::DynoSpecs},
        {help, "", "Help", "F1", Command::Help},
        {help, "", "Introduction to Basic Windows Commands", "", Command::BasicWindows},
        {help, "", "About Korvalog Analyzer", "", Command::About},
        {help, "", "Display User's Manual", "", Command::Manual},
        {help, "", "Display Sensor Tips", "", Command::SensorTips},
        {help, "", "Display Readme.doc File (recent changes)", "", Command::RecentChanges},
        {help, "", "Test Com Ports", "", Command::TestComPorts},
        {help, "", "Check Korvalog II RPM Signals", "", Command::CheckRpmSignals},
        {help, "", "Ask for Remote Assistance", "", Command::RemoteAssistance},
        {help, "", "Email Current Test", "", Command::EmailTest},
        {send, "", "Send Test to Suspension Analysis", "", Command::SendSuspension},
        {send, "", "Send Test to Four-Link Analysis", "", Command::SendFourLink},
        {send, "", "Get Chassis Values", "", Command::GetChassisValues},
    };
    // Only a dyno has dyno specs to edit.
    if (program_.workspace.appType != ApplicationType::Dyno)
        std::erase_if(entries, [](const MenuEntry& e) { return e.command == Command::DynoSpecs; });
    return entries;
}

std::string MainScreen::title() const {
    return program_.title();
}

// Commands that leave the switch through break, or are not listed, end at the not-available
// message below; None means nothing is left for the view to do, Refresh that it should redraw.
ViewAction MainScreen::run(Command command) {
    Workspace& ws = program_.workspace;
    switch (command) {
    case Command::TestLibrary:
        return ViewAction::ShowLibrary;
    case Command::PrintMain:
        return ViewAction::PrintMain;
    case Command::PrintOther:
        return ViewAction::PrintOther;
    case Command::PrinterSetup:
        return ViewAction::PrinterSetup;
    case Command::History:
    case Command::OpenHistory:
        return ViewAction::ShowHistory;
    case Command::ToggleSummary:
        summaryShown_ = !summaryShown_;
        return ViewAction::Refresh;
    case Command::Quit:
    case Command::Exit:
        return ViewAction::Close;
    case Command::Save:
        // Saving needs an open test; reportSave turns the outcome into a status line.
        if (ws.library.testOpen) reportSave(saveTest(ws));
        return ViewAction::Refresh;
    case Command::SaveAs:
        // Only a true result from saveTestAs is reported, and then always as Saved.
        if (saveTestAs(ws)) reportSave(SaveOutcome::Saved);
        return ViewAction::Refresh;
    case Command::OpenRemovable:
        if (openFromRemovable(ws)) status("Opened " + ws.current.testFileName());
        // Reset even when nothing was opened, so the selection never points past the runs of
        // another test.
        selectedRun_ = 0;
        return ViewAction::Refresh;
    case Command::SaveRemovable:
        // With no test open there is nothing to save, and the screen is not redrawn.
        if (!ws.library.testOpen) return ViewAction::None;
        if (auto folder = saveToRemovable(ws))
            status("Saved " + ws.current.testFileName() + " in " + folder->string());
        // The captions name the folder now kept for the drive.
        return ViewAction::Refresh;
    case Command::SearchRuns:
        ws.dialogs.inform("The 'Open (from all saved tests)' screen will be shown to you now.\n\n"
                          "Click on its 'Filter' button to list only the tests whose specs or "
                          "comments fit what you are searching for.");
        return ViewAction::ShowLibrary;
    case Command::Graphs:
    case Command::GraphMenu:
        return ViewAction::ShowCalcMenuGraph;
    case Command::Reports:
    case Command::ReportMenu:
        return ViewAction::ShowCalcMenuReport;
    case Command::Histograms:
        return ViewAction::ShowCalcMenuHistogram;
    case Command::TrimEngineRpm:
    case Command::TrimFrequency2:
    case Command::TrimFrequency3:
    case Command::TrimFrequency4:
        // The raw data is rewritten in place: a supplied example is refused before any work.
        if (!ws.library.testOpen || refuseSuppliedTest(ws.current, ws.dialogs))
            return ViewAction::None;
        // Depends on the four trim commands being declared consecutively: TrimEngineRpm gives row
        // 1, TrimFrequency4 row 4.
        sectionRow_ = 1 + static_cast<int>(command) - static_cast<int>(Command::TrimEngineRpm);
        return ViewAction::ShowSectionKeeping;
    case Command::Preferences:
        return ViewAction::ShowPreferences;
    case Command::TrackConds:
        return ViewAction::ShowTrackConds;
    case Command::Vehicle:
        return ViewAction::ShowVehicleSpecs;
    case Command::LogBook:
        return ViewAction::ShowLogBook;
    case Command::About:
        ws.dialogs.inform("Korvalog Analyzer\nVersion 3.2", "About Korvalog Analyzer",
                          Icon::Information);
        return ViewAction::None;
    case Command::RecentChanges:
        showRecentChanges(ws);
        return ViewAction::None;
    case Command::EmailTest:
        // Email needs a launcher; without one the command gets the not-available message.
        if (!launcher_) break;
        return ViewAction::ShowEmail;
    case Command::Help:
        // helpTopic_ tells the view which topic to open for ShowHelp.
        helpTopic_ = help_topic::MainScreen;
        return ViewAction::ShowHelp;
    case Command::BasicWindows:
        helpTopic_ = help_topic::BasicWindows;
        return ViewAction::ShowHelp;
    case Command::SensorTips:
        showSensorTips(ws);
        return ViewAction::None;
    case Command::RedetermineRuns:
        // Refused before any work: runs found but not kept would vanish on the next opening.
        if (!ws.library.testOpen || refuseSuppliedTest(ws.current, ws.dialogs))
            return ViewAction::None;
        redetermineRuns(ws);
        // The runs may now differ, so the selection goes back to the first run.
        selectedRun_ = 0;
        return ViewAction::Refresh;
    case Command::EditNoise:
        if (ws.library.testOpen) editNoiseSpikes(ws.current, ws.dialogs);
        return ViewAction::Refresh;
    case Command::DynoSpecs:
        // menus drops this entry outside a dyno; if the command still comes, it gets the
        // not-available message.
        if (ws.appType != ApplicationType::Dyno) break;
        return ViewAction::ShowDynoSpecs;
    case Command::TestComPorts:
        return ViewAction::ShowComPortCheck;
    case Command::CheckRpmSignals:
        return ViewAction::ShowRpmCheck;
    case Command::RemoteAssistance:
        askForRemoteAssistance(ws);
        return ViewAction::None;
    case Command::Manual:
        ws.dialogs.inform("Option Not Yet available.");
        return ViewAction::None;
    default:
        break;
    }
    // Reached only through break or the default case.
    ws.dialogs.inform(kNotYetAvailable);
    return ViewAction::None;
}

int MainScreen::loggerPort() const {
    return loggerPortOf(program_.workspace.current);
}

std::vector<std::string> MainScreen::summary() const {
    return testSummaryLines(program_.workspace);
}

std::vector<std::string> MainScreen::runs() const {
    return runLines(program_.workspace);
}

void MainScreen::selectRun(const std::string& button) {
    // last is never below 0, so with no runs every button leaves the selection at 0. With 5 runs
    // last is 4, and ">" at 4 stays at 4; any other button text changes nothing.
    int last = std::max(program_.workspace.current.runs.runCount() - 1, 0);
    if (button == "|<") selectedRun_ = 0;
    if (button == "<") selectedRun_ = std::max(selectedRun_ - 1, 0);
    if (button == ">") selectedRun_ = std::min(selectedRun_ + 1, last);
    if (button == ">|") selectedRun_ = last;
}

void MainScreen::selectRunAt(int index) {
    // Same bounds as selectRun: index 9 with 3 runs gives 2, a negative index gives 0.
    selectedRun_ =
        std::clamp(index, 0, std::max(program_.workspace.current.runs.runCount() - 1, 0));
}

namespace {

// A file's size and time of change, so a rewritten file reads as changed; empty when it is
// missing or empty.
std::string fileStamp(const std::filesystem::path& path) {
    // The error_code overloads make a missing file give an empty stamp instead of throwing.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size == 0) return {};
    const auto changed = std::filesystem::last_write_time(path, ec);
    // The tick count is only compared with earlier stamps, so its unit does not matter.
    return std::to_string(size) + "@" + std::to_string(changed.time_since_epoch().count());
}

} // namespace

const std::optional<RunResults>& MainScreen::results() {
    Workspace& ws = program_.workspace;
    const TestRecord& t = ws.current;
    const Preferences& p = ws.preferences;
    // A test without samples has no results to show, and no message to give about it here.
    const std::string samples =
        ws.library.testOpen ? fileStamp(siblingPath(t.testPath, ".DAT")) : std::string();
    std::string key;
    // The key joins every input that changes the results, from file names and stamps to the change
    // flag, selected run, run count and the preferences used; the newlines keep adjacent parts
    // from running together. No open test, an empty or missing .DAT or no runs leave the key
    // empty.
    if (!samples.empty() && t.runs.runCount() > 0)
        for (const std::string& part :
             {t.testPath, samples, fileStamp(siblingPath(t.testPath, ".LAP")), t.enginePath,
              t.vehiclePath, std::to_string(t.testChanged), std::to_string(selectedRun_),
              std::to_string(t.runs.runCount()), std::to_string(p[pref::MainScreenIncrement]),
              std::to_string(p[pref::MainScreenFiltering]),
              std::to_string(p[pref::RpmSpecsFollowMain]), p.torqueWord, p.powerWord})
            key += part + '\n';
    // Results are recomputed only when the key changes, so repeated calls while drawing reuse
    // results_.
    if (key != resultsKey_) {
        resultsKey_ = key;
        // runResults takes a 1-based run number, hence selectedRun_ + 1; an empty key clears the
        // results.
        results_ = key.empty() ? std::nullopt : runResults(ws, selectedRun_ + 1);
    }
    return results_;
}

std::vector<std::string> MainScreen::printedResultTitles() const {
    const Preferences& p = program_.workspace.preferences;
    // A dyno prints RPM with the chosen torque and power words; the other applications print time,
    // engine RPM and MPH.
    if (program_.workspace.appType == ApplicationType::Dyno)
        return {"RPM", p.torqueWord, p.powerWord};
    return {"Sec.", "E RPM", "MPH"};
}

std::vector<std::vector<std::string>> MainScreen::printedResultRows() {
    std::vector<std::vector<std::string>> rows;
    // Not const because results may recompute and cache.
    if (const std::optional<RunResults>& shown = results())
        for (int r = 0; r < shown->rowCount(); ++r) {
            std::vector<std::string> cells = shown->row(r);
            cells.erase(cells.begin()); // the point's number
            rows.push_back(std::move(cells));
        }
    return rows;
}

const std::string& MainScreen::comments() const {
    return program_.workspace.current.texts.testComments;
}

void MainScreen::setComments(const std::string& text) {
    TestRecord& t = program_.workspace.current;
    // Text longer than kTestCommentsLimit is cut to that many characters; a clipped text equal to
    // the stored one leaves testChanged untouched.
    std::string clipped = text.substr(0, kTestCommentsLimit);
    if (clipped == t.texts.testComments) return;
    t.texts.testComments = clipped;
    t.testChanged = true;
}

bool MainScreen::numberedTestsShown() const {
    return program_.workspace.appType != ApplicationType::Dyno;
}

RunsGrid MainScreen::numberedTests() const {
    // A dyno gets an empty grid without reading the registry.
    return numberedTestsShown() ? fillRunsGrid(program_.workspace) : RunsGrid{};
}

bool MainScreen::deleteNumberedTests(int proposed) {
    Workspace& ws = program_.workspace;
    LatestRunNumbers latest = latestRunNumbers(ws, true);
    // Fails with no prompt when the grid is hidden or no run numbers exist; latest.count is the
    // upper bound for both answers.
    if (!numberedTestsShown() || latest.count < 1) return false;
    const std::string title = "Delete Run Numbers";
    const std::string range = "Enter a Run Number from 1 to " + std::to_string(latest.count) + ".";
    // Returns nullopt on cancel or on a bad answer, and a bad answer also shows the range message.
    // Text that is not a number reads as 0 and is refused, as are 2.5 and, with 7 runs, 8.
    auto ask = [&](const std::string& prompt, int proposal) -> std::optional<int> {
        auto typed = ws.dialogs.input(prompt, title, std::to_string(proposal));
        if (!typed) return std::nullopt;
        std::string text = trim(*typed);
        double value = isNumberText(text) ? numberAtStart(text) : 0;
        // An infinite or NaN value becomes 0, so the range test below refuses it.
        if (!std::isfinite(value)) value = 0;
        // The cast to int is reached only after the range tests pass, so it always gets a value
        // between 1 and latest.count.
        if (value < 1 || value > latest.count || value != static_cast<int>(value)) {
            ws.dialogs.inform(range, title);
            return std::nullopt;
        }
        return static_cast<int>(value);
    };
    // The proposal is clamped so the default offered is always a valid answer.
    proposed = std::clamp(proposed, 1, latest.count);
    auto first = ask("Delete the numbered tests from Run Number:", proposed);
    if (!first) return false;
    // The first answer is the default, so accepting both prompts removes a single number.
    auto last = ask("Through Run Number:", *first);
    if (!last) return false;
    // Either order is accepted: 5 then 2 gives 2 to 5, and the question says higher numbers drop
    // by 4.
    int low = std::min(*first, *last), high = std::max(*first, *last);
    // The default answer is No, so pressing Enter keeps the numbers.
    if (!ws.dialogs.askYesNo("Remove Run Numbers " + std::to_string(low) + " to " +
                                 std::to_string(high) +
                                 " from the list of numbered tests?  The tests themselves are "
                                 "not deleted; the higher Run Numbers are lowered by " +
                                 std::to_string(high - low + 1) + ".",
                             title, Answer::No, Icon::Warning))
        return false;
    // On a failed write the numbers are reported as unchanged and false is returned.
    if (!deleteRunRange(ws, low, high)) {
        ws.dialogs.inform("Problem writing " + std::string(kRunNumberFile) +
                              ".  The Run Numbers were not changed.",
                          title, Icon::Warning);
        return false;
    }
    return true;
}

void MainScreen::status(const std::string& text) const {
    // Without a status sink the text is dropped.
    if (statusSink_) statusSink_(text);
}

// Any outcome other than Saved or Unchanged gives no status line.
void MainScreen::reportSave(SaveOutcome outcome) const {
    const std::string name = program_.workspace.current.testFileName();
    if (outcome == SaveOutcome::Saved) status("Saved " + name);
    if (outcome == SaveOutcome::Unchanged) status("No changes to save in " + name);
}

bool MainScreen::requestClose() {
    // The current comments go to exitApplication, and its answer is returned unchanged.
    return exitApplication(program_, comments());
}

} // namespace kvl
