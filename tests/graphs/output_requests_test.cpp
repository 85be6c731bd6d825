/*
 * Checks how flagged plot types and the saved settings of a report or graph become an output
 * request, using a made-up ten-position type table. chosenDataTypes, reportOutputRequest and
 * graphOutputRequest are tested on their own. The last test computes one real report with
 * computeReportTable, which needs a workspace that has read a test file first.
 */
#include "graphs/output_requests.hpp"

#include "app/program_folder.hpp"
#include "library/config_file.hpp"
#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

// Position p gets code p and exponent p % 3 - 1, so position 2 gets exponent 1 and position 3 gets
// -1. Position 4 is then emptied to act as a heading.
PlotTypeTable tenTypes() {
    PlotTypeTable t;
    for (int p = 1; p <= 10; ++p)
        t.entries[static_cast<std::size_t>(p)] =
            PlotTypeEntry{"Type " + std::to_string(p), "Long " + std::to_string(p), p % 3 - 1, p};
    t.entries[4].reset(); // a heading
    t.lastPosition = 10;
    return t;
}

// All ten positions are flagged in shuffled order. The heading at 4 is skipped and only eight are
// kept, so position 10 drops out and the rest come back in list order.
TEST(OutputRequests, TheFirstEightFlaggedTypesInListOrder) {
    SelectionFlags flags{};
    for (int p : {10, 2, 4, 3, 5, 6, 7, 8, 9, 1})
        setFlag(flags, p, true);
    const std::vector<DataTypeChoice> chosen = chosenDataTypes(flags, tenTypes());
    ASSERT_EQ(8u, chosen.size());
    std::vector<int> codes;
    for (const DataTypeChoice& c : chosen)
        codes.push_back(c.code);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9}), codes); // the heading is no type
    EXPECT_EQ("Type 2", chosen[1].shortName);
    EXPECT_EQ(1, chosen[1].multiplierExponent);
}

TEST(OutputRequests, ReportSettingsBecomeTheirRequest) {
    ReportRequest report;
    report.reportName = "Standard Report (Time, RPM or Distance)";
    // Index 2 holds the run, index 5 the end and index 6 the increment, as the checks below bear
    // out.
    report.settings.values = {"0", "2", "3", "1", "0", "1320", "60", "0", "0", "", ""};
    setFlag(report.settings.selected, 3, true);
    OutputRequest r = reportOutputRequest(report, tenTypes());
    EXPECT_EQ(RequestKind::Report, r.kind);
    EXPECT_EQ(XAxis::Distance, r.xAxis);
    EXPECT_EQ("3", r.run);
    EXPECT_EQ(averaging::Maximum, r.averaging);
    EXPECT_EQ(1320, r.end);
    EXPECT_EQ(60, r.increment);
    ASSERT_EQ(1u, r.dataTypes.size());

    // A lap summary is expected to carry run -999 even though the run setting is still 3.
    report.reportName = "Lap Summary, Minimums";
    EXPECT_EQ(RequestKind::LapSummary, reportOutputRequest(report, tenTypes()).kind);
    EXPECT_EQ("-999", reportOutputRequest(report, tenTypes()).run);
    report.reportName = "Segment Time Analysis";
    EXPECT_EQ(RequestKind::SegmentTimes, reportOutputRequest(report, tenTypes()).kind);
    // A run of 0 comes out as All, and an increment that is not a number comes out as 0.
    report.settings.values[2] = "0";
    report.settings.values[6] = "abc";
    EXPECT_EQ("All", reportOutputRequest(report, tenTypes()).run);
    EXPECT_EQ(0, reportOutputRequest(report, tenTypes()).increment);
}

TEST(OutputRequests, GraphsHistogramsAndSeveralLaps) {
    GraphSettings g;
    g.xAxis = XAxis::Distance;
    g.runOrLap = 2;
    g.filtering = 3;
    setFlag(g.selected, 5, true);
    OutputRequest r = graphOutputRequest(g, tenTypes());
    EXPECT_EQ("2", r.run);
    EXPECT_EQ(3, r.filtering);
    ASSERT_EQ(1u, r.dataTypes.size());
    EXPECT_EQ(5, r.dataTypes[0].code);

    // With several laps listed, the run is taken from the first lap in the list, 4.
    g.lapList = "4, 6";
    g.severalLaps = true;
    EXPECT_EQ("4", graphOutputRequest(g, tenTypes()).run);

    g.graphType = 2; // time at RPM, accelerating only
    g.histogramIncrement = 3;
    // This graph type ignores the flagged type 5 and plots code 1 against time, while the
    // histogram width index follows histogramIncrement.
    r = graphOutputRequest(g, tenTypes());
    EXPECT_EQ(XAxis::Time, r.xAxis);
    ASSERT_EQ(1u, r.dataTypes.size());
    EXPECT_EQ(1, r.dataTypes[0].code);
    EXPECT_EQ(3, histogramSettingsOf(g).widthIndex);
    g.graphType = 5; // shock velocities: the chosen ones
    EXPECT_EQ(5, graphOutputRequest(g, tenTypes()).dataTypes.at(0).code);
}

TEST(OutputRequests, AReportIsComputedFromItsSettings) {
    testing::WorkspaceFixture f;
    f.dialogs.allowAny();
    std::string error;
    ASSERT_TRUE(seedProgramFolder(f.home.path(), KORVALOG_DATA_DIR, error)) << error;
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
    ASSERT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok());
    const PlotTypeTable types = PLOTTYPES(f.ws, PlotListKind::Report);
    int engine = 0;
    // Finds the first position whose type has code 1; the engine == 0 condition stops the loop
    // there, and 0 afterwards means none was found.
    for (int p = 1; p <= kPlotTypePositions && engine == 0; ++p)
        if (types.entries[static_cast<std::size_t>(p)] &&
            types.entries[static_cast<std::size_t>(p)]->code == 1)
            engine = p;
    ASSERT_NE(0, engine);
    ReportRequest report;
    report.reportName = "Standard Report (Time, RPM or Distance)";
    // Run 1, end 10 and increment 1 give rows at 0, 1, … 10, hence 11 rows.
    report.settings.values = {"0", "1", "1", "0", "0", "10", "1", "0", "0", "", ""};
    setFlag(report.settings.selected, engine, true);
    OutputTable table;
    ASSERT_EQ(1, computeReportTable(f.ws, report, table));
    EXPECT_EQ(11, table.rowCount);    // 0 … 10 s by 1 s
    EXPECT_GT(table.values[1][5], 0); // the engine runs through the pass
}

} // namespace
} // namespace kvl
