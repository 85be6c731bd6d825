/*
 * Tests the Performance Summary text report. The first test feeds performanceSummaryText a
 * hand-built summary. The next runs the report type on a drag and a road example and expects one
 * block per run or lap. The last covers the Comparison Report, which asks for a second test
 * through a file picker and joins the two summaries with kComparedTestsSeparator. ExampleTest
 * seeds a program folder for one application type, opens an example and selects every report plot
 * type whose code is 1.
 */
#include "reports/report_performance.hpp"

#include "app/program_folder.hpp"
#include "graphs/calc_menu_screen.hpp"
#include "graphs/plot_types.hpp"
#include "library/config_file.hpp"
#include "reports/report_maker.hpp"
#include "reports/report_screen.hpp"
#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(PerformanceSummary, TextGivesEachRunsTimesTrapSpeedsAndPeaks) {
    PerformanceSummary s;
    s.testName = "PASS.CFG";
    PerformanceRun run;
    run.number = 1;
    run.time = 10.5;
    // 60 ft in 1.5 s, then 270 ft in 3 s; 660 ft never reached.
    run.segments = {
        {60, 1.5, 1.5, 1.47, 1.47}, {330, 3, 4.5, 2.94, 4.41}, {660, -99, -99, -99, -99}};
    run.xHeading = "RPM";
    run.torquePeak = ReportPeak{"Corr Tq", "480", "5200", 480};
    run.powerPeak = ReportPeak{"Corr HP", "512", "6500", 512};
    PerformanceRun second;
    second.number = 2;
    second.time = 11.25;
    // The second run has no segments or peaks, so its block is only its time line.
    s.runs = {run, second};
    // 60 / 1.5 = 40 ft/s = 27.27 mph; 270 / 3 = 90 ft/s = 61.36 mph.
    EXPECT_EQ("Performance Summary for:  PASS.CFG\n"
              "\n"
              "Run 1   Time 10.500 s\n"
              "      Feet   Obs Time  Corr Time   Avg MPH\n"
              "        60      1.500      1.470     27.27\n"
              "       330      4.500      4.410     61.36\n"
              "       660          -          -         -\n"
              "    Pk Corr Tq 480 @ 5200 RPM\n"
              "    Pk Corr HP 512 @ 6500 RPM\n"
              "\n"
              "Run 2   Time 11.250 s\n",
              performanceSummaryText(s));

    // With laps set, each block is headed "Lap" instead of "Run".
    s.laps = true;
    s.runs = {second};
    EXPECT_EQ("Performance Summary for:  PASS.CFG\n\nLap 2   Time 11.250 s\n",
              performanceSummaryText(s));
    // With no runs, the block is replaced by a one-line notice.
    s.runs.clear();
    EXPECT_EQ("Performance Summary for:  PASS.CFG\n\nNo laps are marked in this test.\n",
              performanceSummaryText(s));
}

struct ExampleTest {
    // f(type) builds the workspace for the given application type before the constructor body
    // seeds and opens the example.
    explicit ExampleTest(ApplicationType type, const char* example) : f(type) {
        f.dialogs.allowAny();
        std::string error;
        EXPECT_TRUE(seedProgramFolder(f.home.path(), KORVALOG_DATA_DIR, error)) << error;
        EXPECT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open,
                                   testing::copyExample(f.home.path(), example))
                        .ok());
        const PlotTypeTable types = PLOTTYPES(f.ws, PlotListKind::Report);
        for (int p = 1; p <= kPlotTypePositions; ++p)
            if (types.entries[static_cast<std::size_t>(p)] &&
                types.entries[static_cast<std::size_t>(p)]->code == 1)
                setFlag(request.settings.selected, p, true);
        request.reportName = "Performance Summary";
        request.settings.values = {"0", "1", "1", "0", "0", "4", ".5", "0", "1", "", ""};
    }
    testing::WorkspaceFixture f;
    ReportRequest request;
};

