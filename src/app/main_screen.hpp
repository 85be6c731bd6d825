#pragma once
// The main screen's logic: its buttons, menus and shortcuts, what each command does, the summary
// of the open test with its runs, and the comment box. The Qt view frmMain shows and binds it.

#include "app/run_results.hpp"
#include "app/startup.hpp"
#include "library/library.hpp"
#include "library/run_numbers.hpp"

#include <functional>
#include <string>
#include <vector>

namespace kvl {

class Program;
class Launcher;

enum class Command {
    TestLibrary,
    NewTest,
    ToggleSummary,
    Quit,
    CurrentReadings,
    History,
    Graphs,
    Reports,
    Histograms,
    OpenHistory,
    Save,
    SaveAs,
    OpenRemovable,
    SaveRemovable,
    TrackMap,
    FrictionCircle,
    SearchRuns,
    PrintMain,
    PrintOther,
    PrinterSetup,
    Exit,
    TrimEngineRpm,
    TrimFrequency2,
    TrimFrequency3,
    TrimFrequency4,
    RedetermineRuns,
    EditNoise,
    GraphMenu,
    ReportMenu,
    TrackConds,
    LogBook,
    Korvalog,
    Vehicle,
    DynoSpecs,
    Preferences,
    Help,
    BasicWindows,
    About,
    Manual,
    SensorTips,
    RecentChanges,
    TestComPorts,
    CheckRpmSignals,
    RemoteAssistance,
    EmailTest,
    SendSuspension,
    SendFourLink,
    GetChassisValues
};

struct MainButton {
    std::string caption;
    Command command;
};

// A menu entry: `menu` is the top-level caption, `submenu` the caption of a sub-menu it sits in
// (or empty). A top-level entry with an empty caption is a menu that acts when clicked.
struct MenuEntry {
    std::string menu;
    std::string submenu;
    std::string caption;
    std::string shortcut; // "Ctrl+N", "F1" or empty
    Command command;
};

// What the view is to do after a command.
enum class ViewAction {
    None,
    Refresh,
    ShowLibrary,
    ShowHistory,
    ShowPreferences,
    ShowEmail,
    ShowComPortCheck,
    ShowRpmCheck, // on loggerPort()
    ShowHelp,     // on helpTopic()
    ShowDynoSpecs,
    ShowCalcMenuGraph,
    ShowCalcMenuReport,
    ShowCalcMenuHistogram, // graph mode with a histogram graph type
    ShowSectionKeeping,    // the graph window keeping a section, guided by sectionRow()
    PrintMain,             // the main screen printout
    PrintOther,            // a picture of the screen
    PrinterSetup,          // the page setup with the remembered orientation
    ShowTrackConds,        // the test conditions screen; the summary follows its changes
    ShowVehicleSpecs,
    ShowLogBook, // drag racing's log book; the engine specs in the other types
    Close
};

class MainScreen {
  public:
    static constexpr const char* kHelpLine =
        "Click on Spec Value for explanation of spec to be given here.";

    explicit MainScreen(Program& program);
    // Starts the viewer and the mail program; without one those commands are not available.
    void setLauncher(Launcher* launcher) { launcher_ = launcher; }
    Launcher* launcher() const { return launcher_; }
    // Where short reports of what a command did go ("Saved T1.CFG"); the view's status bar.
    void setStatusSink(std::function<void(const std::string&)> sink) {
        statusSink_ = std::move(sink);
    }

    // The start-up without windows: settings, the test, the captions. Once the window is up,
    // showStartMessages() shows the introduction, the beginner's message and the warning, once
    // per run, each as a tip the user can switch off for good.
    void start();
    void showStartMessages();
    const StartResult& started() const { return started_; }
    // The decimal-separator check after the warning text.
    CriticalProblemScreen& criticalProblem() { return criticalProblem_; }

    std::vector<MainButton> buttons() const;
    std::vector<MenuEntry> menus() const;
    std::string title() const;

    ViewAction run(Command command);
    // The channel row that guides the section-keeping edit last asked for.
    int sectionRow() const { return sectionRow_; }
    // The port the current test's logger specs name.
    int loggerPort() const;
    // The help topic last asked for.
    int helpTopic() const { return helpTopic_; }

    bool summaryShown() const { return summaryShown_; }
    // The summary's lines for the values that exist so far.
    std::vector<std::string> summary() const;
    // "See Runs": one line per run or lap; the selected one and the selector buttons.
    std::vector<std::string> runs() const;
    int selectedRun() const { return selectedRun_; }
    void selectRun(const std::string& button); // "|<", "<", ">", ">|"
    void selectRunAt(int index);
    // The selected run's result grid and small graph, computed again only when the test's files
    // or specs, the selection or the main screen's preferences changed since.
    const std::optional<RunResults>& results();
    // The main screen printout's run table: "Sec." (or "RPM"), "E RPM" (or the torque word) and
    // "MPH" (or the power word), then the rows.
    std::vector<std::string> printedResultTitles() const;
    std::vector<std::vector<std::string>> printedResultRows();

    // The "Test Comments" box: every change goes into the current test (at most 3000 characters).
    const std::string& comments() const;
    void setComments(const std::string& text);

    // The numbered tests of the run-number registry (not kept in the Dyno type, which numbers
    // engines instead).
    bool numberedTestsShown() const;
    RunsGrid numberedTests() const;
    // The list's pop-up "Delete": asks for the first and last run number (proposing `proposed`)
    // and confirms; true when the records were removed and the higher numbers lowered.
    bool deleteNumberedTests(int proposed);

    // Closing the window or "Quit": false when the user stays.
    bool requestClose();

  private:
    void status(const std::string& text) const;
    void reportSave(SaveOutcome outcome) const;
    // The first page of a help topic as the tip of `flag`; a missing page shows nothing.
    void showHelpPageTip(int topic, int flag);

    Program& program_;
    Launcher* launcher_ = nullptr;
    std::function<void(const std::string&)> statusSink_;
    StartResult started_;
    CriticalProblemScreen criticalProblem_;
    bool summaryShown_ = true;
    bool beginnerShown_ = false;
    int selectedRun_ = 0;
    int sectionRow_ = 1;
    int helpTopic_ = 0;
    // What the results were computed for.
    std::string resultsKey_;
    std::optional<RunResults> results_;
};

} // namespace kvl
