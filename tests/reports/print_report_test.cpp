/*
 * Drives printReport against a recording print document that keeps every text, line, font and
 * position drawn, with scripted dialogs answering the prompts. It checks the page header, the
 * table layout, the comment prompt, the orientation question and the optional sections. Positions
 * are compared as fractions of a page 8500 units wide and 11000 tall. reportColumnShares and
 * breakTitle are also tested directly. Each test builds its own document and dialogs; smallReport
 * supplies the shared data, and switchedOn turns options on by position.
 */
#include "reports/print_report.hpp"
#include "support/recording_print_document.hpp"
#include "support/scripted_dialogs.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvl {
namespace {

using testing::RecordingPrintDocument;
using testing::ScriptedDialogs;
namespace s = print_switch;

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

ReportPrintout smallReport() {
    ReportPrintout r;
    r.heading.testName = "Friday Pass 3";
    r.heading.customerName = "SMITH RACING";
    r.heading.headingLines = {"Fast Shop", "555-0100"};
    // Hour zero, minute seven. The header prints this as "12:07 am", so midnight shows as 12 on a
    // 12-hour clock.
    r.heading.printed = {2026, 11, 30, 0, 7, 0};
    r.grid = ReportGrid::fromCells(
        {{"Time", "RPM", "MPH"}, {"0.00", "4500", "0.0"}, {"0.50", "6200", "31.5"}});
    // The first block holds two lines, but later tests find "Type: Drag" as a text item of its
    // own. So each line of a block is drawn separately.
    r.blocks = {"Type: Drag\nRun # 1 of 4", "Baro: 29.92", "", "Operator: Kim"};
    r.testComment = "Launched at 4500 on a cold track";
    r.sections[s::DynoOrVehicleSpecs] = {"Vehicle Specs", {"Weight: 2450", "Transmission: 3"}};
    r.sections[s::Conditions] = {"Track Conditions", {"Barometer: 29.92"}};
    r.sections[s::GeneralEngine] = {"General Engine Specs", {"Bore: 4.155"}};
    r.sections[s::MainLogBook] = {"Main Log Book Summary", {"Runs: 12"}};
    // Only channels 1 and 2 are filled while loggerChannels is 3. The logger test expects that
    // count, "3", to be printed.
    r.channels[1] = {0, 1, "Eng RPM", "4 cyl"};
    r.channels[2] = {2, 0, "Oil Press", "0-100 psi"};
    r.loggerChannels = 3;
    return r;
}

// Positions index the switches array directly, so each one must be below the array's size.
PrintReportOptions switchedOn(std::initializer_list<int> positions) {
    PrintReportOptions o;
    for (int p : positions)
        o.switches[static_cast<std::size_t>(p)] = true;
    return o;
}

// The header texts in drawing order: three columns of three lines, read row by row. The empty
// second item is still drawn as a text, so the expected list includes it.
const std::vector<std::string> kHeader{
    "Korvalog Data Analyzer v3.2", "",          "This Report Printed:",
    "Test: Friday Pass 3",         "Fast Shop", "11-30-26 12:07 am",
    "Customer: SMITH RACING",      "555-0100",  "Page: 1"};

TEST(ReportPrintout, NoSwitchOnPrintsThePageHeaderAndTheTableOnly) {
    RecordingPrintDocument doc;
    ScriptedDialogs dialogs;
    ASSERT_TRUE(printReport(doc, dialogs, smallReport(), {}));
    EXPECT_TRUE(doc.finished);
    std::vector<std::string> expected = kHeader;
    for (const char* cell : {"Time", "RPM", "MPH", "0.00", "4500", "0.0", "0.50", "6200", "31.5"})
        expected.push_back(cell);
    // With no page argument, textsOf lists the texts of all pages in order. The header must come
    // first, then the cells row by row.
    EXPECT_EQ(expected, doc.textsOf());
    // The header's three columns at the wide margin, 35 % and 72 %, and its rule.
    EXPECT_DOUBLE_EQ(8500 * 0.06, doc.find("Test: ").x);
    EXPECT_DOUBLE_EQ(8500 * 0.35, doc.find("Fast Shop").x);
    EXPECT_DOUBLE_EQ(8500 * 0.72, doc.find("Page: 1").x);
    ASSERT_EQ(1u, doc.lines.size());
    EXPECT_DOUBLE_EQ(8500 * 0.05, doc.lines[0].x1);
    EXPECT_DOUBLE_EQ(8500 * 0.93, doc.lines[0].x2);
    // The table in the fixed-pitch font, its columns 8 % and 18 % wide.
    EXPECT_EQ("DejaVu Sans Mono", doc.find("4500").font.family);
    EXPECT_EQ("DejaVu Sans", doc.find("Fast Shop").font.family);
    // Cells are placed by cumulative column shares from the margin. For example, "4500" in the
    // second column sits at 8500 × (0.06 + 0.08) = 1190, and "31.5" in the third at 8500 × 0.32 =
    // 2720.
    EXPECT_DOUBLE_EQ(8500 * (0.06 + 0.08), doc.find("4500").x);
    EXPECT_DOUBLE_EQ(8500 * (0.06 + 0.08 + 0.18), doc.find("31.5").x);
}

TEST(ReportPrintout, ALongTestNameIsCutTo23Characters) {
    ReportPrintout r = smallReport();
    r.heading.testName = "Saturday Qualifying Pass Number 2";
    RecordingPrintDocument doc;
    ScriptedDialogs dialogs;
    ASSERT_TRUE(printReport(doc, dialogs, r, {}));
    // "Saturday Qualifying Pas" is the first 23 characters of the name, printed after "Test: ".
    EXPECT_TRUE(contains(doc.textsOf(), "Test: Saturday Qualifying Pas"));
}

TEST(ReportPrintout, ReportCommentCancelAbandonsAndABlankOnePrintsNoLine) {
    const std::string prompt = "Enter a comment which will be printed at the top of each page";
    {
        RecordingPrintDocument doc;
        ScriptedDialogs dialogs;
        // A nullopt answer cancels the prompt. The document is then abandoned instead of finished,
        // and nothing is drawn.
        dialogs.expectInput(prompt, std::nullopt);
        EXPECT_FALSE(printReport(doc, dialogs, smallReport(), switchedOn({s::RequestComment})));
        EXPECT_TRUE(doc.abandoned);
        EXPECT_FALSE(doc.finished);
        EXPECT_TRUE(doc.texts.empty());
    }
    {
        RecordingPrintDocument doc;
        ScriptedDialogs dialogs;
        // A comment made only of spaces counts as blank, so no "Report Comment" line appears on
        // any page.
        dialogs.expectInput(prompt, "   ");
        ASSERT_TRUE(printReport(doc, dialogs, smallReport(), switchedOn({s::RequestComment})));
        for (const std::string& t : doc.textsOf())
            EXPECT_EQ(std::string::npos, t.find("Report Comment")) << t;
    }
    {
        ReportPrintout r = smallReport();
        std::vector<std::vector<std::string>> rows{{"Time", "RPM"}};
        for (int k = 0; k < 80; ++k)
            rows.push_back({std::to_string(k), "5000"});
        r.grid = ReportGrid::fromCells(rows);
        RecordingPrintDocument doc;
        ScriptedDialogs dialogs;
        // The comment is trimmed at both ends and printed after "Report Comment:" and two spaces.
        // 80 rows push the table past one page, so the line must repeat on every page.
        dialogs.expectInput(prompt, "  Customer copy ");
        ASSERT_TRUE(printReport(doc, dialogs, r, switchedOn({s::RequestComment})));
        ASSERT_GE(doc.pages(), 2);
        for (int page = 1; page <= doc.pages(); ++page)
            EXPECT_TRUE(contains(doc.textsOf(page), "Report Comment:  Customer copy")) << page;
    }
}

TEST(ReportPrintout, AWidePageAsksFirstAndOnlyNoPrints) {
    const std::string question = "This version provides best printed test results when Page "
                                 "Orientation is in 'Portrait' mode.  Select 'Windows Printer "
                                 "Setup' in the 'Print' menu to change to Portrait "
                                 "Orientation.\n\nStop printing now?";
    for (Answer answer : {Answer::Yes, Answer::Cancel, Answer::No}) {
        // The constructor flag starts the recording document on a wide page, which raises the
        // portrait question before anything else.
        RecordingPrintDocument doc(true);
        ScriptedDialogs dialogs;
        dialogs.expectExactly(question, answer, "Stop Printing ?");
        // The question comes before the comment prompt.
        if (answer == Answer::No) dialogs.expectInput("Enter a comment", "");
        // Only No goes on printing; Yes and Cancel both stop with nothing drawn. done() confirms
        // that no expected dialog was skipped.
        EXPECT_EQ(answer == Answer::No,
                  printReport(doc, dialogs, smallReport(), switchedOn({s::RequestComment})));
        EXPECT_EQ(answer != Answer::No, doc.texts.empty());
        EXPECT_TRUE(dialogs.done());
    }
    // The landscape preference turns a portrait printer before the question.
    ReportPrintout landscape = smallReport();
    landscape.orientation = PageOrientation::Landscape;
    RecordingPrintDocument doc(false);
    ScriptedDialogs dialogs;
    dialogs.expectExactly(question, Answer::No, "Stop Printing ?");
    EXPECT_TRUE(printReport(doc, dialogs, landscape, {}));
    // orientationTooLate stays false, so the orientation was turned before any page began. The
    // question is still asked and answered No.
    EXPECT_FALSE(doc.orientationTooLate);
    EXPECT_TRUE(dialogs.done());
}

TEST(ReportPrintout, ColumnWidthsFollowTheColumnCountAndAveraging) {
    struct Case {
        int columns;
        bool averaging;
        double first, other;
    } cases[] = {
        {5, false, 0.08, 0.18},   {5, true, 0.12, 0.175}, {6, false, 0.08, 0.115},
        {8, true, 0.12, 0.11},    {9, false, 0.08, 0.09}, {10, true, 0.12, 0.085},
        {11, false, 0.08, 0.075}, {13, true, 0.12, 0.07}, {14, false, 0.08, 0.065},
        {20, true, 0.12, 0.06},
    };
    // The first column's share depends only on averaging: 8 % plain, 12 % with averaging. The
    // other columns narrow as the count grows; for example, 9 plain columns give 0.08 and then
    // 0.09 each. Only the first and last shares are checked.
    for (const Case& c : cases) {
        ReportGrid grid = ReportGrid::fromCells(
            {std::vector<std::string>(static_cast<std::size_t>(c.columns), "x")});
        grid.averaging = c.averaging;
        const std::vector<double> shares = reportColumnShares(grid);
        ASSERT_EQ(static_cast<std::size_t>(c.columns), shares.size());
        EXPECT_DOUBLE_EQ(c.first, shares.front()) << c.columns;
        EXPECT_DOUBLE_EQ(c.other, shares.back()) << c.columns << " " << c.averaging;
    }
}

TEST(ReportPrintout, LongColumnTitlesBreakAtTheLastMarkThatFits) {
    // Fit is measured in characters here, so a piece fits when it is at most ten characters long.
    const auto fitsTen = [](const std::string& t) { return t.size() <= 10; };
    struct Case {
        std::string title, first, second;
    } cases[] = {
        {"Engine RPM", "Engine RPM", ""},
        {"Engine Speed RPM", "Engine", "Speed RPM"},
        {"Drive-Shaft RPM", "Drive-", "Shaft RPM"},
        {"Oil_Pressure", "Oil_", "Pressure"},
        {"Power(corrected)", "Power", "(corrected)"},
        {"Torque(lb-ft)", "Torque(lb-", "ft)"},
        {"Horsepowerxyz", "Horsepo", "werxyz"},
    };
    // A title breaks at the last space, hyphen, underscore or opening parenthesis that leaves a
    // fitting first part. A space is dropped, a hyphen or underscore stays on the first part, and
    // a parenthesis starts the second. With no such mark, "Horsepowerxyz" is split after seven
    // characters.
    for (const Case& c : cases) {
        const auto [first, second] = breakTitle(c.title, fitsTen);
        EXPECT_EQ(c.first, first) << c.title;
        EXPECT_EQ(c.second, second) << c.title;
    }
}

TEST(ReportPrintout, RowsContinueOnNewPagesUnderTheHeaderAndColumnTitles) {
    ReportPrintout r = smallReport();
    std::vector<std::vector<std::string>> rows{{"Time", "Engine Speed RPM With Load"}};
    for (int k = 0; k < 120; ++k)
        rows.push_back({"A very long first column text " + std::to_string(k) + "   ", "6000"});
    r.grid = ReportGrid::fromCells(rows);
    RecordingPrintDocument doc;
    ScriptedDialogs dialogs;
    ASSERT_TRUE(printReport(doc, dialogs, r, {}));
    ASSERT_GE(doc.pages(), 2);
    for (int page = 1; page <= doc.pages(); ++page) {
        const auto texts = doc.textsOf(page);
        EXPECT_TRUE(contains(texts, "Page: " + std::to_string(page)));
        EXPECT_TRUE(contains(texts, "Time")) << page;
        EXPECT_TRUE(contains(texts, "Engine Speed RPM")) << page;
        EXPECT_TRUE(contains(texts, "With Load")) << page;
    }
    for (const RecordingPrintDocument::Text& t : doc.texts) {
        // Nothing may be drawn below 92 % of the page height plus two line heights.
        EXPECT_LE(t.y, 11000 * 0.92 + doc.lineHeight() * 2) << t.text;
        // The first column is cut to 15 % of the page and right-trimmed.
        if (t.text.rfind("A very", 0) == 0) {
            // Measured at 70 units a character, the cut text must fit within 8500 × 0.15 = 1275
            // units, which is at most 18 characters.
            EXPECT_LE(t.text.size() * 70.0, 8500 * 0.15);
            EXPECT_NE(' ', t.text.back());
        }
    }
}

TEST(ReportPrintout, ChosenSectionsInTheirOrderWithTheLoggerTable) {
    RecordingPrintDocument doc;
    ScriptedDialogs dialogs;
    const PrintReportOptions options =
        switchedOn({s::EngineSpecsOrLogBook, s::TestComments, s::Conditions, s::TestSummary,
                    s::LoggerSpecs, s::DynoOrVehicleSpecs, s::MainLogBook, s::GeneralEngine});
    ASSERT_TRUE(printReport(doc, dialogs, smallReport(), options));
    const std::vector<std::string> texts = doc.textsOf();
    std::vector<std::string> headings;
    // The order the chosen sections must take down the page, whatever order the switches were
    // listed in. "Time" is the table's first column title.
    for (const char* h :
         {"Test Comments:", "Type: Drag", "Time", "General Engine Specs", "Main Log Book Summary",
          "Vehicle Specs", "Korvalog Specs", "Track Conditions"}) {
        const auto at = std::find(texts.begin(), texts.end(), h);
        ASSERT_NE(texts.end(), at) << h;
        headings.push_back(h);
    }
    // Each heading must lie strictly lower on the page, with a greater y, than the one before it.
    for (std::size_t k = 1; k < headings.size(); ++k)
        EXPECT_LT(doc.find(headings[k - 1]).y, doc.find(headings[k]).y) << headings[k];
    // The narrow margin with the conditions; the header blocks side by side.
    EXPECT_DOUBLE_EQ(8500 * 0.03, doc.find("Test: ").x);
    EXPECT_EQ(doc.find("Type: Drag").y, doc.find("Baro: 29.92").y);
    EXPECT_LT(doc.find("Type: Drag").x, doc.find("Baro: 29.92").x);
    EXPECT_TRUE(contains(texts, "Launched at 4500 on a cold track"));
    // The logger table: its title row, then one line per channel in the five columns.
    const auto kind = doc.find("Engine RPM");
    // The logger table's columns start 7 % and 22 % past the narrow margin, at 8500 × 0.10 = 850
    // and 8500 × 0.25 = 2125.
    EXPECT_DOUBLE_EQ(8500 * (0.03 + 0.07), kind.x);
    EXPECT_DOUBLE_EQ(8500 * (0.03 + 0.22), doc.find("Yes").x);
    // A channel's kind and its name share one line.
    EXPECT_EQ(kind.y, doc.find("Eng RPM").y);
    EXPECT_EQ(doc.find("Analog").y, doc.find("0-100 psi").y);
    EXPECT_TRUE(contains(texts, "Sensor and Calibration"));
    EXPECT_TRUE(contains(texts, "3"));
}

TEST(ReportPrintout, ASectionRunningOntoTheNextPageRepeatsItsHeading) {
    ReportPrintout r = smallReport();
    std::vector<std::string> many;
    for (int k = 0; k < 90; ++k)
        many.push_back("Entry " + std::to_string(k) + ": value");
    r.sections[s::DynoOrVehicleSpecs] = {"Vehicle Specs", many};
    RecordingPrintDocument doc;
    ScriptedDialogs dialogs;
    ASSERT_TRUE(printReport(doc, dialogs, r, switchedOn({s::DynoOrVehicleSpecs})));
    // 90 entries overflow the first page, so the section spans exactly two pages. The continued
    // heading is placed above the last entry.
    ASSERT_EQ(2, doc.pages());
    EXPECT_EQ(1, doc.find("Vehicle Specs").page);
    EXPECT_EQ(2, doc.find("Vehicle Specs, cont.").page);
    EXPECT_LT(doc.find("Vehicle Specs, cont.").y, doc.find("Entry 89").y);
}

TEST(ReportPrintout, DynoTypePrintsTheEngineSpecsInsteadOfTheLogBook) {
    ReportPrintout r = smallReport();
    // With dynoType set, the EngineSpecsOrLogBook switch prints the engine specs section. The
    // general engine section is left out even though its switch is on.
    r.dynoType = true;
    r.sections[s::EngineSpecsOrLogBook] = {"Engine Specs", {"Bore: 4.000"}};
    RecordingPrintDocument doc;
    ScriptedDialogs dialogs;
    ASSERT_TRUE(
        printReport(doc, dialogs, r, switchedOn({s::EngineSpecsOrLogBook, s::GeneralEngine})));
    EXPECT_TRUE(contains(doc.textsOf(), "Engine Specs"));
    EXPECT_FALSE(contains(doc.textsOf(), "General Engine Specs"));
}

TEST(ReportPrintout, LargerFontsAndAFailedPrinter) {
    RecordingPrintDocument doc;
    // With failOnFinish set, finishing the document fails, so printReport returns false after
    // everything is drawn. The recorded fonts still show 11 points in the table and 12 in the
    // header.
    doc.failOnFinish = true;
    ScriptedDialogs dialogs;
    EXPECT_FALSE(printReport(doc, dialogs, smallReport(), switchedOn({s::LargerFonts})));
    EXPECT_EQ(11, doc.find("4500").font.points);
    EXPECT_EQ(12, doc.find("Page: 1").font.points);
}

} // namespace
} // namespace kvl
