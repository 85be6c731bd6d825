/*
 * Tests makeSingleReport and makeMultipleReport against a seeded program folder and copied example
 * tests. The QuarterMile fixture opens one example, copies a second one as OTHER, selects every
 * report plot type whose code is 1 and fills the report settings. The tests check the grid's shape
 * and cells, the header, the per-test headings, the message for a missing test, and the comparison
 * files written for several tests.
 */
#include "reports/report_maker.hpp"

#include "app/program_folder.hpp"
#include "base/lines.hpp"
#include "graphs/plot_types.hpp"
#include "library/config_file.hpp"
#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

// The engine RPM of a time report of run 1 every 0.5 s from the launch to 4 s.
struct QuarterMile {
    QuarterMile() {
        f.dialogs.allowAny();
        std::string error;
        EXPECT_TRUE(seedProgramFolder(f.home.path(), KORVALOG_DATA_DIR, error)) << error;
        cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
        other = testing::copyExample(f.home.path(), "KV2 Quarter Mile", "OTHER");
        EXPECT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok());
        const PlotTypeTable types = PLOTTYPES(f.ws, PlotListKind::Report);
        // Positions run from 1 to kPlotTypePositions, so entry 0 is never looked at, and empty
        // entries are skipped.
        for (int p = 1; p <= kPlotTypePositions; ++p)
            if (types.entries[static_cast<std::size_t>(p)] &&
                types.entries[static_cast<std::size_t>(p)]->code == 1)
                setFlag(request.settings.selected, p, true);
        request.reportName = "Standard Report (Time, RPM or Distance)";
        request.settings.values = {"0", "1", "1", "0", "0", "4", ".5", "0", "1", "", ""};
    }
    testing::WorkspaceFixture f;
    std::string cfg, other;
    ReportRequest request;
};

TEST(ReportMaker, TheCurrentTestsReportWithItsHeader) {
    QuarterMile q;
    const std::optional<ShownReport> shown = makeSingleReport(q.f.ws, q.request);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->multiple);
    EXPECT_EQ(10, shown->grid.rowCount()); // 0 … 4 s by 0.5 s and the headings
    EXPECT_EQ(2, shown->grid.columnCount());
    EXPECT_EQ("Seconds", shown->grid.cell(0, 0));
    EXPECT_EQ("04.00", shown->grid.cell(9, 0));
    EXPECT_FALSE(shown->grid.cell(5, 1).empty());
    // The first header block must start with "Type: " and show run 1 in its run line.
    EXPECT_EQ(0u, shown->header[0].find("Type: ")) << shown->header[0];
    EXPECT_NE(std::string::npos, shown->header[0].find("Run #  1 of")) << shown->header[0];
    ASSERT_EQ(1u, shown->tests.size());
    EXPECT_EQ("KV2 Quarter Mile.CFG", shown->tests[0].heading);
}

TEST(ReportMaker, SeveralTestsSkipAMissingOneAndWriteTheirComparisonFiles) {
    QuarterMile q;
    // Exactly one message is expected, and it names the missing file's full path.
    q.f.dialogs.expectExactly("This test was not found for reporting:\n\n    " +
                              (q.f.home.path() / "GONE.CFG").string());
    // The missing test is listed first and skipped, so shown->tests ends up holding the current
    // test and OTHER.
    const std::optional<ShownReport> shown = makeMultipleReport(
        q.f.ws, q.request, {{(q.f.home.path() / "GONE.CFG").string(), 1}, {q.other, 1}}, true);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->multiple);
    ASSERT_EQ(2u, shown->tests.size());
    EXPECT_EQ("OTHER.CFG Run 1", shown->tests[1].heading);
    // One data type, two tests with differences: 9 test rows + heading + row 0; 5 columns.
    EXPECT_EQ(11, shown->grid.rowCount());
    EXPECT_EQ(5, shown->grid.columnCount());
    EXPECT_EQ("KV2 Quarter Mile.CFG Run 1", shown->grid.cell(0, 1));
    EXPECT_EQ("Dif.", shown->grid.cell(1, 4));
    EXPECT_EQ("0", shown->grid.cell(6, 4)) << "the same pass twice differs by nothing";

    // One comparison file is written per reported test, numbered 0 and 1, with CRLF line ends. No
    // file numbered 2 is written.
    for (int k : {0, 1}) {
        std::string bytes;
        ASSERT_TRUE(readFileBytes((q.f.home.path() / comparisonFileName(k)).string(), bytes));
        EXPECT_EQ(0u, bytes.find("Seconds\r\n00.00\r\n")) << k;
    }
    EXPECT_FALSE(std::filesystem::exists(q.f.home.path() / comparisonFileName(2)));
}

} // namespace
} // namespace kvl
