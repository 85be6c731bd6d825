#pragma once
// The printouts as the windows start them: the print dialog (which also saves as PDF), the
// default printer, the page setup and the graph's pictures.

#include "platform/user_dialogs.hpp"
#include "reports/print_files.hpp"
#include "reports/print_graph.hpp"
#include "reports/screens/qt_print_document.hpp"

#include <QPrinter>

#include <memory>
#include <string>

class QWidget;

namespace kvl {

class GraphScreen;
struct Workspace;
class PainterChart;

inline constexpr const char* kNoPrinterMessage =
    "No printer is installed on this computer. The printout can still be saved as a PDF file: "
    "choose \"Print to File (PDF)\" in the print dialog.";

// "Windows Print Options": the page setup starting with the remembered orientation; OK keeps the
// orientation chosen.
void pageSetup(QWidget* parent, PrintSettings& settings);

// The print dialog; nothing when cancelled. Without an installed printer the user is told and
// the dialog offers the PDF file.
std::unique_ptr<QPrinter> choosePrinter(QWidget* parent, UserDialogs& dialogs);

// The system's default printer for the commands that print straight away; nothing, after
// telling the user, when no printer is installed.
std::unique_ptr<QPrinter> defaultPrinter(UserDialogs& dialogs);
// What such a command says once it has printed.
std::string printedOnMessage(const std::string& printer);

// A window's picture fitted to a page of the default printer (the windows' "Print" commands);
// without a printer, through the print dialog, which saves it as PDF.
bool printWindow(QWidget& window, bool clientAreaOnly, UserDialogs& dialogs);

// A document window's text (the "Analysis Report" texts, correlation results) through the print
// dialog, with the test's header on each page.
bool printTextWindow(QWidget* over, const Workspace& ws, const std::string& title,
                     const std::string& text, UserDialogs& dialogs);

// A PDF document, or nothing after telling the user the file cannot be written.
std::unique_ptr<QtPrintDocument> openPdf(const std::string& path, UserDialogs& dialogs);

// The chart (with its title and cursors) and the legend as vector drawings for the printout.
QtPicture chartPicture(const GraphScreen& screen, const PainterChart& chart);
QtPicture legendPicture(const GraphScreen& screen, bool patterns);

// The graph printout of the window's graph into a document, drawn for white paper and then for
// the screen again; `patterns` for black-and-white paper, where curves and legend show line
// patterns.
bool printGraphWindow(PrintDocument& document, GraphScreen& screen, const PainterChart& chart,
                      GraphPrintout texts, PageOrientation orientation, bool patterns = false);

} // namespace kvl
