/*
 * printReport asks about a landscape page, takes an optional comment, then runs ReportPrinter.
 * ReportPrinter prints its parts in a fixed order: test comment, summary blocks, the grid table,
 * spec sections, channel table and conditions. PageWriter calls pageHeader at the top of every
 * page. pageHeader reads continuing_ and inTable_, so a section split across pages repeats its
 * heading with ", cont.", and a split table repeats its column titles. The table's column widths
 * come from reportColumnShares, and titles too wide for a column are split into two lines by
 * breakTitle.
 */
#include "reports/print_report.hpp"

#include "base/text.hpp"
#include "reports/print_fonts.hpp"

#include <algorithm>

namespace kvl {
namespace {

constexpr double kHeaderPoints = 12;
constexpr double kTop = 0.04, kMiddleColumn = 0.35, kRightColumn = 0.72, kRuleEnd = 0.93;
constexpr double kBottom = 0.92;
// The widest share of the page width that first-column text of the table may take.
constexpr double kFirstColumnText = 0.15;

const char* const kOrientationQuestion =
    "This version provides best printed test results when Page Orientation is in 'Portrait' "
    "mode.  Select 'Windows Printer Setup' in the 'Print' menu to change to Portrait "
    "Orientation.\n\nStop printing now?";
const char* const kCommentPrompt =
    "Enter a comment which will be printed at the top of each page of the report.\n\nClick on "
    "Cancel to abort printing.  Just click on OK or press <Enter> to print no comment.";

// Strips only blanks and tabs, and only at the right end.
std::string rightTrimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

// NotOffered and any value outside the enumeration give an empty name.
std::string channelKindName(int kind) {
    switch (static_cast<ChannelKind>(kind)) {
    case ChannelKind::EngineRpm:
        return "Engine RPM";
    case ChannelKind::Frequency:
        return "Frequency";
    case ChannelKind::Analog:
        return "Analog";
    case ChannelKind::Switch:
        return "Switch";
    case ChannelKind::LapTimer:
        return "Timer";
    case ChannelKind::NotOffered:
        break;
    }
    return {};
}

// The printout's state while it runs down the pages.
class ReportPrinter {
  public:
    ReportPrinter(PrintDocument& document, const ReportPrintout& report,
                  const PrintReportOptions& options, std::string comment)
        : doc_(document), report_(report), options_(options), comment_(std::move(comment)),
          pages_(
              document, [this](PageWriter& p) { pageHeader(p); }, kBottom) {
        const std::vector<std::string> families = doc_.fontFamilies();
        body_ = {chooseTextFont(families, report.printerFont),
                 options[print_switch::LargerFonts] ? 11.0 : 10.0, false};
        fixed_ = {chooseFixedFont(families), body_.points, false};
        // The Conditions switch narrows the left margin from 6 % to 3 % of the width.
        margin_ = options[print_switch::Conditions] ? 0.03 : 0.06;
    }

    void print() {
        doc_.setFont(body_);
        pages_.begin();
        // A test comment of blanks alone gets no section.
        if (options_[print_switch::TestComments] && !trim(report_.testComment).empty()) {
            startSection("Test Comments:");
            pages_.wrapped(left(), width(kRuleEnd) - left(), report_.testComment);
            endSection();
        }
        if (options_[print_switch::TestSummary]) headerBlocks();
        table();
        specSections();
        // The channel table is printed only when the logger has at least one channel.
        if (options_[print_switch::LoggerSpecs] && report_.loggerChannels > 0) loggerTable();
        if (options_[print_switch::Conditions]) section(print_switch::Conditions);
    }

  private:
    double width(double share) const { return doc_.pageWidth() * share; }
    double left() const { return width(margin_); }

    // The rule starts 1 % of the width left of the margin and ends at kRuleEnd.
    void rule(PageWriter& p) { doc_.line(left() - width(0.01), p.y, width(kRuleEnd), p.y); }

