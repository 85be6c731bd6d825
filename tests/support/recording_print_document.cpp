/*
 * Records the page reports draw instead of printing them. Each text, line and picture is stored
 * with the current page, and newPage only advances the page number. textWidth and lineHeight scale
 * with the current font's points.
 */
#include "support/recording_print_document.hpp"

namespace kvl::testing {

RecordingPrintDocument::RecordingPrintDocument(bool landscape, std::vector<std::string> families)
    : landscape_(landscape), families_(std::move(families)) {}

// The late flag is set on any call after drawing starts, even one that keeps the orientation.
// PrinterDefault keeps the constructed orientation.
void RecordingPrintDocument::setOrientation(PageOrientation orientation) {
    if (drawn()) orientationTooLate = true;
    if (orientation != PageOrientation::PrinterDefault)
        landscape_ = orientation == PageOrientation::Landscape;
}

// Five characters at 10 points measure 350 units.
double RecordingPrintDocument::textWidth(const std::string& text) const {
    return static_cast<double>(text.size()) * font_.points * 7;
}

void RecordingPrintDocument::text(double x, double y, const std::string& text) {
    texts.push_back({page_, x, y, text, font_});
}

void RecordingPrintDocument::line(double x1, double y1, double x2, double y2) {
    lines.push_back({page_, x1, y1, x2, y2});
}

void RecordingPrintDocument::picture(const PrintPicture& picture, PrintRect area,
                                     bool keepProportions) {
    pictures.push_back({page_, picture.label(), area, keepProportions});
}

bool RecordingPrintDocument::finish() {
    finished = true;
    return !failOnFinish;
}

// Page 0 matches every text, because real pages start at 1.
std::vector<std::string> RecordingPrintDocument::textsOf(int page) const {
    std::vector<std::string> found;
    for (const Text& t : texts)
        if (page == 0 || t.page == page) found.push_back(t.text);
    return found;
}

// The empty result has page 0, which a test can check for.
RecordingPrintDocument::Text RecordingPrintDocument::find(const std::string& part) const {
    for (const Text& t : texts)
        if (t.text.find(part) != std::string::npos) return t;
    return {0, 0, 0, {}, {}};
}

} // namespace kvl::testing
