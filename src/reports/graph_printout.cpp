/*
 * Builds the texts of a graph printout: the current test's heading, printer font and printed
 * options. Then, for each overlay, it adds a label, a comment and, when that option is printed, a
 * test summary. Summary lines come from the report header blocks of the overlay's test and run,
 * split into lines.
 */
#include "reports/graph_printout.hpp"

#include "base/text.hpp"
#include "graphs/graph_overlays.hpp"
#include "graphs/graph_screen.hpp"
#include "library/workspace.hpp"
#include "reports/report_header.hpp"

namespace kvl {
namespace {

std::vector<std::string> summaryLines(const Workspace& test, const std::string& run) {
    // A run text that is not a number gives run 0.
    const int runNumber = isNumberText(trim(run)) ? static_cast<int>(numberAtStart(run)) : 0;
    const ReportHeaderBlocks blocks =
        reportHeaderBlocks(reportHeaderFacts(test, runNumber, SingleTestReport{}, false));
    std::vector<std::string> lines;
    for (const std::string& block : blocks) {
        std::size_t at = 0;
        // Each block is split at newlines, with empty lines dropped. When no newline remains, find
        // gives npos, min turns it into the block size, and at then passes the size, ending the
        // loop. "A\n\nB" gives "A" and "B".
        while (at <= block.size()) {
            const std::size_t end = std::min(block.find('\n', at), block.size());
            if (end > at) lines.push_back(block.substr(at, end - at));
            at = end + 1;
        }
    }
    return lines;
}

} // namespace

GraphPrintout graphPrintoutFor(const Workspace& ws, const GraphData& data,
                               const GraphViewSettings& view, DateTime printed) {
    GraphPrintout texts;
    texts.heading = printHeadingFor(ws.current, ws.preferences, printed);
    texts.printerFont = ws.preferences[pref::PrinterFont];
    texts.options = view.printed;
    for (std::size_t k = 0; k < data.overlays.size(); ++k) {
        const GraphOverlay& overlay = data.overlays[k];
        OverlayNotes notes;
        notes.label = overlay.label;
        // The first overlay takes the current test's comments. Overlay k takes printed
        // overlayComments[k − 1] when there is one, and otherwise gets no comment.
        if (k == 0) {
            notes.comment = ws.current.texts.testComments;
        } else if (k - 1 < view.printed.overlayComments.size()) {
            notes.comment = view.printed.overlayComments[k - 1];
        }
        if (view.printed.testSummaries) {
            // An overlay with no path, or with the current test's path, uses the workspace as is.
            // Another test is read into a copy so ws is untouched, and a failed read leaves the
            // summary empty.
            if (overlay.path.empty() || overlay.path == ws.current.testPath) {
                notes.summary = summaryLines(ws, overlay.run);
            } else {
                // Another test's summary comes from its own entries, read as the graph read it.
                Workspace other = ws;
                if (readOverlayTest(other, overlay.path))
                    notes.summary = summaryLines(other, overlay.run);
            }
        }
        texts.overlays.push_back(std::move(notes));
    }
    return texts;
}

} // namespace kvl
