/*
 * Handles the Report Screen's commands. The screen owns the made report (its request and what is
 * shown) and hooks into the rest of the program. run carries out a menu command only after enabled
 * allows it, so a command with a missing hook or an unfitting report does nothing. remake and the
 * Report Types hook replace the shown report and clear the selected column, which the correlation
 * commands then need chosen again. Saves are written atomically, and any failure is reported in a
 * dialog.
 */
#include "reports/report_screen.hpp"

#include "base/file_save.hpp"
#include "base/text.hpp"
#include "formats/test_config.hpp"
#include "library/library_folders.hpp"
#include "library/workspace.hpp"
#include "reports/report_export.hpp"
#include "reports/report_performance.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace kvl {

// Widths are worked in twips and returned in pixels, rounded to nearest. With an 800-pixel window
// and 4 columns the share is 800 × 15 / 5 = 2400 twips; 2400 − 95 clamps to 2000, which is 133
// pixels, and the first column gets 400 more, making 160 pixels.
std::vector<int> reportColumnWidths(const std::string& reportName, int columns, int windowWidth,
                                    bool segmentTable) {
    // The rule is laid down in twips, 15 to a pixel at the usual 96 dpi.
    constexpr int kTwips = 15;
    if (columns <= 0) return {};
    // Segment tables use a fixed 60 pixels per column, whatever the window width.
    if (segmentTable) return std::vector<int>(static_cast<std::size_t>(columns), 900 / kTwips);
    const int share = windowWidth * kTwips / (columns + 1);
    std::vector<int> twips(static_cast<std::size_t>(columns), std::clamp(share - 95, 850, 2000));
    twips[0] += 400;
    const bool velocity =
        reportName.find("Meas") != std::string::npos && reportName.find("Vel") != std::string::npos;
    if (velocity) {
        // The first column takes the spare width and the last shrinks to 100 twips (7 pixels).
        // With a 2400-twip share the first is 3350 twips, 223 pixels.
        twips[0] = 1200 + share - 250;
        if (columns > 1) twips.back() = 100;
    }
    std::vector<int> pixels;
    for (const int t : twips)
        pixels.push_back((t + kTwips / 2) / kTwips);
    return pixels;
}

const std::vector<ReportMenuEntry>& ReportScreen::menus() {
    using C = ReportCommand;
    // Built once on first call and returned by reference.
    static const std::vector<ReportMenuEntry> entries = {
        {"Back", "", "", C::Back},
        {"Print", "Print Results", "Ctrl+P", C::PrintResults},
        {"Print", "Windows Printer Setup", "", C::WindowsPrinterSetup},
        {"Print", "Program Printer Setup", "", C::ProgramPrinterSetup},
        {"Report Types", "", "", C::ReportTypes},
        {"File", "Save Report as CSV...", "", C::SaveCsv},
        {"File", "Save Report as Text...", "", C::SaveText},
        {"History Log", "", "", C::HistoryLog},
        {"Single Test", "", "", C::SingleTest},
        {"Multiple Tests", "Show Data Only", "", C::ShowDataOnly},
        {"Multiple Tests", "Show Data and Difference", "", C::ShowDataAndDifference},
        {"Correlation", "Show Correlation in Graph", "", C::CorrelationGraph},
        {"Correlation", "Show Correlation in Report", "", C::CorrelationReport},
        {"Help(F1)", "", "F1", C::Help},
    };
    return entries;
}

std::vector<int> ReportScreen::columnWidths(int windowWidth) const {
    // Multiple-test reports never use segment widths, even when made from a segment request.
    const bool segmentTable =
        !made_.shown.multiple &&
        singleReportOptions(ws_, made_.request).shape == ReportShape::LapSegments;
    return reportColumnWidths(made_.request.reportName, made_.shown.grid.columnCount(), windowWidth,
                              segmentTable);
}

ReportScreen::ReportScreen(Workspace& ws, MadeReport report, ReportScreenHooks hooks)
    : ws_(ws), made_(std::move(report)), hooks_(std::move(hooks)) {}

bool ReportScreen::correlationAllowed() const {
    // Correlation needs a single road-racing lap summary, whose column 1 holds the lap times.
    return ws_.appType == ApplicationType::RoadRacing && made_.shown.lapSummary &&
           !made_.shown.multiple;
}

