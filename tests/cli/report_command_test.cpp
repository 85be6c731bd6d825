/*
 * Tests the report command through testing::runSeeded. Argument errors return status 2 with a
 * message on err. A grid of one example test is checked as CSV and as aligned text, a Performance
 * report type is checked to replace the text grid with a summary while CSV keeps the grid, and two
 * tests are compared side by side with their difference columns. Every success case calls
 * f.dialogs.allowAny() first.
 */
#include "cli/report_command.hpp"

#include "app/program_folder.hpp"
#include "base/lines.hpp"
#include "support/examples.hpp"
#include "support/seeded_command.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace kvl {
namespace {

using testing::WorkspaceFixture;

// Moves the outcome's captured streams into the caller's strings. The strings are overwritten on
// each call, never appended to.
int run(WorkspaceFixture& f, const std::vector<std::string>& args, std::string& out,
        std::string& err) {
    testing::CommandOutcome r = testing::runSeeded(f, runReportCommand, args);
    out = std::move(r.out);
    err = std::move(r.err);
    return r.status;
}

// Splits text on '\n' with getline, so a trailing newline adds no empty last element.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(ReportCommand, TakesTheTableRequestOptionsAndOneOutputForm) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Passing both --csv and --text gets the same message as passing neither, because exactly one
    // output form is required.
    const std::vector<Case> cases = {
        {{"T.cfg", "--code", "1", "--increment", "1"}, "report needs one of --csv"},
        {{"T.cfg", "--code", "1", "--increment", "1", "--csv", "--text"},
         "report needs one of --csv"},
        {{"T.cfg", "--code", "1", "--csv"}, "a report needs --increment above 0"},
        {{"T.cfg", "--increment", "1", "--csv"}, "report needs data types"},
        {{"T.cfg", "--x", "speed", "--csv"}, "--x needs rpm, time, distance, mph or kph"},
        {{"T.cfg", "--compare"}, "--compare needs a test's configuration file"},
    };
    for (const Case& c : cases) {
        WorkspaceFixture f;
        std::string out, err;
        EXPECT_EQ(2, run(f, c.args, out, err)) << c.error;
        EXPECT_NE(std::string::npos, err.find(c.error)) << err;
    }
}

TEST(ReportCommand, TheGridAsCsvAndAsTextWithItsHeaderBlocks) {
    WorkspaceFixture f;
    f.dialogs.allowAny();
    // Copies the named example test into the fixture's home folder and returns the path of its
    // configuration file.
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
    // The CSV run and the text run share these arguments, and each run appends its own output
    // form.
    const std::vector<std::string> asked = {cfg, "--run", "1", "--x",         "time", "--code",
                                            "1", "--end", "4", "--increment", ".5"};
    std::vector<std::string> args = asked;
    args.push_back("--csv");
    std::string out, err;
    ASSERT_EQ(0, run(f, args, out, err)) << err;
    const std::vector<std::string> csv = lines(out);
    ASSERT_EQ(10u, csv.size()) << out; // the headings and 0 … 4 s by 0.5 s
    EXPECT_EQ(0u, csv[0].find("Seconds,")) << csv[0];
    // The last row starts at 04.00, so seconds are written with two integer digits and two
    // decimals.
    EXPECT_EQ(0u, csv[9].find("04.00,")) << csv[9];

    args = asked;
    args.push_back("--text");
    ASSERT_EQ(0, run(f, args, out, err)) << err;
    EXPECT_EQ(0u, out.find("Type: ")) << out;
    // Counting back from the last line, nine grid rows plus one heading row make text.size() - 10
    // the row that holds "Seconds".
    const std::vector<std::string> text = lines(out);
    // Every grid line as wide as the others: the columns line up.
    const std::string& last = text.back();
    EXPECT_EQ(0u, last.find("  04.00  ")) << "right-aligned under \"Seconds\": " << last;
    EXPECT_EQ(last.size(), text[text.size() - 10].size());
    EXPECT_NE(std::string::npos, text[text.size() - 10].find("Seconds"));
}

TEST(ReportCommand, APerformanceSummaryTypePrintsTheSummaryAfterTheHeader) {
    WorkspaceFixture f;
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
    std::vector<std::string> args = {cfg,  "--x",           "time",        "--code",
                                     "1",  "--end",         "4",           "--increment",
                                     ".5", "--report-type", "Performance", "--text"};
    std::string out, err;
    ASSERT_EQ(0, run(f, args, out, err)) << err;
    EXPECT_EQ(0u, out.find("Type: ")) << out;
    // The summary names the configuration file with its extension in upper case, ".CFG".
    const std::size_t summary = out.find("\nPerformance Summary for:  KV2 Quarter Mile.CFG\n");
    EXPECT_NE(std::string::npos, summary) << out;
    // The search starts at the summary heading, so the run's line must come after it.
    EXPECT_NE(std::string::npos, out.find("\nRun 1   Time ", summary)) << out;
    EXPECT_EQ(std::string::npos, out.find("Seconds")) << "no grid: " << out;

    // Swaps the final "--text" for "--csv" and keeps every other argument.
    args.back() = "--csv";
    ASSERT_EQ(0, run(f, args, out, err)) << err;
    EXPECT_EQ(0u, out.find("Seconds,")) << "CSV keeps the grid: " << out;
}

TEST(ReportCommand, ComparedTestsSideBySideWithTheirDifferences) {
    WorkspaceFixture f;
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
    const std::string other = testing::copyExample(f.home.path(), "KV2 Quarter Mile", "OTHER");
    std::string out, err;
    ASSERT_EQ(0, run(f,
                     {cfg, "--run", "1", "--x", "time", "--code", "1", "--end", "4", "--increment",
                      ".5", "--compare", other, "--differences", "--csv"},
                     out, err))
        << err;
    const std::vector<std::string> csv = lines(out);
    // Nine grid rows plus two heading rows: the test names first, then the data type with its
    // "Dif." columns.
    ASSERT_EQ(11u, csv.size()) << out;
    // Each test gets a value column followed by an empty column. The second heading row fills
    // those empty columns with "Dif.".
    EXPECT_EQ("Seconds,KV2 Quarter Mile.CFG Run 1,,OTHER.CFG Run 1,", csv[0]);
    // The data type's heading holds a comma: quoted.
    EXPECT_EQ("\"Engine RPM, Avg\",,Dif.,,Dif.", csv[1]);
    // Both tests are copies of the same example, so the difference in the last row's final field
    // is 0.
    EXPECT_EQ(",0", csv[10].substr(csv[10].rfind(','))) << csv[10];
    std::string bytes;
    // A comparison also writes compreport1.txt into the home folder. This line checks that the
    // file can be read.
    EXPECT_TRUE(readFileBytes((f.home.path() / "compreport1.txt").string(), bytes));
}

} // namespace
} // namespace kvl
