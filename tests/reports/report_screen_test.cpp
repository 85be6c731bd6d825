/*
 * Tests ReportScreen, which shows a made report and runs commands on it. It covers which commands
 * are enabled for each application type and for single or multiple reports, printing through
 * hooks, saving as CSV or text, showing and editing comments, correlation graphs and reports
 * against lap time, and column widths. lapSummary builds the three-lap, four-column report most
 * cases use.
 */
#include "reports/report_screen.hpp"

#include "base/lines.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

using C = ReportCommand;

// Only the Lap column gets a whole-number format. The other columns keep the default format, which
// the saved CSV shows with two decimals.
MadeReport lapSummary() {
    MadeReport made;
    ReportGrid& g = made.shown.grid;
    g = ReportGrid::fromCells({{"Lap", "Lap Time", "Max RPM", "Avg Water"}});
    g.setNumbers(0, 1, {1, 2, 3}, {"#######0"});
    g.setNumbers(1, 1, {61.2, 60.8, 62.5});
    g.setNumbers(2, 1, {7100, 7180, 6950});
    g.setNumbers(3, 1, {180, 180, 180});
    made.shown.lapSummary = true;
    made.shown.tests = {{"ROAD.CFG", "dry track"}};
    return made;
}

TEST(ReportScreen, CommandsAreEnabledWhereTheyApply) {
    testing::WorkspaceFixture drag;
    ReportScreen plain(drag.ws, lapSummary());
    // With the default workspace these commands are all disabled for this report, while
    // ShowDataAndDifference is enabled.
    for (C c : {C::PrintResults, C::ReportTypes, C::HistoryLog, C::Help, C::SingleTest,
                C::CorrelationGraph, C::CorrelationReport})
        EXPECT_FALSE(plain.enabled(c)) << static_cast<int>(c);
    EXPECT_TRUE(plain.enabled(C::ShowDataAndDifference));
    // run returns false only for Back here. A disabled command is ignored but still returns true.
    EXPECT_FALSE(plain.run(C::Back));
    EXPECT_TRUE(plain.run(C::PrintResults)) << "a disabled command does nothing";

    testing::WorkspaceFixture road(ApplicationType::RoadRacing);
    int printed = 0;
    ReportScreenHooks hooks;
    // The print hook receives the shown report. A total of four rows, the heading plus three laps,
    // shows it was called once.
    hooks.print = [&](const ShownReport& r) { printed += r.grid.rowCount(); };
    hooks.showCorrelation = [](const CorrelationGraph&) {};
    ReportScreen laps(road.ws, lapSummary(), hooks);
    EXPECT_TRUE(laps.enabled(C::CorrelationGraph));
    EXPECT_TRUE(laps.enabled(C::CorrelationReport));
    laps.run(C::PrintResults);
    EXPECT_EQ(4, printed);

    // Marking the report as multiple enables SingleTest and disables the correlation report.
    MadeReport several = lapSummary();
    several.shown.multiple = true;
    ReportScreen compared(road.ws, several, hooks);
    EXPECT_TRUE(compared.enabled(C::SingleTest));
    EXPECT_FALSE(compared.enabled(C::CorrelationReport));
}

TEST(ReportScreen, SavesTheReportAsCsvOrTextUnderTheChosenName) {
    testing::WorkspaceFixture f;
    MadeReport made = lapSummary();
    made.shown.header[0] = "ROAD.CFG";
    ReportScreen screen(f.ws, made);
    const std::string stem = (f.home.path() / "laps").string();
    // The first chosen name has no extension, so .csv is added. The second keeps its own .text
    // extension.
    f.dialogs.expectFile("Save Report", stem).expectFile("Save Report", stem + ".text");
    screen.run(C::SaveCsv);
    screen.run(C::SaveText);
    std::string csv, text;
    ASSERT_TRUE(readFileBytes(stem + ".csv", csv)) << "the extension is added when none is given";
    // The CSV file holds only the grid, with no header lines. The text file starts with the header
    // and a blank line, then lists the numbers in aligned columns.
    EXPECT_EQ("Lap,Lap Time,Max RPM,Avg Water\n1,61.20,7100.00,180.00\n2,60.80,7180.00,180.00\n"
              "3,62.50,6950.00,180.00\n",
              csv);
    ASSERT_TRUE(readFileBytes(stem + ".text", text));
    EXPECT_EQ(0u, text.find("ROAD.CFG\n\n")) << text;
    EXPECT_NE(std::string::npos, text.find("  60.80  7180.00")) << text;

    // A text report has no cells to save as CSV; a folder that cannot be written is told.
    made.shown.text = "Performance Summary";
    ReportScreen summary(f.ws, made);
    EXPECT_FALSE(summary.enabled(C::SaveCsv));
    // Saving to a path inside a folder that does not exist fails, and the failure is shown as a
    // message.
    f.dialogs.expectFile("Save Report", (f.home.path() / "missing" / "s.txt").string())
        .expect("The report could not be saved as");
    summary.run(C::SaveText);
    EXPECT_TRUE(f.dialogs.done());
}

