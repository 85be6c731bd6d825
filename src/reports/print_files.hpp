#pragma once
// Printouts written to PDF files without a display, for the command line and scripts. Defined
// with the Qt printing (reports/screens), so only a build with the windows has them.

#include "graphs/graph_overlays.hpp"
#include "platform/user_dialogs.hpp"
#include "reports/print_report.hpp"

#include <string>

namespace kvl {

struct GraphSettings;
struct GraphViewSettings;
struct Workspace;

std::string pdfNotWrittenMessage(const std::string& path);

// `kvl graph --pdf`: the graph built as the window does, printed into a PDF file with its header
// and comments. False when nothing could be drawn, a test could not be graphed or the file could
// not be written; `drawn` receives what was graphed.
bool exportGraphPrintout(Workspace& ws, GraphSettings& settings, GraphViewSettings& view,
                         const std::string& path, GraphData& drawn);

// `kvl report --pdf`: the report printout into a PDF file; false after telling `dialogs` why
// nothing was written (or when the user abandoned it).
bool printReportToPdf(const std::string& path, const ReportPrintout& report,
                      const PrintReportOptions& options, UserDialogs& dialogs);

} // namespace kvl
