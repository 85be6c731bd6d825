/*
 * Prints a plain text in the fixed-pitch font, page by page, with each page opened by a three-line
 * header and a blank line. The page slices come from the printout's own page starts. When it has
 * none, they come from counting the lines that fit between the top and bottom margins, less the
 * header. printTextDocument hands each slice to a PageWriter whose page callback redraws the
 * header with the current page number.
 */
#include "reports/print_text.hpp"

#include "reports/print_fonts.hpp"

#include <algorithm>

namespace kvl {
namespace {

std::string padded(std::string text, std::size_t width) {
    // Longer texts are returned whole, so an over-long field pushes the rest of its header line to
    // the right.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// A text without a page list is divided at the lines that fit below the header, so nothing runs
// off the paper.
std::vector<std::size_t> fittedPageStarts(const std::string& text, std::size_t linesPerPage) {
    std::vector<std::size_t> starts{0};
    std::size_t lines = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A newline that ends the text starts no page: with two lines a page, "a\nb\nc\n" gives
        // starts {0, 4}, not a third, empty page.
        if (text[at] != '\n' || at + 1 == text.size()) continue;
        if (++lines == linesPerPage) {
            starts.push_back(at + 1);
            lines = 0;
        }
    }
    return starts;
}

} // namespace

std::array<std::string, 3> textDocumentHeader(const TextDocumentPrintout& d, int page, int pages) {
    const PrintHeading& h = d.heading;
    constexpr std::size_t kTimeColumn = 62, kTitleWidth = 40;
    return {
        padded(kReportProgramTitle, kTimeColumn) + "Date: " + printedDate(h.printed),
        padded(padded(printedTestName(h.testName), 24 + 6) + h.headingLines[0], kTimeColumn) +
            "Time: " + printedTime(h.printed, true),
        padded(d.title, kTitleWidth) + "Page " + std::to_string(page) + " of " +
            std::to_string(pages),
    };
}

bool printTextDocument(PrintDocument& document, const TextDocumentPrintout& d) {
    const PrintFont font{chooseFixedFont(document.fontFamilies()), 10, false};
    document.setFont(font);
    constexpr double kTop = 0.04, kBottom = 0.95;
    constexpr int kHeaderLines = 4;
    std::vector<std::size_t> starts = d.pageStarts;
    if (starts.empty()) {
        // The usable height is 91% of the page. The four header lines are taken off, and each page
        // keeps at least one text line.
        const double lines = document.pageHeight() * (kBottom - kTop) / document.lineHeight();
        starts =
            fittedPageStarts(d.text, static_cast<std::size_t>(std::max(1.0, lines - kHeaderLines)));
    }
    // Without this, any text before the first given start would never be printed.
    if (starts.front() != 0) starts.insert(starts.begin(), 0);
    const int pages = static_cast<int>(starts.size());
    PageWriter writer(
        document,
        [&](PageWriter& p) {
            document.setFont(font);
            p.y = document.pageHeight() * kTop;
            for (const std::string& l : textDocumentHeader(d, p.page(), pages))
                p.line(document.pageWidth() * 0.06, l);
            // The blank line after the three header lines is the fourth of kHeaderLines, which the
            // page fitting above subtracts.
            p.y += document.lineHeight();
        },
        // The slices were measured when the text was prepared; they are never broken again.
        2.0);
    writer.begin();
    for (int k = 0; k < pages; ++k) {
        if (k > 0) writer.newPage();
        // Starts past the end of the text are clamped, so such a page prints empty rather than
        // reading out of range.
        const std::size_t from = std::min(starts[static_cast<std::size_t>(k)], d.text.size());
        const std::size_t to =
            k + 1 < pages ? std::min(starts[static_cast<std::size_t>(k) + 1], d.text.size())
                          : d.text.size();
        std::size_t at = from;
        while (at < to) {
            // find returns npos on a last line without a newline, and the min with `to` ends that
            // line at the slice end.
            std::size_t end = std::min(d.text.find('\n', at), to);
            std::string l = d.text.substr(at, end - at);
            // Carriage returns left by CRLF line ends are dropped.
            if (!l.empty() && l.back() == '\r') l.pop_back();
            writer.line(document.pageWidth() * 0.06, l);
            at = end + 1;
        }
    }
    return document.finish();
}

} // namespace kvl
