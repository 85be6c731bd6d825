/*
 * Tests the support commands: showing the recent-changes document and preparing a mail message
 * with a test's files. RecordingLauncher takes the place of starting outside programs, so send can
 * be checked without a mail program. Listing a program as missing drives the path where nothing
 * can be started.
 */
#include "app/support_commands.hpp"
#include "platform/launcher.hpp"

#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace kvl {
namespace {

namespace fs = std::filesystem;

// Records what would be started; programs named in `missing` cannot be started.
struct RecordingLauncher final : Launcher {
    std::vector<std::string> missing;
    std::vector<std::vector<std::string>> started;
    // A program named in missing returns false and is not recorded. Otherwise the call is stored
    // as the program followed by its arguments, so tests can check index 0 and the last argument.
    bool start(const std::string& program, const std::vector<std::string>& arguments) override {
        for (const auto& m : missing)
            if (m == program) return false;
        std::vector<std::string> call{program};
        call.insert(call.end(), arguments.begin(), arguments.end());
        started.push_back(call);
        return true;
    }
};

TEST(showRecentChanges, CopiesTheDocumentAndShowsTheCopyInTheProgramsOwnWindow) {
    testing::WorkspaceFixture f;
    // Written by an older system: Windows-1252 and CR LF.
    testing::writeBytes(f.home.path() / "ReadMe.doc", "Changes\r\n- 5\xb0 of spark\r\n");
    f.dialogs
        .expectExactly("When you are finished viewing the README.DOC document, click on the "
                       "[X] box in the upper right corner to return to the Korvalog "
                       "Analyzer.")
        .expectDocument("readme1.doc");
    EXPECT_TRUE(showRecentChanges(f.ws));
    EXPECT_TRUE(f.dialogs.done());
    EXPECT_EQ("Changes\r\n- 5\xb0 of spark\r\n", testing::readBytes(f.home.path() / "readme1.doc"));
    EXPECT_EQ(std::vector<std::string>{"Changes\r\n- 5\u00b0 of spark\r\n"}, f.dialogs.documents());
}

// Covers two failures. In the first, the copy is made but no viewer takes it, which ends in
// kNoViewer. In the second, there is no readme at all, which gives a missing-file message and
// leaves no copy.
TEST(showRecentChanges, SaysSoWhenNothingCanShowItOrThereIsNothingToShow) {
    testing::WorkspaceFixture f;
    // The lower-case name is still found as the document.
    testing::writeBytes(f.home.path() / "readme.doc", "changes");
    f.dialogs.expect("When you are finished viewing")
        .expectDocument("readme1.doc", false)
        .expectExactly(kNoViewer);
    EXPECT_FALSE(showRecentChanges(f.ws));
    EXPECT_TRUE(f.dialogs.done());

    testing::WorkspaceFixture empty;
    empty.dialogs.expect("Can't find this file:");
    EXPECT_FALSE(showRecentChanges(empty.ws));
    EXPECT_FALSE(fs::exists(empty.home.path() / "readme1.doc"));
}

// The subject uses the first heading line with its spaces trimmed. The lap file is attached third
// even though its name differs in letter case from the test's.
TEST(EmailScreen, AttachesTheThreeFilesOrShowsThemWhenNoMailProgramStarts) {
    testing::WorkspaceFixture f;
    fs::create_directories(f.home.path() / "t");
    for (const char* name : {"Run 3.CFG", "Run 3.DAT", "run 3.lap"})
        testing::writeBytes(f.home.path() / "t" / name, "x");
    f.ws.current.testPath = (f.home.path() / "t/Run 3.CFG").string();
    f.ws.preferences.headingLines[0] = " Fast Shop ";
    EmailScreen screen(f.ws);
    EXPECT_EQ("Korvalog Files from Fast Shop", screen.subject());
    std::vector<std::string> files = screen.attachments();
    ASSERT_EQ(3u, files.size());
    EXPECT_EQ((f.home.path() / "t/run 3.lap").string(), files[2]);

    RecordingLauncher launcher;
    // chosen selects which support address is used; it is passed as the last argument.
    screen.chosen = 1;
    screen.message = "Why is the 60 ft slow?";
    f.dialogs.expect("handed to your mail program");
    EXPECT_TRUE(screen.send(launcher));
    ASSERT_EQ(1u, launcher.started.size());
    const auto& call = launcher.started[0];
    EXPECT_EQ("xdg-email", call[0]);
    EXPECT_EQ(kSupportAddresses[1], call.back());
    // Each of the three files gets its own --attach option.
    EXPECT_EQ(3, std::count(call.begin(), call.end(), std::string("--attach")));

    // When the mail program cannot be started, send returns false and lists the files for the
    // user, the first on an indented line.
    launcher.missing = {"xdg-email"};
    f.dialogs.expect("Please send these files with your own mail program:\n    " + files[0]);
    EXPECT_FALSE(screen.send(launcher));
}

} // namespace
} // namespace kvl
