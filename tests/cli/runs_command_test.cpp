/*
 * Tests the runs command, which prints a test's stored run table and can redetermine it from the
 * lap timer and split the runs into new tests. Argument errors return status 2. Redetermining
 * rewrites the .LAP file's run count. Numbers printed by several commands are checked to carry at
 * most 12 significant digits. A split writes new .CFG files, and a split that cannot save a run
 * leaves the original test whole and creates none of the new files.
 */
#include "cli/runs_command.hpp"

#include "cli/commands.hpp"

#include "formats/run_table.hpp"
#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace kvl {
namespace {

using testing::WorkspaceFixture;

// Joins err onto out, so the cases can search one string for messages from either stream.
int run(WorkspaceFixture& f, const std::vector<std::string>& args, std::string& out) {
    std::ostringstream o, e;
    int status = runRunsCommand(f.ws, args, o, e);
    out = o.str() + e.str();
    return status;
}

TEST(RunsCommand, ArgumentsAreCheckedBeforeAnyFileIsRead) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The --beacons value must be a whole number from 2 to 6. --split requires --redetermine, and
    // a --lap-time of 9 is below the 10 minimum.
    const std::vector<Case> cases = {
        {{}, "runs needs TEST.cfg"},
        {{"T.cfg", "--beacons", "7", "--redetermine"},
         "--beacons needs a whole number from 2 to 6"},
        {{"T.cfg", "--redetermine", "--beacons", "2.5"}, "--beacons needs"},
        {{"T.cfg", "--redetermine", "--lap-time", "9"}, "--lap-time needs a time between 10"},
        {{"T.cfg", "--split"}, "go with --redetermine"},
        {{"T.cfg", "--what"}, "unexpected argument --what"},
    };
    for (const Case& c : cases) {
        WorkspaceFixture f;
        std::string out;
        EXPECT_EQ(2, run(f, c.args, out));
        EXPECT_NE(std::string::npos, out.find(c.error)) << out;
    }
}

TEST(RunsCommand, PrintsTheStoredTableAndRedeterminesOnRequest) {
    WorkspaceFixture f(testing::exampleType("KV2 Road Course"));
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Road Course");
    std::string out;
    // The stored table has three runs and no "source" field, which appears only after a
    // redetermination.
    ASSERT_EQ(0, run(f, {cfg}, out));
    EXPECT_NE(std::string::npos, out.find("\"runCount\": 3")) << out;
    EXPECT_EQ(std::string::npos, out.find("\"source\"")) << out;

    ASSERT_EQ(0, run(f, {cfg, "--redetermine", "--beacons", "3"}, out));
    EXPECT_NE(std::string::npos, out.find("\"source\": \"lap timer\"")) << out;
    EXPECT_NE(std::string::npos, out.find("\"runCount\": 1")) << out;
    // Redetermining writes its result to the .LAP file, which now holds one run.
    EXPECT_EQ(1, runCountOf(f.home.file("KV2 Road Course.LAP")));
    // The lap time as written, not the run length left in memory.
    EXPECT_NE(std::string::npos, out.find("\"startTime\": 0,")) << out;
    // Three laps of the example, each a little over 70 s.
    const std::size_t at = out.find("\"endTime\": ");
    ASSERT_NE(std::string::npos, at) << out;
    // The offset 11 skips the text "endTime": and its trailing space, which is 1 + 7 + 1 + 1 + 1
    // characters. stod then reads the number that follows.
    const double threeLaps = std::stod(out.substr(at + 11, 20));
    // Three laps of just over 70 s each must fall between 210 and 225.
    EXPECT_GT(threeLaps, 3 * 70.0);
    EXPECT_LT(threeLaps, 3 * 75.0);
}

