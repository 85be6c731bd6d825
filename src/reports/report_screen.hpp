#pragma once
// The Report Screen's logic: the report shown, its menus and what they do, the comments window
// and correlation with lap time. The view binds widgets to it.

#include "platform/clock.hpp"
#include "reports/report_correlation.hpp"
#include "reports/report_maker.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

struct Workspace;

enum class ReportCommand {
    Back,
    PrintResults,
    WindowsPrinterSetup,
    ProgramPrinterSetup,
    ReportTypes,
    SaveCsv,
    SaveText,
    HistoryLog,
    SingleTest,
    ShowDataOnly,
    ShowDataAndDifference,
    CorrelationGraph,
    CorrelationReport,
    Help,
};

struct ReportMenuEntry {
    std::string menu;
    std::string caption; // the menu's own caption when it is a command itself
    std::string shortcut;
    ReportCommand command;
};

// A report and the request it was made from.
struct MadeReport {
    ReportRequest request;
    ShownReport shown;
};

// The correlation graph: the chosen column across, lap time up, and the fitted line when there
// is one.
struct CorrelationGraph {
    std::string title;
    std::vector<double> values, lapTimes;
    std::optional<double> slope, intercept;
};

// What the screen asks of the program; an empty hook leaves its command disabled.
struct ReportScreenHooks {
    std::function<void(const ShownReport&)> print;
    std::function<void()> windowsPrinterSetup, programPrinterSetup;
    // The calculation menu in report mode: the new report, or nothing when none was made.
    std::function<std::optional<MadeReport>()> reportTypes;
    std::function<void()> historyLog, help;
    // Draws the correlation graph in its own window.
    std::function<void(const CorrelationGraph&)> showCorrelation;
    std::function<DateTime()> now;
    // The main screen's comment box takes a changed comment of the current test.
    std::function<void(const std::string&)> setComments;
};

// The grid's column widths in pixels for a window `windowWidth` pixels wide: an even share less
// a margin, kept readable, the x column wider. The measured-velocity reports have a wide x column
// and a narrow last one. The best-segment table's columns are all alike.
std::vector<int> reportColumnWidths(const std::string& reportName, int columns, int windowWidth,
                                    bool segmentTable = false);

class ReportScreen {
  public:
    ReportScreen(Workspace& ws, MadeReport report, ReportScreenHooks hooks = {});

    const ShownReport& report() const { return made_.shown; }
    static const std::vector<ReportMenuEntry>& menus();
    std::vector<int> columnWidths(int windowWidth) const;
    bool enabled(ReportCommand command) const;
    // Runs a command; false for Back (the screen closes).
    bool run(ReportCommand command);

    // --- comments window
    static constexpr const char* kCommentsTitle = "Test Comments";
    std::string commentsText() const;
    // Several tests' comments are only shown: changes are not saved.
    bool commentsSaved() const { return !made_.shown.multiple && hooks_.setComments; }
    std::string commentsNote() const;
    void setComments(const std::string& text);

    // --- correlation
    void selectColumn(int column) { selectedColumn_ = column; }
    // Nothing, with the user told, when no data column is selected.
    std::optional<CorrelationGraph> correlationGraph();
    // Writes Correlation.txt in the program folder and shows it; false when no column was chosen
    // or nothing could be shown.
    bool correlationReport(const DateTime& now);

  private:
    bool correlationAllowed() const;
    // Asks for a file and writes the report into it as CSV or as text; the user is told of a
    // failure, and the old file stays whole.
    void saveAs(bool csv);
    bool columnChosen();
    void remake(std::optional<bool> differences);
    std::optional<std::string> pickComparedTest();

    Workspace& ws_;
    MadeReport made_;
    ReportScreenHooks hooks_;
    int selectedColumn_ = -1;
};

} // namespace kvl
