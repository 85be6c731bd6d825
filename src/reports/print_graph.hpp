#pragma once
// The graph printout: a header, the chart and the legend as pictures at their places on the
// page, then the graph comment and each overlay's summary and comment.

#include "graphs/graph_user_settings.hpp"
#include "reports/print_pages.hpp"

#include <string>
#include <vector>

namespace kvl {

struct OverlayNotes {
    std::string label;
    std::vector<std::string> summary; // the test summary's lines
    std::string comment;
};

struct GraphPrintout {
    PrintHeading heading;
    int printerFont = 0;
    const PrintPicture* chart = nullptr;
    const PrintPicture* legend = nullptr;
    bool keepProportions = true;
    PrintedGraphOptions options;
    std::vector<OverlayNotes> overlays;
};

// Applies the orientation preference, prints and finishes the document; false when the printer
// or the file failed.
bool printGraph(PrintDocument& document, const GraphPrintout& graph, PageOrientation orientation);

} // namespace kvl