bool ReportScreen::enabled(ReportCommand command) const {
    using C = ReportCommand;
    switch (command) {
    case C::Back:
    case C::ShowDataOnly:
    case C::ShowDataAndDifference:
        return true;
    case C::PrintResults:
        // Each hook-backed command is enabled only when its hook is set.
        return static_cast<bool>(hooks_.print);
    case C::WindowsPrinterSetup:
        return static_cast<bool>(hooks_.windowsPrinterSetup);
    case C::ProgramPrinterSetup:
        return static_cast<bool>(hooks_.programPrinterSetup);
    case C::ReportTypes:
        return static_cast<bool>(hooks_.reportTypes);
    case C::SaveCsv:
        // A text report has no cells.
        return made_.shown.text.empty();
    case C::SaveText:
        return true;
    case C::HistoryLog:
        return static_cast<bool>(hooks_.historyLog);
    case C::Help:
        return static_cast<bool>(hooks_.help);
    case C::SingleTest:
        // Returning to a single test applies only once several are shown.
        return made_.shown.multiple;
    case C::CorrelationGraph:
        return correlationAllowed() && hooks_.showCorrelation;
    case C::CorrelationReport:
        return correlationAllowed();
    }
    // Reached only for a value outside the enumeration.
    return false;
}

void ReportScreen::saveAs(bool csv) {
    const std::string extension = csv ? ".csv" : ".txt";
    std::optional<std::string> chosen = ws_.dialogs.chooseFile(
        "Save Report", libraryFolder(ws_).string(),
        {csv ? "CSV Files (*.csv)" : "Text Files (*.txt)", "All Files (*.*)"}, true);
    // Cancelling, or an empty choice, saves nothing.
    if (!chosen || chosen->empty()) return;
    std::filesystem::path path = *chosen;
    // The extension is added only when the name has none: "pass5" becomes "pass5.csv", but
    // "pass5.dat" is kept.
    if (!path.has_extension()) path += extension;
    std::ostringstream bytes;
    const ShownReport& shown = made_.shown;
    // CSV holds only the grid. The text file holds the header and then either the grid or, for
    // text reports, the text.
    if (csv)
        writeReportCsv(bytes, shown.grid);
    else if (shown.text.empty())
        bytes << reportText(shown.header, shown.grid);
    else
        bytes << reportHeaderText(shown.header) << shown.text;
    if (const SaveResult saved = saveFileAtomically(path.string(), bytes.view()); !saved)
        ws_.dialogs.inform("The report could not be saved as " + path.string() + ":\n\n" +
                               saved.errorText,
                           "Save Report", Icon::Warning);
}

std::optional<std::string> ReportScreen::pickComparedTest() {
    // The library's own chooser is used when present, and a plain file dialog otherwise.
    return ws_.libraryScreens
               ? ws_.libraryScreens->chooseFileToOpen(ws_, ConfigKind::Test)
               : ws_.dialogs.chooseFile("Comparison Report", libraryFolder(ws_).string(),
                                        {"Config Files (*.cfg)", "All Files (*.*)"}, false);
}

void ReportScreen::remake(std::optional<bool> differences) {
    std::vector<OtherTest> others;
    // A set value means a multiple-test report: true also shows differences, false shows data
    // only. nullopt returns to the current test alone.
    if (differences) {
        // A comparison report is of a test the user picks, at the run of the current one, then
        // those flagged in the history log.
        if (isComparisonReport(made_.request.reportName)) {
            const std::optional<std::string> picked = pickComparedTest();
            // Cancelling the pick leaves the shown report untouched, selection included.
            if (!picked) return;
            others.push_back({*picked, requestedRun(made_.request)});
        }
        for (OtherTest& flagged : flaggedHistoryTests(ws_))
            others.push_back(std::move(flagged));
    }
    std::optional<ShownReport> shown =
        differences ? makeMultipleReport(ws_, made_.request, others, *differences)
                    : makeSingleReport(ws_, made_.request);
    // An abandoned calculation leaves the report shown as it was.
    if (shown) made_.shown = std::move(*shown);
    // Column indices may mean something else in a new grid, so the selection is cleared even when
    // the remake was abandoned.
    selectedColumn_ = -1;
}

