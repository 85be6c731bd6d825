/*
 * Two picture printouts. printPicture turns the page to suit the picture's shape and scales the
 * picture to fit. printMainScreen draws a header on each page through PageWriter, then the graph
 * across 40 % of the first page, then the run table in the fixed-pitch font. Table rows call
 * makeRoom, so a long table continues on new pages under the header.
 */
#include "reports/print_pictures.hpp"

#include "reports/print_fonts.hpp"

#include <algorithm>

namespace kvl {

bool printPicture(PrintDocument& document, const PrintPicture& picture) {
    const double pw = picture.naturalWidth(), ph = picture.naturalHeight();
    // A square picture, or one with no size, is printed portrait.
    document.setOrientation(pw > ph ? PageOrientation::Landscape : PageOrientation::Portrait);
    const double w = document.pageWidth(), h = document.pageHeight();
    // Uses the smaller of the two ratios. For example, a 500×200 picture on a 1000×800 page gives
    // min(2, 4) = 2, drawn 1000×400. A zero dimension gives a scale of 0.
    const double scale = pw > 0 && ph > 0 ? std::min(w / pw, h / ph) : 0;
    document.picture(picture, {0, 0, pw * scale, ph * scale}, true);
    return document.finish();
}

bool printMainScreen(PrintDocument& document, const MainScreenPrintout& screen) {
    const double w = document.pageWidth(), h = document.pageHeight();
    const std::vector<std::string> families = document.fontFamilies();
    const PrintFont body{chooseTextFont(families, screen.printerFont), 10, false};
    const PrintFont fixed{chooseFixedFont(families), 10, false};
    const double left = w * 0.06;
    // At least one column, so the width division below never divides by zero.
    const std::size_t columns = std::max<std::size_t>(screen.columnTitles.size(), 1);
    // 87 % of the width is split equally among the columns.
    const double columnWidth = w * 0.87 / static_cast<double>(columns);
    PageWriter pages(
        document,
        [&](PageWriter& p) {
            const PrintHeading& hd = screen.heading;
            // A bold 12-point program title, then the body font for the other header texts. The
            // header ends half a line below a rule.
            document.setFont({body.family, 12, true});
            p.y = h * 0.04;
            document.text(left, p.y, kReportProgramTitle);
            document.text(w * 0.72, p.y, "Page: " + std::to_string(p.page()));
            p.y += document.lineHeight();
            document.setFont(body);
            document.text(left, p.y, printedTestName(hd.testName));
            document.text(w * 0.35, p.y, hd.headingLines[0]);
            document.text(w * 0.72, p.y,
                          printedDate(hd.printed) + " " + printedTime(hd.printed, false));
            p.y += document.lineHeight() * 1.5;
            document.line(left, p.y, w * 0.93, p.y);
            p.y += document.lineHeight() / 2;
        },
        0.92);
    pages.begin();
    // The graph appears only on the first page; the table starts one line below it.
    if (screen.graph != nullptr) {
        const double height = h * 0.40;
        document.picture(*screen.graph, {left, pages.y, w * 0.87, height}, true);
        pages.y += height + document.lineHeight();
    }
    // Stays in force across page breaks, because newPage puts the font back after the header
    // changes it.
    document.setFont(fixed);
    auto row = [&](const std::vector<std::string>& texts) {
        // A row that starts a new page comes right after the header; the column titles are not
        // repeated.
        pages.makeRoom(document.lineHeight());
        // Cells beyond the column count are not printed.
        for (std::size_t c = 0; c < texts.size() && c < columns; ++c)
            document.text(left + columnWidth * static_cast<double>(c), pages.y, texts[c]);
        pages.y += document.lineHeight();
    };
    row(screen.columnTitles);
    for (const std::vector<std::string>& r : screen.rows)
        row(r);
    return document.finish();
}

} // namespace kvl