    // Draws three header rows in the 12-point face, then goes back to body_. While a table is
    // running it ends with the column titles, which leave the fixed font set for the rows that
    // follow.
    void pageHeader(PageWriter& p) {
        doc_.setFont({body_.family, kHeaderPoints, false});
        const PrintHeading& h = report_.heading;
        const std::array<std::array<std::string, 3>, 3> rows{{
            {kReportProgramTitle, "", "This Report Printed:"},
            {printedTestName(h.testName), h.headingLines[0],
             printedDate(h.printed) + " " + printedTime(h.printed, false)},
            {h.customerLabel + ": " + h.customerName, h.headingLines[1],
             "Page: " + std::to_string(p.page())},
        }};
        p.y = doc_.pageHeight() * kTop;
        for (const auto& row : rows) {
            doc_.text(left(), p.y, row[0]);
            doc_.text(width(kMiddleColumn), p.y, row[1]);
            doc_.text(width(kRightColumn), p.y, row[2]);
            p.y += doc_.lineHeight();
        }
        // Quarter-line gaps above and below the rule.
        p.y += doc_.lineHeight() / 4;
        rule(p);
        doc_.setFont(body_);
        p.y += doc_.lineHeight() / 4;
        if (!comment_.empty()) {
            doc_.text(left(), p.y, "Report Comment:  " + comment_);
            p.y += doc_.lineHeight();
        }
        // continuing_ holds the heading of the section in progress. The summary blocks pass an
        // empty heading, so no ", cont." line is printed for them.
        if (!continuing_.empty()) {
            doc_.text(left(), p.y, continuing_ + ", cont.");
            p.y += doc_.lineHeight();
        }
        if (inTable_) columnTitles();
    }

    void startSection(const std::string& heading) {
        // Asks for three lines so the double rule and heading are not left alone at the bottom of
        // a page.
        pages_.makeRoom(doc_.lineHeight() * 3);
        pages_.y += doc_.lineHeight() / 4;
        rule(pages_);
        // Two rules 0.2 % of the width apart.
        pages_.y += width(0.002);
        rule(pages_);
        pages_.y += doc_.lineHeight() / 4;
        if (!heading.empty()) pages_.line(left(), heading);
        // Set only after the heading line, so a page break taken by that line does not add a ",
        // cont." line.
        continuing_ = heading;
    }
    void endSection() { continuing_.clear(); }

    void headerBlocks() {
        startSection({});
        if (report_.comparingTwoHeads) {
            pages_.line(left(), "Report Comparing 2 Heads");
        } else {
            std::array<std::vector<std::string>, 4> lines;
            std::size_t tallest = 0;
            for (std::size_t b = 0; b < lines.size(); ++b) {
                // Each block is split at line feeds. An empty block gives no lines, while "a\n"
                // gives "a" and then an empty line.
                std::string block = report_.blocks[b];
                std::size_t at = 0;
                while (at <= block.size() && !block.empty()) {
                    const std::size_t end = std::min(block.find('\n', at), block.size());
                    lines[b].push_back(block.substr(at, end - at));
                    at = end + 1;
                }
                tallest = std::max(tallest, lines[b].size());
            }
            // The four blocks stand side by side in equal columns, row by row.
            const double columnWidth = (width(kRuleEnd) - left()) / 4;
            for (std::size_t r = 0; r < tallest; ++r) {
                pages_.makeRoom(doc_.lineHeight());
                for (std::size_t b = 0; b < lines.size(); ++b)
                    if (r < lines[b].size())
                        doc_.text(left() + columnWidth * static_cast<double>(b), pages_.y,
                                  lines[b][r]);
                pages_.y += doc_.lineHeight();
            }
        }
        endSection();
    }