bool ReportScreen::run(ReportCommand command) {
    // A disabled command is ignored and the screen stays open; only Back returns false.
    if (!enabled(command)) return true;
    using C = ReportCommand;
    switch (command) {
    case C::Back:
        return false;
    case C::PrintResults:
        hooks_.print(made_.shown);
        break;
    case C::WindowsPrinterSetup:
        hooks_.windowsPrinterSetup();
        break;
    case C::ProgramPrinterSetup:
        hooks_.programPrinterSetup();
        break;
    case C::ReportTypes:
        if (std::optional<MadeReport> made = hooks_.reportTypes()) {
            made_ = std::move(*made);
            selectedColumn_ = -1;
        }
        break;
    case C::SaveCsv:
        saveAs(true);
        break;
    case C::SaveText:
        saveAs(false);
        break;
    case C::HistoryLog:
        hooks_.historyLog();
        break;
    case C::Help:
        hooks_.help();
        break;
    case C::SingleTest:
        remake(std::nullopt);
        break;
    case C::ShowDataOnly:
        remake(false);
        break;
    case C::ShowDataAndDifference:
        remake(true);
        break;
    case C::CorrelationGraph:
        if (const std::optional<CorrelationGraph> graph = correlationGraph())
            hooks_.showCorrelation(*graph);
        break;
    case C::CorrelationReport:
        // Without a clock hook the stamp shows a default DateTime.
        correlationReport(hooks_.now ? hooks_.now() : DateTime{});
        break;
    }
    return true;
}

std::string ReportScreen::commentsText() const {
    if (!made_.shown.multiple) return ws_.current.texts.testComments;
    std::string text;
    for (const ReportTestComments& test : made_.shown.tests) {
        // Tests are separated by a line of 28 dashes, using Windows line ends.
        if (!text.empty()) text += "\r\n" + std::string(28, '-') + "\r\n";
        text += "File:  " + test.heading + "\r\n" + test.comments;
    }
    return text;
}

std::string ReportScreen::commentsNote() const {
    return made_.shown.multiple ? "Because these comments are for all tests for this Multiple Test "
                                  "report, changes made here are NOT saved."
                                : std::string();
}

void ReportScreen::setComments(const std::string& text) {
    // Edits are passed on only when commentsSaved() holds; otherwise they go no further than here.
    if (commentsSaved()) hooks_.setComments(text);
}

bool ReportScreen::columnChosen() {
    // A column left at -1 by a remake fails this check, and the user is asked to pick one.
    if (selectedColumn_ >= kFirstCorrelatedColumn &&
        selectedColumn_ < made_.shown.grid.columnCount())
        return true;
    ws_.dialogs.inform(kPickCorrelationColumn);
    return false;
}

std::optional<CorrelationGraph> ReportScreen::correlationGraph() {
    if (!correlationAllowed() || !columnChosen()) return std::nullopt;
    const ReportGrid& g = made_.shown.grid;
    CorrelationGraph graph;
    graph.title = g.cell(0, selectedColumn_) + " vs " + g.cell(0, 1);
    for (int r = 1; r < g.rowCount(); ++r) {
        // A row missing either reading is skipped, so the two lists stay the same length and pair
        // up.
        const double t = g.number(r, 1), v = g.number(r, selectedColumn_);
        if (t != t || v != v) continue; // a row without both readings
        graph.values.push_back(v);
        graph.lapTimes.push_back(t);
    }
    const LapTimeCorrelation c = correlateWithLapTime(graph.lapTimes, graph.values);
    graph.slope = c.slope;
    graph.intercept = c.intercept;
    return graph;
}

bool ReportScreen::correlationReport(const DateTime& now) {
    if (!correlationAllowed() || !columnChosen()) return false;
    char stamp[32];
    // Hour and minute, three spaces, then month/day/year, all zero-padded.
    std::snprintf(stamp, sizeof stamp, "%02d:%02d   %02d/%02d/%04d", now.hour, now.minute,
                  now.month, now.day, now.year);
    const std::string text =
        correlationReportText(made_.shown.grid, ws_.current.testFileName(), stamp);
    const std::string path = (ws_.programFolder / "Correlation.txt").string();
    // A failed write to Correlation.txt is reported, but the text is still shown, and the result
    // is whatever showDocument returns.
    if (const SaveResult saved = saveFileAtomically(path, text); !saved)
        ws_.dialogs.inform("The correlation report " + path + " could not be written:\n\n    " +
                           saved.errorText);
    return ws_.dialogs.showDocument("Correlation Results", text);
}

} // namespace kvl
