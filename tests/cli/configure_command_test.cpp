// `kvl configure`: its command line, and what it says when there is no box to talk to.

#include "app/program_folder.hpp"
#include "cli/configure_command.hpp"
#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace kvl {
namespace {

// Holds the exit status with everything written to each stream, so a test can check that a refused
// command line prints nothing on standard output.
struct Outcome {
    int status;
    std::string out, err;
};

// Runs the command on fresh string streams and returns its status with both streams' text.
Outcome configure(Workspace& ws, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = runConfigureCommand(ws, args, out, err);
    return {status, out.str(), err.str()};
}

TEST(ConfigureCommand, WrongCommandLines) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Each case carries one fault. The error is matched as a substring, so "--port needs" passes
    // whatever range text follows it. Port 0, two modes, a repeated --save and a non-.cfg name are
    // all refused, and configure does not accept --segment at all.
    const Case cases[] = {
        {{"--device", "/dev/null", "--compare"}, "configure needs TEST.cfg"},
        {{"T.cfg", "--compare"}, "give either --device or --port"},
        {{"T.cfg", "--device", "/dev/null", "--port", "2", "--save"},
         "give either --device or --port"},
        {{"T.cfg", "--device", "/dev/null"}, "give one of --compare, --save or --check-memory"},
        {{"T.cfg", "--port", "1", "--compare", "--save"},
         "give one of --compare, --save or --check-memory"},
        {{"T.cfg", "--port", "1", "--save", "--save"},
         "give one of --compare, --save or --check-memory"},
        {{"T.txt", "--port", "1", "--compare"}, "TEST must be a test's .cfg file"},
        {{"T.cfg", "--port", "0", "--compare"}, "--port needs"},
        {{"T.cfg", "--port", "1", "--baud", "4800", "--compare"}, "--baud needs 9600 or 38400"},
        {{"T.cfg", "--port", "1", "--segment", "2", "--compare"}, "unexpected argument --segment"},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case keeps one case's workspace state out of the next.
        testing::WorkspaceFixture f;
        const Outcome o = configure(f.ws, c.args);
        EXPECT_EQ(2, o.status) << c.error;
        EXPECT_NE(std::string::npos, o.err.find(c.error)) << c.error << "\n" << o.err;
        EXPECT_EQ("", o.out);
    }
}

TEST(ConfigureCommand, WithoutABoxSaysWhyAndPrintsNothing) {
    testing::WorkspaceFixture f;
    // allowAny lets the dialogs raised by the failed attempts below pass without failing the test.
    f.dialogs.allowAny();
    std::string error;
    ASSERT_TRUE(seedProgramFolder(f.home.path(), KORVALOG_DATA_DIR, error)) << error;
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");

    // A missing test file gives status 1, a failure at run time, not the 2 of a refused command
    // line.
    Outcome o = configure(f.ws, {f.home.file("Missing.cfg"), "--device", "/dev/null", "--compare"});
    EXPECT_EQ(1, o.status);
    EXPECT_NE(std::string::npos, o.err.find("Missing.cfg could not be read")) << o.err;

    // The device cannot be opened in any of the three modes, so each ends with status 1 and empty
    // standard output, and standard error carries both reasons.
    for (const char* mode : {"--compare", "--save", "--check-memory"}) {
        o = configure(f.ws, {cfg, "--device", f.home.file("no-such-device"), mode});
        EXPECT_EQ(1, o.status) << mode;
        EXPECT_EQ("", o.out) << mode;
        // The device's own reason, then the command's.
        EXPECT_NE(std::string::npos, o.err.find("no-such-device")) << o.err;
        EXPECT_NE(std::string::npos, o.err.find("kvl configure: no Korvalog II answered")) << o.err;
    }
}

} // namespace
} // namespace kvl
