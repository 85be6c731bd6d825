#pragma once
// The report printout: a page header on every page, the chosen comments, the report's header
// blocks, the report table in the fixed-pitch font and the chosen sections of the test's specs.

#include "formats/test_record.hpp"
#include "platform/user_dialogs.hpp"
#include "reports/print_pages.hpp"
#include "reports/report_grid.hpp"

#include <map>
#include <string>
#include <vector>

namespace kvl {

// A section of the test's specs as "label: value" lines under a heading.
struct PrintSection {
    std::string heading;
    std::vector<std::string> lines;
};

struct ReportPrintout {
    PrintHeading heading;
    int printerFont = 0; // the printer-font preference
    // The orientation preference, applied before anything is measured.
    PageOrientation orientation = PageOrientation::PrinterDefault;
    bool dynoType = false;
    ReportGrid grid;
    ReportHeaderBlocks blocks;
    bool comparingTwoHeads = false;
    std::string testComment;
    // By the switch that prints them: EngineSpecsOrLogBook (the engine specs, dyno type), the
    // log book categories 8-16, DynoOrVehicleSpecs and Conditions.
    std::map<int, PrintSection> sections;
    // The logger's channels, rows 1 to `loggerChannels`.
    ChannelTable channels{};
    int loggerChannels = 0;
};

// The printed width of each column of `grid` as a share of the page width.
std::vector<double> reportColumnShares(const ReportGrid& grid);

// A column title too wide for its column in two parts, broken at the last blank, "-", "_" or "("
// that lets the first part fit (else three characters before the fitting length); `fits` tells
// whether a text fits. The second part is blank when the title fits whole.
std::pair<std::string, std::string> breakTitle(const std::string& title,
                                               const std::function<bool(const std::string&)>& fits);

// Asks the orientation question (wide pages) and for the report comment when chosen, then prints
// and finishes the document. False when the user abandoned or the printer failed; an abandoned
// document is dropped whole.
bool printReport(PrintDocument& document, UserDialogs& dialogs, const ReportPrintout& report,
                 const PrintReportOptions& options);

} // namespace kvl
