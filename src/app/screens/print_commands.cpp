/*
 * Starts each printout from a window. Every command asks for a printer through choose(), which
 * wraps it in a QtPrintDocument, and builds the printout's texts from the workspace, the
 * configuration and the clock's current time. A cancelled dialog leaves no document, and then
 * nothing is built or printed. Reports go through the options screen, whose print callback asks
 * for the printer only when the user prints.
 */
#include "app/screens/print_commands.hpp"

#include "app/program.hpp"
#include "app/report_printout.hpp"
#include "app/screens/small_graph_view.hpp"
#include "formats/spec_numbers.hpp"
#include "reports/graph_printout.hpp"
#include "reports/print_pictures.hpp"
#include "reports/screens/frmPrintReportOptions.hpp"
#include "reports/screens/qt_print_jobs.hpp"

#include <QGuiApplication>
#include <QScreen>

namespace kvl {
namespace {

// The print dialog's printer as a document; nothing when the user cancelled.
struct ChosenPrinter {
    // Declared before document, so it is destroyed after the document that is built over it.
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QtPrintDocument> document;
};

// The document is built on *printer, so both are returned together in one struct.
ChosenPrinter choose(Program& program, QWidget* over) {
    ChosenPrinter chosen;
    chosen.printer = choosePrinter(over, program.dialogs);
    if (chosen.printer) chosen.document = std::make_unique<QtPrintDocument>(*chosen.printer);
    return chosen;
}

} // namespace

void printGraphWindow(Program& program, QWidget* over, GraphScreen& screen,
                      const PainterChart& chart, bool patterns) {
    ChosenPrinter chosen = choose(program, over);
    // A cancelled dialog returns here before the graph texts are built.
    if (!chosen.document) return;
    GraphPrintout texts = graphPrintoutFor(program.workspace, screen.data(),
                                           program.config.graphView, program.clock.now());
    printGraphWindow(*chosen.document, screen, chart, std::move(texts),
                     program.config.print.orientation, patterns);
}

void setUpPage(Program& program, QWidget* over) {
    pageSetup(over, program.config.print);
}

void printReportWithOptions(Program& program, QWidget* over, const ShownReport& report,
                            bool printNow) {
    Workspace& ws = program.workspace;
    // Any nonzero value of the clutch/converter spec counts as a converter; the flag only shapes
    // the options screen.
    const bool converter =
        ws.current.specNumber(section::Vehicle, vehicle_spec::ClutchConverter) != 0;
    // The printer is chosen inside the callback, so the print dialog opens once per print the
    // options screen requests. The by-reference captures stay valid because the modal screen runs
    // to its end inside this function.
    auto print = [&program, &report, over](const PrintReportOptions& options) {
        ChosenPrinter chosen = choose(program, over);
        if (!chosen.document) return;
        ReportPrintout printout =
            reportPrintoutFor(program.workspace, report.grid, report.header, program.clock.now());
        printout.orientation = program.config.print.orientation;
        printReport(*chosen.document, program.dialogs, printout, options);
    };
    // Text reports skip the options screen and the print callback entirely.
    if (!report.text.empty()) {
        // A text report prints as the text the screen shows: the Performance Summary, or the
        // Comparison Report's summaries of several tests.
        printTextWindow(over, ws, report.multiple ? "Comparison Report" : "Performance Summary",
                        report.text, program.dialogs);
        return;
    }
    frmPrintReportOptions screen(PrintOptionsScreen(ws.appType, converter, program.config.print),
                                 program.config.print, print, over);
    // The print is requested before exec() starts the screen's own loop.
    if (printNow) screen.printNow();
    screen.exec();
}

void printMainScreen(Program& program, const SmallGraphView& smallGraph,
                     std::vector<std::string> titles, std::vector<std::vector<std::string>> rows) {
    ChosenPrinter chosen = choose(program, smallGraph.window());
    if (!chosen.document) return;
    // The picture keeps the widget's size but draws by rendering the chart into whatever area the
    // printout gives it, so the graph is printed as vectors rather than as a screenshot.
    const QtPicture picture(QSizeF(smallGraph.size()), "graph",
                            [&smallGraph](QPainter& painter, QRectF area) {
                                smallGraph.painterChart().render(painter, area.toRect());
                            });
    MainScreenPrintout printout;
    printout.heading =
        printHeadingFor(program.test(), program.workspace.preferences, program.clock.now());
    printout.printerFont = program.workspace.preferences[pref::PrinterFont];
    // A raw pointer to the local picture; it stays valid because printing finishes before this
    // function returns.
    printout.graph = &picture;
    printout.columnTitles = std::move(titles);
    printout.rows = std::move(rows);
    printMainScreen(*chosen.document, printout);
}

void printScreen(Program& program, QWidget* over) {
    // Without a widget the primary screen is used; with no screen at all nothing is printed.
    QScreen* screen = over != nullptr ? over->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // The screen is grabbed before the print dialog opens, so the dialog itself is not in the
    // picture.
    const QPixmap shot = screen->grabWindow(0);
    // Divides by the pixel ratio to get device-independent units: a 3840x2160 shot at ratio 2 is
    // laid out as 1920x1080.
    const QtPicture picture(QSizeF(shot.size()) / shot.devicePixelRatio(), "screen",
                            [shot](QPainter& painter, QRectF area) {
                                painter.drawPixmap(area, shot, QRectF(shot.rect()));
                            });
    ChosenPrinter chosen = choose(program, over);
    if (!chosen.document) return;
    printPicture(*chosen.document, picture);
}

} // namespace kvl
