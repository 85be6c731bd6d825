/*
 * Tests the report command's --pdf output by running pdftotext on the written file and searching
 * the extracted text. One example of each application type must produce a sheet that holds the
 * printout's title, the test's name and a table heading. A PDF path inside a folder that does not
 * exist must end with status 1, an expected dialog, and no file left behind.
 */
#include "cli/report_command.hpp"

#include "app/program_folder.hpp"
#include "support/child_process.hpp"
#include "support/examples.hpp"
#include "support/seeded_command.hpp"
#include "support/temp_folder.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace kvl {
namespace {

using testing::WorkspaceFixture;

// Keeps only err and the status, because the PDF itself is the output under test.
int run(WorkspaceFixture& f, const std::vector<std::string>& args, std::string& err) {
    testing::CommandOutcome r = testing::runSeeded(f, runReportCommand, args);
    err = std::move(r.err);
    return r.status;
}

// A shop makes a customer sheet of each test from a script: the printout's header, the test's
// header blocks and the table, read back from the PDF.
TEST(ReportCommand, PdfIsThePrintoutOfEveryApplicationType) {
    for (const testing::TypedExample& example : testing::kExampleOfEachType) {
        SCOPED_TRACE(example.name);
        // The fixture is built with the example's own application type.
        WorkspaceFixture f(example.type);
        const std::string cfg = testing::copyExample(f.home.path(), example.name);
        const std::string pdf = (f.home.path() / "sheet.pdf").string();
        std::string err;
        ASSERT_EQ(0, run(f,
                         {cfg, "--run", "1", "--x", "time", "--increment", "0.5", "--code", "1",
                          "--pdf", pdf},
                         err))
            << err;
        // "-layout" keeps the columns in place, and "-" sends the extracted text to the program's
        // output.
        const testing::RunResult text = testing::runProgram(PDFTOTEXT_PATH, {"-layout", pdf, "-"});
        EXPECT_NE(std::string::npos, text.out.find("Korvalog Data Analyzer v3.2")) << text.out;
        EXPECT_NE(std::string::npos,
                  text.out.find("Test: " + std::string(example.name).substr(0, 17)))
            << text.out;
        EXPECT_NE(std::string::npos, text.out.find("Engine RPM")) << text.out;
    }
}

TEST(ReportCommand, PdfThatCannotBeWrittenLeavesNothing) {
    WorkspaceFixture f;
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
    const std::filesystem::path pdf = f.home.path() / "no such folder" / "sheet.pdf";
    // The failure must be reported through a dialog, and done() below confirms that the expected
    // dialog appeared.
    f.dialogs.expect("could not be written");
    std::string err;
    EXPECT_EQ(1, run(f,
                     {cfg, "--run", "1", "--x", "time", "--increment", "0.5", "--code", "1",
                      "--pdf", pdf.string()},
                     err));
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_TRUE(f.dialogs.done());
}

} // namespace
} // namespace kvl
