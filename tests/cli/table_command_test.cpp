#include "cli/table_command.hpp"

#include "app/program_folder.hpp"
#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace kvl {
namespace {

using testing::WorkspaceFixture;

int run(WorkspaceFixture& f, const std::vector<std::string>& args, std::string& out,
        std::string& err) {
    std::string seedError;
    EXPECT_TRUE(seedProgramFolder(f.home.path(), KORVALOG_DATA_DIR, seedError)) << seedError;
    std::ostringstream o, e;
    const int status = runTableCommand(f.ws, args, o, e);
    out = o.str();
    err = e.str();
    return status;
}

TEST(TableCommand, ArgumentsAreCheckedBeforeAnyFileIsRead) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const std::vector<Case> cases = {
        {{}, "table needs TEST.cfg"},
        {{"T.cfg", "--x", "speed"}, "--x needs rpm, time, distance, mph or kph"},
        {{"T.cfg", "--run", "0"}, "--run needs a run number or All"},
        {{"T.cfg", "--type", "3,x"}, "--type needs whole numbers"},
        {{"T.cfg", "--report"}, "a report needs --increment above 0"},
        {{"T.cfg", "--averaging", "mean"}, "--averaging needs avg, max or min"},
        {{"T.cfg", "--filtering", "4"}, "--filtering needs a number from 0 to 3"},
        {{"T.cfg", "--hist-start", "0"}, "--hist-start needs --histogram first"},
        {{"T.cfg", "--segments", "60,,330"}, "--segments needs distances in feet"},
        {{"T.cfg", "--what"}, "unexpected argument --what"},
    };
    for (const Case& c : cases) {
        WorkspaceFixture f;
        std::string out, err;
        EXPECT_EQ(2, run(f, c.args, out, err));
        EXPECT_NE(std::string::npos, err.find(c.error)) << err;
    }
}

TEST(TableCommand, GraphOfARunAsJsonAndCsv) {
    WorkspaceFixture f;
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
    std::string out, err;
    ASSERT_EQ(0, run(f, {cfg, "--run", "1", "--code", "1,4", "--no-multipliers"}, out, err)) << err;
    EXPECT_NE(std::string::npos, out.find("\"label\": \"Vehicle MPH\"")) << out.substr(0, 400);
    EXPECT_NE(std::string::npos, out.find("\"xStart\": -2")); // two seconds before the launch
    ASSERT_EQ(0, run(f, {cfg, "--run", "1", "--code", "1,4", "--csv"}, out, err)) << err;
    EXPECT_EQ(0u, out.find("\"Time\",\"Engine RPM\",\"Vehicle MPH\"\n")) << out.substr(0, 200);
    EXPECT_NE(std::string::npos, out.find("\n-2,")) << out.substr(0, 200);
}

TEST(TableCommand, DistanceReportStopsWhereTheRunEnds) {
    WorkspaceFixture f;
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
    std::string out, err;
    ASSERT_EQ(0, run(f,
                     {cfg, "--report", "--x", "distance", "--run", "1", "--code", "4", "--start",
                      "0", "--end", "100000", "--increment", "330", "--csv"},
                     out, err))
        << err;
    // 0, 330, 660, 990, 1320 feet, and the pass ends before 1650.
    EXPECT_NE(std::string::npos, out.find("\n1320,")) << out;
    EXPECT_EQ(std::string::npos, out.find("\n1650,")) << out;
}

TEST(TableCommand, SegmentTimesAtTheGivenDistancesInRealUnits) {
    WorkspaceFixture f;
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
    std::string out, err;
    ASSERT_EQ(0, run(f,
                     {cfg, "--run", "1", "--report-type", "Segment Time Analysis", "--segments",
                      "60,330,660,1000,1320", "--csv"},
                     out, err))
        << err;
    EXPECT_EQ(0u, out.find("\"Feet\",\"Obs Time Dif\",\"Obs Total Time\"")) << out;
    EXPECT_NE(std::string::npos, out.find("\n1320,")) << out;
    // A spreadsheet reads engine RPM as RPM, not scaled for a graph's axis.
    ASSERT_EQ(0, run(f, {cfg, "--run", "1", "--code", "1", "--csv"}, out, err)) << err;
    double highest = 0;
    for (std::size_t at = out.find('\n'); at != std::string::npos; at = out.find('\n', at + 1))
        if (const std::size_t comma = out.find(',', at); comma != std::string::npos)
            highest = std::max(highest, std::atof(out.c_str() + comma + 1));
    EXPECT_GT(highest, 5000) << out.substr(0, 300);
}

TEST(TableCommand, HistogramOfEngineRpm) {
    WorkspaceFixture f(testing::exampleType("KV2 Road Course"));
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Road Course");
    std::string out, err;
    ASSERT_EQ(0, run(f,
                     {cfg, "--run", "2", "--histogram", "1", "--hist-increment", "5",
                      "--hist-start", "0", "--hist-end", "8000"},
                     out, err))
        << err;
    EXPECT_NE(std::string::npos, out.find("\"title\": \"Time at Engine RPMs")) << out;
    EXPECT_NE(std::string::npos, out.find("\"chart\"")) << out;
}

TEST(TableCommand, ALapSummaryByReportType) {
    WorkspaceFixture f(testing::exampleType("KV2 Road Course"));
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Road Course");
    std::string out, err;
    ASSERT_EQ(0, run(f, {cfg, "--report-type", "Lap Summary, Averages", "--code", "1", "--csv"},
                     out, err))
        << err;
    EXPECT_EQ(0u, out.find("\"Lap\",\"Lap Time\",\"Engine RPM, avg\"")) << out;
    EXPECT_NE(std::string::npos, out.find("\n3,")) << out;
}

} // namespace
} // namespace kvl
