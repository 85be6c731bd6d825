#pragma once
// Printouts of pictures: a window's picture fitted to the page, and the main screen with its
// small graph and run table.

#include "reports/print_pages.hpp"

#include <string>
#include <vector>

namespace kvl {

// Landscape for a picture wider than tall, scaled to fit with its proportions at the top left;
// finishes the document.
bool printPicture(PrintDocument& document, const PrintPicture& picture);

struct MainScreenPrintout {
    PrintHeading heading;
    int printerFont = 0;
    const PrintPicture* graph = nullptr;
    // "RPM" or "Sec.", "E RPM", "MPH" and the other columns of the run table, then its rows.
    std::vector<std::string> columnTitles;
    std::vector<std::vector<std::string>> rows;
};

bool printMainScreen(PrintDocument& document, const MainScreenPrintout& screen);

} // namespace kvl
