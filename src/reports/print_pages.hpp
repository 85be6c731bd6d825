#pragma once
// What the printouts share: the header texts, the wrapped text and a writer that moves down the
// page and starts a new page with its header when the page fills.

#include "platform/clock.hpp"
#include "reports/print_document.hpp"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace kvl {

struct Preferences;
struct TestRecord;

inline constexpr const char* kProgramTitle = "Korvalog Analyzer v3.2";
inline constexpr const char* kReportProgramTitle = "Korvalog Data Analyzer v3.2";

// The texts at the top of a printout.
struct PrintHeading {
    std::string testName;
    std::string customerLabel = "Customer";
    std::string customerName;
    std::array<std::string, 2> headingLines;
    DateTime printed;
};

PrintHeading printHeadingFor(const TestRecord& test, const Preferences& preferences,
                             DateTime printed);

std::string printedDate(const DateTime& when);               // "mm-dd-yy"
std::string printedTime(const DateTime& when, bool seconds); // "h:mm am" or "h:mm:ss pm"
// "Test: " + the name cut to 23 characters.
std::string printedTestName(const std::string& name);

// Lines of at most `width` characters: each ends at a line break of the text or at the last
// blank before the limit; control characters at a line start are dropped; at most 20 lines.
std::vector<std::string> wrapText(const std::string& text, std::size_t width);

// Moves down the pages of a document; `header` draws a page's header from the top and leaves
// `y` below it.
class PageWriter {
  public:
    PageWriter(PrintDocument& document, std::function<void(PageWriter&)> header,
               double bottomShare);

    PrintDocument& document() { return document_; }
    double width() const { return document_.pageWidth(); }
    double height() const { return document_.pageHeight(); }
    int page() const { return page_; }

    // The first page's header; nothing is drawn before.
    void begin();
    // A new page (with its header) when `needed` no longer fits above the bottom.
    bool makeRoom(double needed);
    void newPage();
    bool pastBottom() const { return y > bottom(); }
    double bottom() const { return height() * bottomShare_; }

    // One line at `x` at the current position, then down a line.
    void line(double x, const std::string& text);
    // The text wrapped to `printWidth`, measured by the average width of "Xx".
    void wrapped(double x, double printWidth, const std::string& text);

    double y = 0;

  private:
    PrintDocument& document_;
    std::function<void(PageWriter&)> header_;
    double bottomShare_;
    int page_ = 0;
};

} // namespace kvl