TEST(ReportScreen, SeveralTestsShowEveryTestsCommentsWithoutSavingThem) {
    testing::WorkspaceFixture f;
    f.ws.current.texts.testComments = "mine";
    std::string saved;
    ReportScreenHooks hooks;
    hooks.setComments = [&](const std::string& text) { saved = text; };

    ReportScreen single(f.ws, lapSummary(), hooks);
    // For a single test, the comments are the current test's own, and edits go to the setComments
    // hook.
    EXPECT_EQ("mine", single.commentsText());
    EXPECT_EQ("", single.commentsNote());
    single.setComments("changed");
    EXPECT_EQ("changed", saved);

    MadeReport made = lapSummary();
    made.shown.multiple = true;
    made.shown.tests = {{"A.CFG Run 1", "first"}, {"B.CFG Run 2", "second"}};
    ReportScreen several(f.ws, made, hooks);
    // For several tests, each test's comments are headed "File:" with its heading and joined by
    // CRLF and a dashed line. Edits are never passed on, so saved still holds "changed".
    EXPECT_EQ(
        "File:  A.CFG Run 1\r\nfirst\r\n----------------------------\r\nFile:  B.CFG Run 2\r\n"
        "second",
        several.commentsText());
    EXPECT_EQ("Because these comments are for all tests for this Multiple Test report, changes "
              "made here are NOT saved.",
              several.commentsNote());
    several.setComments("lost");
    EXPECT_EQ("changed", saved);
}

TEST(ReportScreen, CorrelationNeedsAColumnAndGivesNoLineForAConstantOne) {
    testing::WorkspaceFixture f(ApplicationType::RoadRacing);
    std::optional<CorrelationGraph> drawn;
    ReportScreenHooks hooks;
    hooks.showCorrelation = [&](const CorrelationGraph& g) { drawn = g; };
    hooks.now = [] { return DateTime{2026, 3, 7, 14, 5, 0}; };
    ReportScreen screen(f.ws, lapSummary(), hooks);

    // Column -1 means nothing is selected, 1 is the lap time itself and 4 is past the last column.
    // Each of them asks the user to pick a column and draws nothing.
    for (int column : {-1, 1, 4}) {
        f.dialogs.expectExactly(kPickCorrelationColumn);
        screen.selectColumn(column);
        screen.run(C::CorrelationGraph);
        EXPECT_FALSE(drawn);
    }

    // Max RPM in column 2 is plotted against the lap times in column 1, and a line is fitted.
    screen.selectColumn(2);
    screen.run(C::CorrelationGraph);
    ASSERT_TRUE(drawn);
    EXPECT_EQ("Max RPM vs Lap Time", drawn->title);
    EXPECT_EQ((std::vector<double>{7100, 7180, 6950}), drawn->values);
    EXPECT_EQ((std::vector<double>{61.2, 60.8, 62.5}), drawn->lapTimes);
    EXPECT_TRUE(drawn->slope && drawn->intercept);

    // Avg Water is 180 on every lap, so no line is fitted for it.
    screen.selectColumn(3);
    screen.run(C::CorrelationGraph);
    EXPECT_FALSE(drawn->slope) << "a constant column has no line";

    // The correlation report is written to Correlation.txt in the home folder with CRLF lines and
    // the time from the now hook. The constant column shows "none" where its numbers would be.
    f.dialogs.expectDocument("Correlation Results");
    screen.run(C::CorrelationReport);
    std::string bytes;
    ASSERT_TRUE(readFileBytes((f.home.path() / "Correlation.txt").string(), bytes));
    EXPECT_NE(std::string::npos, bytes.find("Date: 14:05   03/07/2026\r\n")) << bytes;
    EXPECT_NE(std::string::npos, bytes.find("           nonenone           Avg Water\r\n"));
    EXPECT_TRUE(f.dialogs.done());
}

TEST(ReportScreen, ColumnWidthsShareTheWindowWithinLimits) {
    struct Case {
        const char* name;
        int windowWidth;
        std::vector<int> widths;
    };
    // Five columns share the window in sixths, in twips (15 to a pixel) less 95, within 850 to
    // 2000, the x column 400 wider: 600 px → 1500 − 95 = 1405 twips = 94 px, x column 120 px.
    for (const Case& c : {
             // For a 1200 px window, 18000 / 6 − 95 = 2905 twips, held at 2000, which is 133 px,
             // and the x column gets 2400 twips, which is 160 px. For 300 px, 655 is raised to
             // 850, which is 57 px, and the x column gets 1250 twips, which is 83 px.
             Case{"Standard Report", 1200, {160, 133, 133, 133, 133}}, // 2905 held at 2000
             Case{"Standard Report", 600, {120, 94, 94, 94, 94}},
             Case{"Standard Report", 300, {83, 57, 57, 57, 57}}, // 655 raised to 850
             // x column 1200 + 1500 − 250 twips, the last 100.
             Case{"Measured Velocity", 600, {163, 94, 94, 94, 7}},
             Case{"Measured Laps", 600, {120, 94, 94, 94, 94}},
         })
        EXPECT_EQ(c.widths, reportColumnWidths(c.name, 5, c.windowWidth))
            << c.name << " " << c.windowWidth;
    // Zero columns give no widths at all.
    EXPECT_TRUE(reportColumnWidths("Standard Report", 0, 600).empty());
    // 900 twips each, whatever the window.
    EXPECT_EQ(std::vector<int>(4, 60), reportColumnWidths("Segment Time Analysis", 4, 1200, true));
}

TEST(ReportScreen, OnlyTheLapBasedSegmentTableHasEvenColumns) {
    MadeReport made = lapSummary();
    made.request.reportName = "Segment Time Analysis";
    testing::WorkspaceFixture road(ApplicationType::RoadRacing), drag;
    // The road racing workspace gets even widths for this report, while drag racing gets the
    // ordinary widths for the same report name.
    EXPECT_EQ(std::vector<int>(4, 60), ReportScreen(road.ws, made).columnWidths(1200));
    EXPECT_EQ(reportColumnWidths("Segment Time Analysis", 4, 1200),
              ReportScreen(drag.ws, made).columnWidths(1200));
}

} // namespace
} // namespace kvl