TEST(PerformanceSummary, TheReportTypeShowsEveryRunOfTheTestAsText) {
    struct Case {
        ApplicationType type;
        const char *example, *block;
    };
    for (const Case& c : {Case{ApplicationType::DragRacing, "KV2 Quarter Mile", "Run "},
                          Case{ApplicationType::RoadRacing, "KV2 Road Course", "Lap "}}) {
        ExampleTest t(c.type, c.example);
        // Storing the segment distances 60 and 330 in the current test makes every block list
        // those two rows.
        storeSegmentList(t.f.ws.current, std::vector<double>{60, 330});
        const std::optional<ShownReport> shown = makeSingleReport(t.f.ws, t.request);
        ASSERT_TRUE(shown) << c.example;
        EXPECT_GT(shown->grid.rowCount(), 1) << "the grid stays for printing";
        const std::string& text = shown->text;
        // Each block starts a line with "Run " or "Lap ", so the count of those line starts must
        // equal the current test's run count.
        std::size_t blocks = 0;
        for (std::size_t at = text.find(std::string("\n") + c.block); at != std::string::npos;
             at = text.find(std::string("\n") + c.block, at + 1))
            ++blocks;
        EXPECT_EQ(t.f.ws.current.runs.runs.size(), blocks) << text;
        EXPECT_NE(std::string::npos, text.find("\n        60 ")) << text;
        EXPECT_NE(std::string::npos, text.find("\n       330 ")) << text;

        // Any other report name leaves the text empty.
        t.request.reportName = "Standard Report (Time, RPM or Distance)";
        EXPECT_TRUE(makeSingleReport(t.f.ws, t.request)->text.empty()) << c.example;
    }
}

// Overlapping matches are counted too, because each search resumes one character past the previous
// hit.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(ComparisonReport, SeveralTestsAskForTheTestToCompareAndShowEachOnesSummary) {
    ExampleTest t(ApplicationType::DragRacing, "KV2 Quarter Mile");
    const std::string other = testing::copyExample(t.f.home.path(), "KV2 Quarter Mile", "OTHER");
    t.request.reportName = "Comparison Report";
    std::optional<ShownReport> single = makeSingleReport(t.f.ws, t.request);
    ASSERT_TRUE(single);
    EXPECT_TRUE(single->text.empty()) << "a single test shows the grid";
    // The screen starts from the single-test report. ShowDataOnly then opens the picker, which is
    // expected to return OTHER.
    ReportScreen screen(t.f.ws, {t.request, std::move(*single)});

    t.f.dialogs.expectFile("Comparison Report", other);
    screen.run(ReportCommand::ShowDataOnly);
    const ShownReport& shown = screen.report();
    ASSERT_TRUE(shown.multiple);
    ASSERT_EQ(2u, shown.tests.size());
    EXPECT_EQ("OTHER.CFG Run 1", shown.tests[1].heading);
    EXPECT_EQ(0u, shown.text.find("Performance Summary for:  KV2 Quarter Mile.CFG\n"))
        << shown.text;
    EXPECT_NE(std::string::npos, shown.text.find(std::string("\n") + kComparedTestsSeparator +
                                                 "\n\nPerformance Summary for:  OTHER.CFG\n"))
        << shown.text;
    // The same pass twice: both summaries alike but for their names.
    const std::size_t split = shown.text.find(kComparedTestsSeparator);
    // Leaving out each summary's first line, which holds the test's name, the first summary must
    // equal a span of the same length from the second summary.
    EXPECT_EQ(
        shown.text.substr(shown.text.find('\n'), split - shown.text.find('\n') - 1),
        shown.text.substr(shown.text.find('\n', split + 30), split - shown.text.find('\n') - 1));
    // "Run 1" heads one block in each of the two summaries.
    EXPECT_EQ(2u, occurrences(shown.text, "\nRun 1   Time "));

    // Closing the picker leaves the comparison as it was.
    const int columns = shown.grid.columnCount();
    t.f.dialogs.expectFile("Comparison Report", std::nullopt);
    screen.run(ReportCommand::ShowDataAndDifference);
    EXPECT_EQ(columns, screen.report().grid.columnCount());
    // done() confirms that both expected pickers were used and nothing else was asked.
    EXPECT_TRUE(t.f.dialogs.done());

    screen.run(ReportCommand::SingleTest); // no picker for one test
    EXPECT_FALSE(screen.report().multiple);
}

} // namespace
} // namespace kvl