    // Titles come from grid row 0 and use the widths in shares_, which table() fills first. A part
    // fits while it measures at most 90 % of its column. Once any title splits,
    // hasSecondTitleLine_ stays true, so every later title block takes two lines.
    void columnTitles() {
        doc_.setFont(fixed_);
        std::array<std::vector<std::string>, 2> titleLines;
        double x = left();
        for (int c = 0; c < report_.grid.columnCount(); ++c) {
            const double w = width(shares_[static_cast<std::size_t>(c)]);
            const auto parts =
                breakTitle(rightTrimmed(report_.grid.cell(0, c)),
                           [&](const std::string& t) { return doc_.textWidth(t) <= w * 0.9; });
            doc_.text(x, pages_.y, parts.first);
            if (!parts.second.empty()) doc_.text(x, pages_.y + doc_.lineHeight(), parts.second);
            hasSecondTitleLine_ = hasSecondTitleLine_ || !parts.second.empty();
            x += w;
        }
        pages_.y += doc_.lineHeight() * (hasSecondTitleLine_ ? 2 : 1);
    }

    void table() {
        const ReportGrid& grid = report_.grid;
        // A grid with no columns prints no table.
        if (grid.columnCount() == 0) return;
        shares_ = reportColumnShares(grid);
        pages_.makeRoom(doc_.lineHeight() * 3);
        pages_.y += doc_.lineHeight() / 2;
        inTable_ = true;
        columnTitles();
        // Row 0 holds the titles, so data starts at row 1.
        for (int r = 1; r < grid.rowCount(); ++r) {
            double x = left();
            for (int c = 0; c < grid.columnCount(); ++c) {
                std::string text = rightTrimmed(grid.cell(r, c));
                if (c == 0) {
                    // Characters are removed from the end one by one until the text fits
                    // kFirstColumnText of the width.
                    while (!text.empty() && doc_.textWidth(text) > width(kFirstColumnText))
                        text.pop_back();
                    text = rightTrimmed(std::move(text));
                }
                doc_.text(x, pages_.y, text);
                x += width(shares_[static_cast<std::size_t>(c)]);
            }
            pages_.y += doc_.lineHeight();
            // A new page is started only when more rows follow; its header redraws the column
            // titles because inTable_ is still set.
            if (pages_.pastBottom() && r + 1 < grid.rowCount()) pages_.newPage();
        }
        // Cleared so later page headers leave out the column titles; then back to the body font.
        inTable_ = false;
        doc_.setFont(body_);
    }

    // A position with no prepared section prints nothing. Its lines are indented 2 % of the width.
    void section(int position) {
        const auto found = report_.sections.find(position);
        if (found == report_.sections.end()) return;
        startSection(found->second.heading);
        for (const std::string& l : found->second.lines)
            pages_.line(left() + width(0.02), l);
        endSection();
    }

    void specSections() {
        namespace s = print_switch;
        // The dyno type prints one section at position 0. Other types print each log book category
        // whose own switch is on, in this order.
        if (options_[s::EngineSpecsOrLogBook]) {
            if (report_.dynoType) {
                section(s::EngineSpecsOrLogBook);
            } else {
                for (int category : {s::GeneralEngine, s::FuelMetering, s::MechanicalChecks,
                                     s::OtherChecks, s::Maintenance, s::Suspension,
                                     s::ClutchOrConverter, s::UserDefined, s::MainLogBook})
                    if (options_[category]) section(category);
            }
        }
        if (options_[s::DynoOrVehicleSpecs]) section(s::DynoOrVehicleSpecs);
    }

    void loggerTable() {
        startSection("Korvalog Specs");
        // Column starts as shares of the page width, measured from the margin.
        const std::array<double, 5> columns{0.02, 0.07, 0.22, 0.32, 0.50};
        auto row = [&](const std::array<std::string, 5>& texts) {
            pages_.makeRoom(doc_.lineHeight());
            for (std::size_t k = 0; k < texts.size(); ++k)
                doc_.text(left() + width(columns[k]), pages_.y, texts[k]);
            pages_.y += doc_.lineHeight();
        };
        row({"#", "Channel", "Used?", "Data Name", "Sensor and Calibration"});
        pages_.y += doc_.lineHeight() / 4;
        // Never reads past kChannelRows; entries are read from index 1 up to last.
        const int last = std::min(report_.loggerChannels, kChannelRows);
        for (int n = 1; n <= last; ++n) {
            const ChannelSpec& c = report_.channels[static_cast<std::size_t>(n)];
            row({std::to_string(n), channelKindName(c.kind), c.used != 0 ? "Yes" : "", c.dataName,
                 c.sensorCalibration});
        }
        endSection();
    }

