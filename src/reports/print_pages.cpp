/*
 * Shared parts of the printouts. One function builds the heading texts from a test and the
 * preferences, and others format the date and time. wrapText splits text into lines. PageWriter
 * keeps the vertical position y and the page number, and calls the header callback from begin and
 * from each newPage. line and wrapped check for room before drawing, so text that reaches the
 * bottom continues on a new page under a fresh header.
 */
#include "reports/print_pages.hpp"

#include "base/text.hpp"
#include "formats/preferences.hpp"
#include "formats/spec_numbers.hpp"
#include "formats/test_record.hpp"

#include <cstdio>

namespace kvl {
namespace {

// Text beyond twenty wrapped lines is dropped.
inline constexpr std::size_t kWrappedLines = 20;
inline constexpr std::size_t kTestNameLength = 23;
// Customer names shorter than this are upper-cased; longer names stay as typed.
inline constexpr std::size_t kUpperCasedCustomer = 20;

std::string twoDigits(int n) {
    char text[8];
    // Keeps the last two digits, so a year of 2024 prints as "24".
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

// The cast keeps bytes of 128 and up from counting as control characters; tab and line feed do
// count.
bool control(char c) {
    return static_cast<unsigned char>(c) < 32;
}

} // namespace

PrintHeading printHeadingFor(const TestRecord& test, const Preferences& preferences,
                             DateTime printed) {
    PrintHeading h;
    h.testName = test.testFileName();
    h.customerLabel = preferences.customerWord;
    h.customerName = trim(test.specValue(section::Engine, engine_spec::Customer));
    if (h.customerName.size() < kUpperCasedCustomer) h.customerName = toUpper(h.customerName);
    h.headingLines = preferences.headingLines;
    h.printed = printed;
    return h;
}

std::string printedDate(const DateTime& when) {
    return twoDigits(when.month) + "-" + twoDigits(when.day) + "-" + twoDigits(when.year);
}

std::string printedTime(const DateTime& when, bool seconds) {
    // Hour 0 gives "12 am", 12 gives "12 pm" and 13 gives "1 pm".
    const int hour = when.hour % 12 == 0 ? 12 : when.hour % 12;
    return std::to_string(hour) + ":" + twoDigits(when.minute) +
           (seconds ? ":" + twoDigits(when.second) : std::string()) +
           (when.hour < 12 ? " am" : " pm");
}

std::string printedTestName(const std::string& name) {
    return "Test: " + name.substr(0, kTestNameLength);
}

std::vector<std::string> wrapText(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    // A width of 0 is raised to 1 so each pass moves forward.
    width = std::max<std::size_t>(width, 1);
    std::size_t at = 0;
    while (at < text.size() && lines.size() < kWrappedLines) {
        // A line feed is not skipped, so an empty line between two breaks stays as an empty entry.
        while (at < text.size() && control(text[at]) && text[at] != '\n')
            ++at;
        // With no further break, find gives npos, and min turns it into the text's end. next then
        // lies past the end and stops the loop.
        const std::size_t lineEnd = std::min(text.find('\n', at), text.size());
        std::size_t end = lineEnd;
        std::size_t next = lineEnd + 1;
        // For a long line, rfind searches back from position at + width. For example, "ab cd" at
        // width 3 finds the blank at 2, giving "ab" and then "cd". A blank at or before `at` does
        // not count, so the line is cut hard at `width` and continues right there.
        if (lineEnd - at > width) {
            const std::size_t blank = text.rfind(' ', at + width);
            end = blank != std::string::npos && blank > at ? blank : at + width;
            next = blank != std::string::npos && blank > at ? blank + 1 : end;
        }
        std::string piece = text.substr(at, end - at);
        // Trailing control characters such as a carriage return are dropped.
        while (!piece.empty() && control(piece.back()))
            piece.pop_back();
        lines.push_back(std::move(piece));
        at = next;
    }
    return lines;
}

PageWriter::PageWriter(PrintDocument& document, std::function<void(PageWriter&)> header,
                       double bottomShare)
    : document_(document), header_(std::move(header)), bottomShare_(bottomShare) {}

// y is reset to 0; the header callback has to set it below the header itself.
void PageWriter::begin() {
    page_ = 1;
    y = 0;
    header_(*this);
}

void PageWriter::newPage() {
    document_.newPage();
    ++page_;
    y = 0;
    // The header may change the font, so the caller's font is put back for the text that follows.
    const PrintFont kept = document_.font();
    header_(*this);
    document_.setFont(kept);
}

bool PageWriter::makeRoom(double needed) {
    // Returns true when a new page was started. A line ending exactly at the bottom still fits.
    if (y + needed <= bottom()) return false;
    newPage();
    return true;
}

void PageWriter::line(double x, const std::string& text) {
    makeRoom(document_.lineHeight());
    document_.text(x, y, text);
    y += document_.lineHeight();
}

void PageWriter::wrapped(double x, double printWidth, const std::string& text) {
    // The average width of one character. When it measures 0, printWidth itself is taken as the
    // character count.
    const double perCharacter = document_.textWidth("Xx") / 2;
    const auto width =
        static_cast<std::size_t>(perCharacter > 0 ? printWidth / perCharacter : printWidth);
    for (const std::string& l : wrapText(text, width))
        line(x, l);
}

} // namespace kvl
