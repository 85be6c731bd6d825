/*
 * Starts printouts from the windows. It gets a QPrinter from the print dialog, the page-setup
 * dialog or the system default, wraps it or a PDF file in a QtPrintDocument, and passes that to
 * the shared routines for pictures, text, graphs and reports. The graph's chart and legend
 * pictures draw from the live screen and chart by reference, so both must outlive the printGraph
 * call. The screen is switched to print drawing around that call and back afterwards.
 */
#include "reports/screens/qt_print_jobs.hpp"

#include "graphs/graph_screen.hpp"
#include "graphs/screens/graph_picture.hpp"
#include "graphs/screens/picture_files.hpp"
#include "library/workspace.hpp"
#include "platform/clock.hpp"
#include "reports/graph_printout.hpp"
#include "reports/print_pictures.hpp"
#include "reports/print_text.hpp"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

namespace kvl {

std::string pdfNotWrittenMessage(const std::string& path) {
    return "The PDF file " + path + " could not be written.";
}

void pageSetup(QWidget* parent, PrintSettings& settings) {
    // This printer only carries the remembered orientation into the dialog; nothing else is read
    // back.
    QPrinter printer;
    if (settings.orientation != PageOrientation::PrinterDefault)
        printer.setPageOrientation(settings.orientation == PageOrientation::Landscape
                                       ? QPageLayout::Landscape
                                       : QPageLayout::Portrait);
    QPageSetupDialog dialog(&printer, parent);
    // Cancel leaves settings untouched.
    if (dialog.exec() != QDialog::Accepted) return;
    // After OK the setting is Landscape or Portrait, never PrinterDefault.
    settings.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape
                               ? PageOrientation::Landscape
                               : PageOrientation::Portrait;
}

std::unique_ptr<QPrinter> choosePrinter(QWidget* parent, UserDialogs& dialogs) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // With no printers, the output is set to PDF before the dialog opens, so the dialog offers a
    // file.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        dialogs.inform(kNoPrinterMessage, "Print", Icon::Information);
        printer->setOutputFormat(QPrinter::PdfFormat);
    }
    QPrintDialog dialog(printer.get(), parent);
    // Cancel destroys the printer and returns null.
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return printer;
}

std::unique_ptr<QPrinter> defaultPrinter(UserDialogs& dialogs) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        dialogs.inform(kNoPrinterMessage, "Print", Icon::Information);
        return nullptr;
    }
    return std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
}

std::string printedOnMessage(const std::string& printer) {
    return "Printed on " + printer + ".";
}

bool printWindow(QWidget& window, bool clientAreaOnly, UserDialogs& dialogs) {
    const QtPicture picture = windowPicture(window, clientAreaOnly);
    // Without a printer the print dialog still saves the picture as PDF.
    const bool straight = !QPrinterInfo::availablePrinters().isEmpty();
    std::unique_ptr<QPrinter> printer =
        straight ? defaultPrinter(dialogs) : choosePrinter(&window, dialogs);
    if (!printer) return false;
    // document is declared after printer, so it is destroyed first and never outlives the device
    // it draws on.
    QtPrintDocument document(*printer);
    if (!printPicture(document, picture)) return false;
    if (straight) dialogs.inform(printedOnMessage(document.printerName()), "Print");
    return true;
}

bool printTextWindow(QWidget* over, const Workspace& ws, const std::string& title,
                     const std::string& text, UserDialogs& dialogs) {
    std::unique_ptr<QPrinter> printer = choosePrinter(over, dialogs);
    if (!printer) return false;
    QtPrintDocument document(*printer);
    TextDocumentPrintout printout;
    // The heading comes from the current test and preferences, stamped with the current time.
    printout.heading = printHeadingFor(ws.current, ws.preferences, makeSystemClock()->now());
    printout.printerFont = ws.preferences[pref::PrinterFont];
    printout.title = title;
    printout.text = text;
    return printTextDocument(document, printout);
}

std::unique_ptr<QtPrintDocument> openPdf(const std::string& path, UserDialogs& dialogs) {
    ensurePaintingApplication();
    std::unique_ptr<QtPrintDocument> document = QtPrintDocument::pdfFile(path);
    // A failed open is reported here, so callers only check for null.
    if (!document) dialogs.inform(pdfNotWrittenMessage(path), "Print", Icon::Warning);
    return document;
}

QtPicture chartPicture(const GraphScreen& screen, const PainterChart& chart) {
    // 800x600 is the natural size used when proportions are kept; screen and chart are held by
    // reference.
    return QtPicture(QSizeF(800, 600), "chart", [&screen, &chart](QPainter& painter, QRectF area) {
        const QRect target = area.toAlignedRect();
        chart.render(painter, target);
        drawChartMarks(screen, chart, painter, target, true);
    });
}

QtPicture legendPicture(const GraphScreen& screen, bool patterns) {
    // The legend's natural size is a narrow 190x600 strip.
    return QtPicture(QSizeF(190, 600), "legend",
                     [&screen, patterns](QPainter& painter, QRectF area) {
                         LegendStyle style;
                         style.printing = true;
                         style.patterns = patterns;
                         renderLegend(screen, painter, area.toAlignedRect(), style);
                     });
}

bool printGraphWindow(PrintDocument& document, GraphScreen& screen, const PainterChart& chart,
                      GraphPrintout texts, PageOrientation orientation, bool patterns) {
    // Patterns select the black-and-white target; otherwise colour.
    screen.beginPrinting(patterns ? DrawTarget::BlackAndWhitePrint : DrawTarget::ColourPrint);
    const QtPicture chartDrawing = chartPicture(screen, chart);
    const QtPicture legendDrawing = legendPicture(screen, patterns);
    // texts points at these locals, valid only until this function returns.
    texts.chart = &chartDrawing;
    texts.legend = &legendDrawing;
    // Both pictures are stretched to the areas printGraph gives them.
    texts.keepProportions = false;
    const bool printed = printGraph(document, texts, orientation);
    // The screen returns to screen drawing whether or not printing succeeded.
    screen.endPrinting();
    return printed;
}

bool exportGraphPrintout(Workspace& ws, GraphSettings& settings, GraphViewSettings& view,
                         const std::string& path, GraphData& drawn) {
    OffscreenGraph graph(ws, settings, view);
    // drawn is filled even when the graph was not drawn.
    drawn = graph.screen().data();
    if (!graph.drawn()) return false;
    // Unlike openPdf, this path tells the user nothing when the file cannot be created.
    std::unique_ptr<QtPrintDocument> document = QtPrintDocument::pdfFile(path);
    if (!document) return false;
    GraphPrintout texts = graphPrintoutFor(ws, drawn, view, makeSystemClock()->now());
    // The export is always landscape and in colour, since patterns keeps its default.
    return printGraphWindow(*document, graph.screen(), graph.chart(), std::move(texts),
                            PageOrientation::Landscape);
}

bool printReportToPdf(const std::string& path, const ReportPrintout& report,
                      const PrintReportOptions& options, UserDialogs& dialogs) {
    std::unique_ptr<QtPrintDocument> document = openPdf(path, dialogs);
    if (!document) return false;
    return printReport(*document, dialogs, report, options);
}

} // namespace kvl
