// `kvl download`: its command line, and what a download that cannot happen leaves behind.

#include "app/program_folder.hpp"
#include "cli/download_command.hpp"
#include "library/master_specs.hpp"
#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace kvl {
namespace {

namespace fs = std::filesystem;

// Exit status plus the full text of each stream, so a test can check that nothing reached standard
// output.
struct Outcome {
    int status;
    std::string out, err;
};

// Runs the command on fresh string streams and returns its status with both texts.
Outcome download(Workspace& ws, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = runDownloadCommand(ws, args, out, err);
    return {status, out.str(), err.str()};
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> contents(const fs::path& folder) {
    // Keys are paths relative to the folder and values are raw bytes, so two snapshots of the same
    // folder compare equal as maps. Folders themselves are not recorded, only the regular files
    // inside them.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = testing::readBytes(entry.path());
    return files;
}

TEST(DownloadCommand, WrongCommandLines) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Segment 0 and 16 are both refused, as are port 21, baud 19200 and a --device with no value
    // after it. Each of these is a usage error with status 2.
    const Case cases[] = {
        {{"--device", "/dev/null"}, "OUT.cfg"},
        {{"OUT.cfg"}, "give either --device or --port"},
        {{"OUT.cfg", "--device", "/dev/null", "--port", "2"}, "give either --device or --port"},
        {{"OUT.txt", "--device", "/dev/null"}, "OUT must be a test's .cfg file"},
        {{"OUT.cfg", "--port", "21"}, "--port needs"},
        {{"OUT.cfg", "--port", "1", "--baud", "19200"}, "--baud needs 9600 or 38400"},
        {{"OUT.cfg", "--port", "1", "--segment", "0"}, "--segment needs"},
        {{"OUT.cfg", "--port", "1", "--segment", "16"}, "--segment needs"},
        {{"OUT.cfg", "--port", "1", "--device"}, "--device needs"},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, so no case sees files or state left by an earlier one.
        testing::WorkspaceFixture f;
        const Outcome o = download(f.ws, c.args);
        EXPECT_EQ(2, o.status) << c.error;
        EXPECT_NE(std::string::npos, o.err.find(c.error)) << o.err;
        EXPECT_EQ("", o.out);
    }
}

TEST(DownloadCommand, ANewTestNeedsTheMasterLoggerSpecs) {
    // No program folder is seeded here, so the download fails with status 1, names
    // kMasterLoggerFile, and never creates the target .cfg.
    testing::WorkspaceFixture f;
    const std::string target = f.home.file("New.cfg");
    const Outcome o = download(f.ws, {target, "--device", f.home.file("no-such-device")});
    EXPECT_EQ(1, o.status);
    EXPECT_NE(std::string::npos, o.err.find(kMasterLoggerFile)) << o.err;
    EXPECT_FALSE(fs::exists(target));
}

TEST(DownloadCommand, ADeviceThatCannotBeOpenedLeavesTheTestAsItWas) {
    testing::WorkspaceFixture f;
    f.dialogs.allowAny();
    std::string error;
    ASSERT_TRUE(seedProgramFolder(f.home.path(), KORVALOG_DATA_DIR, error)) << error;
    const std::string cfg = testing::copyExample(f.home.path(), "KV2 Quarter Mile");
    // Snapshot of every file before the attempt; the test passes only if the folder is
    // byte-for-byte the same afterwards.
    const auto before = contents(f.home.path());

    const Outcome o = download(f.ws, {cfg, "--device", f.home.file("no-such-device")});
    EXPECT_EQ(1, o.status);
    EXPECT_NE(std::string::npos, o.err.find("the download failed")) << o.err;
    EXPECT_EQ("", o.out);
    // The device's own reason reached the user.
    ASSERT_FALSE(f.dialogs.shown().empty());
    EXPECT_NE(std::string::npos, f.dialogs.shown().front().text.find("no-such-device"));
    EXPECT_EQ(before, contents(f.home.path()));
}

} // namespace
} // namespace kvl
