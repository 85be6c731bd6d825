/*
 * Tests the table command through testing::runSeeded. Argument errors are refused with status 2
 * before the test is read. Data types the test cannot serve also return status 2, with nothing on
 * out and a "kvl table: " message. Successful runs on the example tests check CSV headers with
 * units, distance tables that start at the launch, report and segment grids, a histogram, and a
 * lap summary selected by report type.
 */
#include "cli/table_command.hpp"

#include "app/program_folder.hpp"
#include "support/examples.hpp"
#include "support/seeded_command.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace kvl {
namespace {

using testing::WorkspaceFixture;

// Overwrites out and err with the command's captured streams and returns its status.
int run(WorkspaceFixture& f, const std::vector<std::string>& args, std::string& out,
        std::string& err) {
    testing::CommandOutcome r = testing::runSeeded(f, runTableCommand, args);
    out = std::move(r.out);
    err = std::move(r.err);
    return r.status;
}

TEST(TableCommand, ArgumentsAreCheckedBeforeAnyFileIsRead) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Among these, --run 0 is refused, --data entries must be whole numbers, --filtering must be
    // between 0 and 3, and an empty entry in --segments is refused. --histogram still needs data
    // types, and --report with no --increment asks for one above 0.
    const std::vector<Case> cases = {
        {{}, "table needs TEST.cfg"},
        {{"T.cfg", "--x", "speed"}, "--x needs rpm, time, distance, mph or kph"},
        {{"T.cfg", "--run", "0"}, "--run needs a run number or All"},
        {{"T.cfg", "--data", "3,x"}, "--data needs whole numbers"},
        // The application type is a global option, given before the command.
        {{"T.cfg", "--type", "5,7"}, "unexpected argument --type"},
        {{"T.cfg", "--run", "1"}, "table needs data types: --data P,... or --code C,..."},
        {{"T.cfg", "--histogram", "5"}, "table needs data types"},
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

TEST(TableCommand, DataTypesTheTestCannotServeAreACommandLineError) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Code 22 is refused like 99, so the codes are not contiguous. A negative code names a channel
    // row one past its magnitude, so -140 names row 141. Plot-type positions 0 and 61 hold no data
    // type.
    const std::vector<Case> cases = {
        {{"--code", "1,99"}, "no quantity has the code 99 (kvl codes lists them)"},
        {{"--code", "22"}, "no quantity has the code 22"},
        {{"--code", "-140"}, "code -140 names channel row 141, which the test does not use"},
        {{"--data", "0"}, "plot-type position 0 holds no data type"},
        {{"--data", "61"}, "plot-type position 61 holds no data type"},
    };
    WorkspaceFixture f;
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
    for (const Case& c : cases) {
        // Each case's arguments are appended after the test, the run and --csv.
        std::vector<std::string> args = {cfg, "--run", "1", "--csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string out, err;
        EXPECT_EQ(2, run(f, args, out, err)) << c.error;
        EXPECT_EQ("", out) << c.error;
        // A match at position 0 means err begins with the command's prefix followed by the
        // message.
        EXPECT_EQ(0u, err.find(std::string("kvl table: ") + c.error)) << err;
    }
}

TEST(TableCommand, CsvHeadersCarryUnits) {
    struct Case {
        std::vector<std::string> args;
        const char* header;
    };
    // Each header is "name (units)" and quoted. The first column is the x axis: time unless --x
    // says otherwise, Engine RPM for --x rpm, and Feet for --x distance. A report adds its
    // averaging to the name, as in "Vehicle MPH, Avg".
    const std::vector<Case> cases = {
        {{"--code", "1,4"}, "\"Time (s)\",\"Engine RPM (RPM)\",\"Vehicle MPH (mph)\""},
        // The time column carries code 12 like distance; its units are the axis's.
        {{"--x", "distance", "--code", "5,12"}, "\"Feet (ft)\",\"Accel Gs (g)\",\"Feet (ft)\""},
        {{"--x", "rpm", "--code", "6,7,15"},
         "\"Engine RPM (RPM)\",\"Tq (lb-ft)\",\"HP (HP)\",\"Run Time (s)\""},
        {{"--report", "--x", "distance", "--increment", "60", "--code", "4"},
         "\"Feet (ft)\",\"Vehicle MPH, Avg (mph)\""},
        // A quantity outside the plot-type list is named by the code list; a ratio has no units.
        {{"--code", "23,8"},
         "\"Time (s)\",\"Brake specific fuel consumption (lb/HP/h)\",\"Trans Ratio\""},
    };
    WorkspaceFixture f;
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
    for (const Case& c : cases) {
        std::vector<std::string> args = {cfg, "--run", "1", "--csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string out, err;
        ASSERT_EQ(0, run(f, args, out, err)) << c.header << "\n" << err;
        // Compares only the first line, including its newline.
        EXPECT_EQ(std::string(c.header) + "\n", out.substr(0, out.find('\n') + 1));
    }
}

TEST(TableCommand, ADistanceTableStartsWhenTheCarLeaves) {
    WorkspaceFixture f;
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
    std::string out, err;
    ASSERT_EQ(0, run(f, {cfg, "--run", "1", "--x", "distance", "--code", "1", "--csv"}, out, err))
        << err;
    std::istringstream lines(out);
    std::string header, first, second;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, second);
    // One 0-ft row, at the launch RPM rather than the idle the car waited at, then motion.
    ASSERT_EQ(0u, first.find("0,")) << out.substr(0, 300);
    // The +2 skips the "0," that starts the row, so the engine RPM value is read.
    EXPECT_GT(std::atof(first.c_str() + 2), 2000) << first;
    // The second row's distance is above zero, so only one row sits at 0 ft.
    EXPECT_GT(std::atof(second.c_str()), 0) << second;
    // JSON tells the same rows.
    ASSERT_EQ(0, run(f, {cfg, "--run", "1", "--x", "distance", "--code", "1"}, out, err)) << err;
    // The x array starts at 0, and its next value begins with "0.", so the second row is under one
    // foot.
    EXPECT_NE(std::string::npos, out.find("\"x\": [\n    0,\n    0.")) << out.substr(0, 600);
    // Its time grid starts at the launch, two seconds into the run.
    const std::size_t at = out.find("\"xStart\": ");
    ASSERT_NE(std::string::npos, at) << out.substr(0, 600);
    // The offset 10 skips the text "xStart": and its trailing space, which is 1 + 6 + 1 + 1 + 1
    // characters.
    EXPECT_NEAR(0, std::atof(out.c_str() + at + 10), 0.1) << out.substr(at, 30);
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
    EXPECT_EQ(0u, out.find("\"Time (s)\",\"Engine RPM (RPM)\",\"Vehicle MPH (mph)\"\n"))
        << out.substr(0, 200);
    // The CSV time column also starts at -2, two seconds before the launch.
    EXPECT_NE(std::string::npos, out.find("\n-2,")) << out.substr(0, 200);
}

TEST(TableCommand, DistanceReportStopsWhereTheRunEnds) {
    WorkspaceFixture f;
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
    std::string out, err;
    // The --end of 100000 ft lies far past the pass, so the grid stops where the run's data ends
    // instead of at that value.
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
    // A segment analysis gives a time difference and a running total at each distance in
    // --segments, with distances in feet.
    EXPECT_EQ(0u, out.find("\"Feet (ft)\",\"Obs Time Dif (s)\",\"Obs Total Time (s)\"")) << out;
    EXPECT_NE(std::string::npos, out.find("\n1320,")) << out;
    // A spreadsheet reads engine RPM as RPM, not scaled for a graph's axis.
    ASSERT_EQ(0, run(f, {cfg, "--run", "1", "--code", "1", "--csv"}, out, err)) << err;
    double highest = 0;
    // The scan starts at the first newline, so the header is skipped. For each later line it reads
    // the value after the first comma, which is the engine RPM column.
    for (std::size_t at = out.find('\n'); at != std::string::npos; at = out.find('\n', at + 1))
        if (const std::size_t comma = out.find(',', at); comma != std::string::npos)
            highest = std::max(highest, std::atof(out.c_str() + comma + 1));
    // Only unscaled RPM values reach above 5000.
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
    // A histogram is written as JSON with a title and a "chart" member.
    EXPECT_NE(std::string::npos, out.find("\"title\": \"Time at Engine RPMs")) << out;
    EXPECT_NE(std::string::npos, out.find("\"chart\"")) << out;
}

TEST(TableCommand, ALapSummaryByReportType) {
    WorkspaceFixture f(testing::exampleType("KV2 Road Course"));
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Road Course");
    std::string out, err;
    // The report type's own name holds a comma, yet it is passed as a single argument.
    ASSERT_EQ(0, run(f, {cfg, "--report-type", "Lap Summary, Averages", "--code", "1", "--csv"},
                     out, err))
        << err;
    EXPECT_EQ(0u, out.find("\"Lap\",\"Lap Time (s)\",\"Engine RPM, avg (RPM)\"")) << out;
    // The road course example has at least three laps, so a row for lap 3 appears.
    EXPECT_NE(std::string::npos, out.find("\n3,")) << out;
}

} // namespace
} // namespace kvl