    PrintDocument& doc_;
    const ReportPrintout& report_;
    const PrintReportOptions& options_;
    std::string comment_;
    PageWriter pages_;
    PrintFont body_, fixed_;
    double margin_ = 0.06;
    std::string continuing_;
    bool inTable_ = false, hasSecondTitleLine_ = false;
    std::vector<double> shares_;
};

double otherColumnShare(int columns, bool averaging) {
    // For example, 7 columns without averaging take 0.11 + 0.005 = 0.115 of the width each.
    const double share = columns <= 5    ? 0.175
                         : columns <= 8  ? 0.11
                         : columns <= 10 ? 0.085
                         : columns <= 13 ? 0.07
                                         : 0.06;
    return averaging ? share : share + 0.005;
}

} // namespace

// The first column takes 0.12 when averaging and 0.08 otherwise. For example, six averaging
// columns take 0.12 + 5 × 0.11 = 0.67 of the width.
std::vector<double> reportColumnShares(const ReportGrid& grid) {
    std::vector<double> shares(static_cast<std::size_t>(grid.columnCount()),
                               otherColumnShare(grid.columnCount(), grid.averaging));
    if (!shares.empty()) shares.front() = grid.averaging ? 0.12 : 0.08;
    return shares;
}

std::pair<std::string, std::string>
breakTitle(const std::string& title, const std::function<bool(const std::string&)>& fits) {
    if (fits(title)) return {title, {}};
    std::size_t fitting = 0;
    // fitting becomes the length of the longest start of the title that still fits.
    while (fitting < title.size() && fits(title.substr(0, fitting + 1)))
        ++fitting;
    // Searches back within the part that fits for the last blank, hyphen, underscore or opening
    // bracket. For example, "Engine RPM" with 8 fitting characters breaks at the blank into
    // "Engine" and "RPM".
    for (std::size_t k = fitting; k > 0; --k) {
        const char c = title[k - 1];
        if (c == ' ' || c == '-' || c == '_' || c == '(') {
            // A blank is dropped at the break; the other marks stay with the part they belong to.
            if (c == ' ') return {title.substr(0, k - 1), title.substr(k)};
            if (c == '(') return {title.substr(0, k - 1), title.substr(k - 1)};
            return {title.substr(0, k), title.substr(k)};
        }
    }
    // With no break mark, the cut comes three characters before the fitting length (8 gives 5).
    // When three or fewer characters fit, the cut is at fitting itself, and at 1 when nothing
    // fits.
    const std::size_t cut = fitting > 3 ? fitting - 3 : std::max<std::size_t>(fitting, 1);
    return {title.substr(0, cut), title.substr(cut)};
}

bool printReport(PrintDocument& document, UserDialogs& dialogs, const ReportPrintout& report,
                 const PrintReportOptions& options) {
    document.setOrientation(report.orientation);
    // Checked after the report's orientation is applied. On a landscape page any answer but No,
    // including Cancel, abandons the document and returns false.
    if (document.pageWidth() > document.pageHeight()) {
        const Answer a = dialogs.ask({kOrientationQuestion, "Stop Printing ?", Buttons::YesNoCancel,
                                      Icon::Question, Answer::Yes});
        if (a != Answer::No) {
            document.abandon();
            return false;
        }
    }
    std::string comment;
    if (options[print_switch::RequestComment]) {
        // The prompt starts with a single blank. Cancel gives no value and abandons printing,
        // while a blank entry trims to empty and prints no comment line.
        const std::optional<std::string> typed =
            dialogs.input(kCommentPrompt, "Report Comment", " ");
        if (!typed) {
            document.abandon();
            return false;
        }
        comment = trim(*typed);
    }
    // The printer is a temporary; what printReport returns is the result of finishing the
    // document.
    ReportPrinter(document, report, options, comment).print();
    return document.finish();
}

} // namespace kvl
