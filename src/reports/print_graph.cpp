/*
 * Prints one graph printout: it applies the orientation choice, then measures the page and picks
 * the body font from the printer's families. A PageWriter redraws a three-row header at the top of
 * every page. The chart and legend pictures go below the header, then the graph comment and each
 * overlay's notes are wrapped underneath. PageWriter moves to a new page once a line would pass 95
 * % of the height. On a portrait page both pictures are shortened by 40 % of the height so the
 * text fits on the first page.
 */
#include "reports/print_graph.hpp"

#include "base/text.hpp"
#include "reports/print_fonts.hpp"

#include <array>

namespace kvl {
namespace {

// kTop is a share of the page height; the other four are shares of the width. Three are column
// starts, and kTextEnd is the right edge of wrapped text.
constexpr double kTop = 0.04, kLeft = 0.06, kMiddle = 0.35, kRight = 0.72, kTextEnd = 0.93;
// Handed to PageWriter as its bottom share: a line that would end below 95 % of the height starts
// a new page.
constexpr double kBottom = 0.95;
// The pictures' top and their bottoms on a landscape page; a portrait page leaves 40 % of its
// height below them for the comments.
constexpr double kPictureTop = 0.115, kChartEnd = 0.935, kLegendEnd = 0.92;

// Called only when at least one of the two switches is on, so "Comments" stands for the comments
// switch alone. With both on, the heading reads "Test Summary and Comments for:   " plus the
// label.
std::string notesHeading(const PrintedGraphOptions& o, const std::string& label) {
    const std::string kind = o.testSummaries && o.testComments ? "Summary and Comments"
                             : o.testSummaries                 ? "Summary"
                                                               : "Comments";
    return "Test " + kind + " for:   " + label;
}

} // namespace

bool printGraph(PrintDocument& document, const GraphPrintout& graph, PageOrientation orientation) {
    // PrinterDefault leaves the document's orientation as it is. The page is measured only
    // afterwards so w and h match the orientation in use.
    if (orientation != PageOrientation::PrinterDefault) document.setOrientation(orientation);
    const double w = document.pageWidth(), h = document.pageHeight();
    // A square page counts as portrait.
    const bool portrait = h >= w;
    const PrintFont body{chooseTextFont(document.fontFamilies(), graph.printerFont), 10, false};
    const PrintHeading& hd = graph.heading;
    PageWriter pages(
        document,
        [&](PageWriter& p) {
            // Built inside the header so every page shows its own number and the heading texts on
            // three rows at the three column starts.
            const std::array<std::array<std::string, 3>, 3> rows{{
                {kProgramTitle, hd.headingLines[0], "Test File: " + hd.testName},
                {"", hd.headingLines[1], hd.customerLabel + ": " + hd.customerName},
                {"Page: " + std::to_string(p.page()), "Date: " + printedDate(hd.printed),
                 "Time: " + printedTime(hd.printed, false)},
            }};
            document.setFont(body);
            p.y = h * kTop;
            for (const auto& row : rows) {
                document.text(w * kLeft, p.y, row[0]);
                document.text(w * kMiddle, p.y, row[1]);
                document.text(w * kRight, p.y, row[2]);
                p.y += document.lineHeight();
            }
        },
        kBottom);
    pages.begin();
    // For example, the landscape chart is 0.82 of the height tall (0.935 − 0.115), and the
    // portrait chart 0.42.
    const double portraitCut = portrait ? 0.40 : 0;
    if (graph.chart != nullptr)
        document.picture(
            *graph.chart,
            {w * 0.03, h * kPictureTop, w * 0.80, h * (kChartEnd - kPictureTop - portraitCut)},
            graph.keepProportions);
    if (graph.legend != nullptr)
        document.picture(
            *graph.legend,
            {w * 0.79, h * kPictureTop, w * 0.19, h * (kLegendEnd - kPictureTop - portraitCut)},
            graph.keepProportions);
    // Text starts where the chart ends, whether or not a chart was drawn.
    pages.y = h * (kChartEnd - portraitCut);
    const double textWidth = w * (kTextEnd - kLeft);
    const PrintedGraphOptions& o = graph.options;
    // A comment of blanks alone is not printed, nor is the gap before it.
    if (o.graphComment && !trim(o.graphCommentText).empty()) {
        pages.y += document.lineHeight();
        pages.wrapped(w * kLeft, textWidth, o.graphCommentText);
    }
    if (o.testSummaries || o.testComments) {
        for (const OverlayNotes& overlay : graph.overlays) {
            // Half a line of space separates one overlay's notes from the one before.
            pages.y += document.lineHeight() / 2;
            pages.line(w * kLeft, notesHeading(o, overlay.label));
            if (o.testSummaries)
                for (const std::string& l : overlay.summary)
                    pages.wrapped(w * kLeft, textWidth, l);
            if (o.testComments) pages.wrapped(w * kLeft, textWidth, overlay.comment);
        }
    }
    // The result is the document's own finish result.
    return document.finish();
}

} // namespace kvl