TEST(KvlOutput, NumbersCarryNoArithmeticNoise) {
    WorkspaceFixture f;
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
    // A start time as a sum of sample periods stores it; the file keeps it as it is.
    const std::string lap = " 1 \r\n-1.9960000000000022 , 13.785 , 201 , 2958  \r\n";
    // Written in binary so the CRLF line endings and spaces stay exactly as given. The last check
    // compares these bytes to confirm that no command rewrote the file.
    std::ofstream(f.home.path() / "KV2 Quarter Mile.LAP", std::ios::binary) << lap;
    struct Call {
        const char* command;
        std::vector<std::string> args;
    };
    const Call calls[] = {
        {"runs", {cfg}},
        {"info", {cfg}},
        {"table", {cfg, "--run", "1", "--code", "1,4,5,6"}},
        {"table", {cfg, "--run", "1", "--x", "distance", "--code", "4", "--csv"}},
    };
    // More than 12 significant digits is noise: no logger measures to that precision.
    const std::regex number(R"((?:^|[\s:,\[])-?0*(\d*)\.(\d+))");
    for (const Call& call : calls) {
        std::ostringstream out, err;
        ASSERT_EQ(0, findCommand(call.command)->run(f.ws, call.args, out, err))
            << call.command << err.str();
        const std::string text = out.str();
        // Table output has no startTime. The runs and info commands print the stored start time
        // -1.9960000000000022, which has 17 significant digits, as -1.996.
        if (std::string(call.command) != "table") {
            EXPECT_NE(std::string::npos, text.find("\"startTime\": -1.996,")) << call.command;
        }
        for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it) {
            // For example, "-1.996" gives the digits "1996", which is 4 significant digits.
            // "0.00123" gives the digits "00123", whose first non-zero is at index 2, which is 3
            // significant digits. All zeros give npos, which min clamps to the size, for 0
            // significant digits.
            const std::string digits = (*it)[1].str() + (*it)[2].str();
            const std::size_t significant =
                digits.size() - std::min(digits.find_first_not_of('0'), digits.size());
            EXPECT_LE(significant, 12u) << call.command << ": " << it->str();
        }
    }
    EXPECT_EQ(lap, testing::readBytes(f.home.path() / "KV2 Quarter Mile.LAP"));
}

TEST(RunsCommand, SplitPrintsTheOriginalAndEveryNewTest) {
    WorkspaceFixture f;
    f.dialogs
        .allowAny() // default answers: Yes to breaking up and to the numbers
        .expectInput("Enter a new File Name for 2nd Run.", "KV1 Three Passes-2")
        .expectInput("Enter a new File Name for 3rd Run.", "KV1 Three Passes-3");
    const std::string cfg = testing::copyExample(f.home.path(), "KV1 Three Passes");
    std::string out;
    // The default answers accept both splitting and the suggested numbers, and the two inputs name
    // the new tests.
    ASSERT_EQ(0, run(f, {cfg, "--redetermine", "--split"}, out));
    EXPECT_NE(std::string::npos, out.find("KV1 Three Passes-2.CFG")) << out;
    EXPECT_NE(std::string::npos, out.find("KV1 Three Passes-3.CFG")) << out;
    // After the split, the original test and the third new test each hold one run.
    EXPECT_EQ(1, runCountOf(f.home.file("KV1 Three Passes.LAP")));
    EXPECT_EQ(1, runCountOf(f.home.file("KV1 Three Passes-3.LAP")));
}

TEST(RunsCommand, ASplitThatCannotSaveARunFailsAndKeepsTheTestWhole) {
    WorkspaceFixture f;
    f.dialogs.allowAny()
        .expectInput("Enter a new File Name for 2nd Run.", "KV1 Three Passes-2")
        .expectInput("Enter a new File Name for 3rd Run.", "KV1 Three Passes-3");
    const std::string cfg = testing::copyExample(f.home.path(), "KV1 Three Passes");
    // A folder where the 3rd run's run/lap index must go.
    std::filesystem::create_directories(f.home.path() / "KV1 Three Passes-3.LAP" / "kept");
    std::string out;
    EXPECT_EQ(1, run(f, {cfg, "--redetermine", "--split"}, out));
    EXPECT_NE(std::string::npos, out.find("kvl: the test could not be broken up")) << out;
    // The failed split leaves nothing behind. The original still holds three runs, no new .CFG,
    // .DAT or second .LAP file exists, and the blocking folder is untouched.
    EXPECT_EQ(3, runCountOf(f.home.file("KV1 Three Passes.LAP")));
    for (const char* ext : {".CFG", ".DAT"}) {
        EXPECT_FALSE(
            std::filesystem::exists(f.home.path() / ("KV1 Three Passes-2" + std::string(ext))));
        EXPECT_FALSE(
            std::filesystem::exists(f.home.path() / ("KV1 Three Passes-3" + std::string(ext))));
    }
    EXPECT_FALSE(std::filesystem::exists(f.home.path() / "KV1 Three Passes-2.LAP"));
    EXPECT_TRUE(std::filesystem::exists(f.home.path() / "KV1 Three Passes-3.LAP" / "kept"));
}

} // namespace
} // namespace kvl
