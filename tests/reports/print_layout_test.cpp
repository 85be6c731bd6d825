/*
 * Checks the print layer against a RecordingPrintDocument, which keeps the texts, pictures and
 * pages drawn on it so the tests can inspect them. chooseTextFont and chooseFixedFont pick a face
 * from the installed families, and wrapText breaks note text into lines. printGraph, printPicture,
 * printTextDocument and printMainScreen lay out whole printouts. Positions are checked as
 * fractions of the page, which is 8500 wide by 11000 high in portrait and swapped in landscape.
 */
#include "reports/print_fonts.hpp"
#include "reports/print_graph.hpp"
#include "reports/print_pictures.hpp"
#include "reports/print_text.hpp"
#include "support/recording_print_document.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvl {
namespace {

using testing::RecordingPrintDocument;
using testing::ShapedPicture;

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// One heading is shared by all printouts, and its names and two heading lines show up in the graph
// and text-document headers below.
PrintHeading heading() {
    PrintHeading h;
    h.testName = "Friday Pass 3";
    h.customerName = "SMITH RACING";
    h.headingLines = {"Fast Shop", "555-0100"};
    h.printed = {2026, 3, 7, 14, 5, 9};
    return h;
}

TEST(PrintFonts, TextFontFollowsThePreferenceThenTheCascadeThenTheKindOfFace) {
    const std::vector<std::string> old{"Courier New", "Times New Roman", "MS Sans Serif", "Arial",
                                       "Univers Condensed"};
    const std::vector<std::string> linux{"DejaVu Sans Mono", "DejaVu Serif", "DejaVu Sans"};
    struct Case {
        std::vector<std::string> families;
        int preference;
        std::string expected;
    } cases[] = {
        {old, 0, "Arial"},
        {old, 3, "MS Sans Serif"},
        {old, 4, "Times New Roman"},
        {old, 1, "Univers Condensed"},
        {{"arial black", "Times New Roman"}, 3, "arial black"}, // MS Sans missing: Univers, Arial
        {{"Times New Roman"}, 0, "Times New Roman"},
        {linux, 0, "DejaVu Sans"}, // never the monospace face
        {linux, 4, "DejaVu Serif"},
        {{"Foundry Gothic"}, 2, "Foundry Gothic"},
        {{}, 0, ""},
    };
    // Among the older families, preferences 0 and 1 give Arial and Univers Condensed, and 3 and 4
    // give MS Sans Serif and Times New Roman. When the wanted face is absent the choice falls
    // back, and never to the monospace face. A list holding one unknown face still gives that
    // face, and an empty list gives an empty name.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, chooseTextFont(c.families, c.preference))
            << c.preference << " " << (c.families.empty() ? "" : c.families.front());
}

TEST(PrintFonts, FixedFontPrefersCourierThenTheOldNamesThenAMonospaceFace) {
    struct Case {
        std::vector<std::string> families;
        std::string expected;
    } cases[] = {
        {{"Arial", "Fixedsys", "Courier New"}, "Courier New"},
        {{"Arial", "Terminal", "Fixedsys"}, "Fixedsys"},
        {{"Arial", "System", "Terminal"}, "Terminal"},
        {{"DejaVu Sans", "DejaVu Sans Mono"}, "DejaVu Sans Mono"},
    };
    // The order of choice is Courier New, then Fixedsys, then Terminal, then a monospace face such
    // as DejaVu Sans Mono.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, chooseFixedFont(c.families));
}

TEST(WrappedText, BreaksAtLineEndsAndBlanksDropsControlsAndStopsAtTwentyLines) {
    struct Case {
        std::string text;
        std::size_t width;
        std::vector<std::string> expected;
    } cases[] = {
        {"", 10, {}},
        {"short", 10, {"short"}},
        {"one\r\ntwo", 10, {"one", "two"}},
        {"the quick brown fox", 10, {"the quick", "brown fox"}},
        {"abcdefghijklmno", 10, {"abcdefghij", "klmno"}},
        {"\t\tindented", 10, {"indented"}},
    };
    // In these cases an empty text gives no lines and CR LF ends a line. Words break at the last
    // blank that fits 10 columns ("the quick" is 9), a word longer than 10 is cut at 10, and tabs
    // are dropped.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, wrapText(c.text, c.width)) << c.text;
    std::string many;
    for (int k = 0; k < 30; ++k)
        many += "line " + std::to_string(k) + "\n";
    const std::vector<std::string> lines = wrapText(many, 40);
    ASSERT_EQ(20u, lines.size());
    EXPECT_EQ("line 19", lines.back());
}

TEST(GraphPrintout, HeaderPicturesAndNotesInTheirPlaces) {
    const ShapedPicture chart("chart", 800, 600), legend("legend", 190, 600);
    GraphPrintout g;
    g.heading = heading();
    g.chart = &chart;
    g.legend = &legend;
    g.options.testSummaries = true;
    g.options.testComments = true;
    g.options.graphComment = true;
    g.options.graphCommentText = "New cam, same gearing";
    g.overlays = {{"Run 1   Friday Pass 3", {"ET 6.012", "MPH 221.4"}, "Hot track"},
                  {"Run 2   Saturday", {}, ""}};
    // All three notes are switched on with two overlays, so the page gets the graph comment and
    // both runs' summary headings.
    RecordingPrintDocument doc(true);
    ASSERT_TRUE(printGraph(doc, g, PageOrientation::Portrait));
    EXPECT_FALSE(doc.orientationTooLate);
    EXPECT_TRUE(doc.finished);
    const auto page1 = doc.textsOf(1);
    for (const char* text :
         {"Korvalog Analyzer v3.2", "Fast Shop", "Test File: Friday Pass 3", "555-0100",
          "Customer: SMITH RACING", "Page: 1", "Date: 03-07-26", "Time: 2:05 pm",
          "New cam, same gearing", "Test Summary and Comments for:   Run 1   Friday Pass 3",
          "ET 6.012", "MPH 221.4", "Hot track",
          "Test Summary and Comments for:   Run 2   Saturday"})
        EXPECT_TRUE(contains(page1, text)) << text;
    // The title sits 6 % across (510) and 4 % down (440) on the 8500 by 11000 portrait page.
    EXPECT_DOUBLE_EQ(8500 * 0.06, doc.find("Korvalog Analyzer").x);
    EXPECT_DOUBLE_EQ(11000 * 0.04, doc.find("Korvalog Analyzer").y);
    ASSERT_EQ(2u, doc.pictures.size());
    // Portrait: the pictures leave 40 % of the page below them for the notes.
    EXPECT_DOUBLE_EQ(8500 * 0.03, doc.pictures[0].area.x);
    // Worked numbers: the chart starts at 255, 1265 and is 6800 wide and 0.935 - 0.115 - 0.40 =
    // 0.42 of the height, 4620. The legend starts at 79 % (6715) and stops at 0.92, giving 4455.
    EXPECT_DOUBLE_EQ(11000 * 0.115, doc.pictures[0].area.y);
    EXPECT_DOUBLE_EQ(8500 * 0.80, doc.pictures[0].area.width);
    EXPECT_NEAR(11000 * (0.935 - 0.115 - 0.40), doc.pictures[0].area.height, 1e-6);
    EXPECT_DOUBLE_EQ(8500 * 0.79, doc.pictures[1].area.x);
    EXPECT_NEAR(11000 * (0.92 - 0.115 - 0.40), doc.pictures[1].area.height, 1e-6);
    // The graph comment is printed below the chart's bottom edge.
    EXPECT_GT(doc.find("New cam").y, doc.pictures[0].area.y + doc.pictures[0].area.height);
}

TEST(GraphPrintout, LandscapeFillsThePageAndNotesFollowOnTheNext) {
    const ShapedPicture chart("chart", 800, 600);
    GraphPrintout g;
    g.heading = heading();
    g.chart = &chart;
    g.options.testComments = true;
    g.overlays = {{"Run 1", {"not printed"}, "Hot track"}};
    RecordingPrintDocument doc(false);
    ASSERT_TRUE(printGraph(doc, g, PageOrientation::Landscape));
    // In landscape the page is 8500 high and the chart takes 0.82 of it, 6970, so the test
    // comments move to page 2, which repeats the heading.
    EXPECT_NEAR(8500 * (0.935 - 0.115), doc.pictures[0].area.height, 1e-6);
    EXPECT_EQ(2, doc.find("Test Comments for:   Run 1").page);
    EXPECT_TRUE(contains(doc.textsOf(2), "Page: 2"));
    // testSummaries is off, so the summary line is found on no page (page 0).
    EXPECT_EQ(0, doc.find("not printed").page);
}

TEST(GraphPrintout, NoNotesSwitchedOnPrintsHeaderAndPicturesOnly) {
    const ShapedPicture chart("chart", 800, 600);
    GraphPrintout g;
    g.heading = heading();
    g.chart = &chart;
    // The comment text is set but graphComment is off, so it is not printed.
    g.options.graphCommentText = "switched off";
    g.overlays = {{"Run 1", {"ET 6.0"}, "Hot track"}};
    RecordingPrintDocument doc;
    ASSERT_TRUE(printGraph(doc, g, PageOrientation::PrinterDefault));
    // Only nine texts appear on a single page, with no note or summary line added.
    EXPECT_EQ(9u, doc.texts.size());
    EXPECT_EQ(1, doc.pages());
}

TEST(PicturePrintout, OrientationFollowsTheShapeAndThePictureFitsThePage) {
    struct Case {
        double width, height;
        bool landscape;
        PrintRect expected;
    } cases[] = {
        {1200, 600, true, {0, 0, 11000, 5500}},
        {400, 600, false, {0, 0, 11000.0 * 400 / 600, 11000}},
        {1000, 1000, false, {0, 0, 8500, 8500}},
    };
    // In the worked cases, 1200 by 600 is wide, so the page turns landscape and the picture fills
    // its 11000 width at 5500 high. 400 by 600 is tall and fills the 11000 portrait height at
    // about 7333 wide, and the square is held to the 8500 portrait width.
    for (const Case& c : cases) {
        const ShapedPicture window("Track Map", c.width, c.height);
        RecordingPrintDocument doc(!c.landscape);
        ASSERT_TRUE(printPicture(doc, window));
        EXPECT_EQ(c.landscape, doc.pageWidth() > doc.pageHeight());
        ASSERT_EQ(1u, doc.pictures.size());
        const PrintRect& a = doc.pictures[0].area;
        EXPECT_NEAR(c.expected.width, a.width, 1e-6) << c.width << "x" << c.height;
        EXPECT_NEAR(c.expected.height, a.height, 1e-6) << c.width << "x" << c.height;
        EXPECT_EQ(0, a.x);
        EXPECT_EQ(0, a.y);
    }
}

TEST(TextDocumentPrintout, EachPageHasTheThreeHeaderLinesAndItsSlice) {
    TextDocumentPrintout d;
    d.heading = heading();
    d.heading.testName = "A test name that runs on and on";
    d.text = "first page line\nsecond line\nthird page text\n";
    // pageStarts are offsets into the text: "first page line\n" is 16 characters and "second
    // line\n" is 12, so 28 is where the third line begins.
    d.pageStarts = {0, 28};
    RecordingPrintDocument doc;
    ASSERT_TRUE(printTextDocument(doc, d));
    EXPECT_EQ(2, doc.pages());
    const auto page1 = doc.textsOf(1), page2 = doc.textsOf(2);
    // Page one holds three header lines followed by its two text lines.
    ASSERT_EQ(5u, page1.size());
    EXPECT_EQ(0u, page1[0].find("Korvalog Data Analyzer v3.2"));
    EXPECT_EQ(62u, page1[0].find("Date: 03-07-26"));
    // The test name is cut to 23 characters after "Test: ", followed by a blank and the first
    // heading line; the date and time both start at column 62.
    EXPECT_EQ("Test: A test name that runs o Fast Shop", page1[1].substr(0, 39));
    EXPECT_EQ(62u, page1[1].find("Time: 2:05:09 pm"));
    EXPECT_EQ(0u, page1[2].find("Analysis Report"));
    EXPECT_NE(std::string::npos, page1[2].find("Page 1 of 2"));
    EXPECT_EQ("first page line", page1[3]);
    EXPECT_EQ("second line", page1[4]);
    EXPECT_NE(std::string::npos, page2[2].find("Page 2 of 2"));
    EXPECT_EQ("third page text", page2[3]);

    // With no page list, this short text fits on one page.
    d.pageStarts.clear();
    RecordingPrintDocument whole;
    ASSERT_TRUE(printTextDocument(whole, d));
    EXPECT_EQ(1, whole.pages());
    EXPECT_NE(std::string::npos, whole.textsOf(1)[2].find("Page 1 of 1"));

    // A long text without a page list goes on as many pages as its lines need, none lost.
    d.text.clear();
    for (int k = 1; k <= 200; ++k)
        d.text += "line " + std::to_string(k) + "\n";
    RecordingPrintDocument longText;
    ASSERT_TRUE(printTextDocument(longText, d));
    ASSERT_GT(longText.pages(), 1);
    std::vector<std::string> printed;
    for (int page = 1; page <= longText.pages(); ++page) {
        const auto texts = longText.textsOf(page);
        EXPECT_NE(std::string::npos, texts[2].find("Page " + std::to_string(page) + " of " +
                                                   std::to_string(longText.pages())));
        printed.insert(printed.end(), texts.begin() + 3, texts.end());
    }
    ASSERT_EQ(200u, printed.size());
    EXPECT_EQ("line 200", printed.back());
}

TEST(MainScreenPrintout, HeaderGraphAndRunTable) {
    const ShapedPicture graph("graph", 600, 300);
    MainScreenPrintout m;
    m.heading = heading();
    m.graph = &graph;
    m.columnTitles = {"Sec.", "E RPM", "MPH"};
    m.rows = {{"1.00", "5400", "61.2"}, {"2.00", "6800", "88.0"}};
    RecordingPrintDocument doc;
    ASSERT_TRUE(printMainScreen(doc, m));
    ASSERT_EQ(1u, doc.pictures.size());
    const RecordingPrintDocument::Text title = doc.find("E RPM");
    // The column titles are printed below the graph picture.
    EXPECT_GT(title.y, doc.pictures[0].area.y + doc.pictures[0].area.height);
    // The first row sits two line heights below the titles, so one blank line separates the titles
    // from the rows.
    EXPECT_EQ(title.y + doc.lineHeight(), doc.find("6800").y - doc.lineHeight());
    EXPECT_TRUE(contains(doc.textsOf(), "Korvalog Data Analyzer v3.2"));
    EXPECT_TRUE(contains(doc.textsOf(), "Sec."));
}

} // namespace
} // namespace kvl
