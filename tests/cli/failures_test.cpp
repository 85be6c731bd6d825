// What every command does when a test cannot serve it: a reason on standard error, a non-zero
// status, and the user's files as they were.

#include "app/program_folder.hpp"
#include "cli/commands.hpp"
#include "formats/raw_header.hpp"
#include "library/config_file.hpp"
#include "platform/console_dialogs.hpp"
#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace kvl {
namespace {

namespace fs = std::filesystem;

// Also the base name of the copy's files: file(".DAT") gives "<home>/KV2 Quarter Mile.DAT".
constexpr const char* kExample = "KV2 Quarter Mile";

struct Outcome {
    int status;
    std::string out, err;
};

// A copy of the example in a fresh program folder; `dialogs` answers its questions.
struct Copy {
    // ws is built from home.path(), which works only because home is declared before ws and so is
    // constructed first. Reordering those two fields would hand ws a path from an unbuilt folder.
    explicit Copy(UserDialogs& dialogs) : ws(ApplicationType::DragRacing, home.path(), dialogs) {
        std::string error;
        EXPECT_TRUE(seedProgramFolder(home.path(), KORVALOG_DATA_DIR, error)) << error;
        cfg = testing::copyExample(home.path(), kExample);
    }
    fs::path file(const char* extension) const {
        return home.path() / (kExample + std::string(extension));
    }
    // Only a first argument of exactly "TEST" is replaced by the copy's .cfg path, so tests can
    // write their calls without knowing the temporary folder.
    Outcome run(const std::string& name, std::vector<std::string> args) {
        if (!args.empty() && args[0] == "TEST") args[0] = cfg;
        std::ostringstream out, err;
        const int status = findCommand(name)->run(ws, args, out, err);
        return {status, out.str(), err.str()};
    }
    testing::TempFolder home;
    Workspace ws;
    std::string cfg;
};

TEST(CommandFailures, EveryFailureSaysWhyOnStandardError) {
    struct Damage {
        const char* name;
        void (*apply)(const Copy&);
        const char* reason;
    };
    // The two short-file cases differ: 100 bytes is kHeaderV1Size - 2 and falls short of the
    // 102-byte first header. The 500-byte file holds that header but not the 1634-byte header the
    // example's own file needs.
    const Damage damages[] = {
        {"no raw data file", [](const Copy& c) { fs::remove(c.file(".DAT")); }, ".DAT is missing"},
        {"empty raw data file", [](const Copy& c) { testing::writeBytes(c.file(".DAT"), ""); },
         ".DAT is empty"},
        {"raw data folder",
         [](const Copy& c) {
             fs::remove(c.file(".DAT"));
             fs::create_directory(c.file(".DAT"));
         },
         ".DAT is a folder"},
        {"raw data shorter than the first header",
         [](const Copy& c) { fs::resize_file(c.file(".DAT"), kHeaderV1Size - 2); },
         "holds 100 bytes, less than its 102-byte header"},
        {"raw data shorter than its own header",
         [](const Copy& c) { fs::resize_file(c.file(".DAT"), 500); },
         "holds 500 bytes, less than its 1634-byte header"},
    };
    struct Call {
        const char* command;
        std::vector<std::string> args;
        int status; // with unusable raw data
    };
    // Each status applies with any of the damages. info and runs without --redetermine still
    // succeed with 0, yet they must name the damage on standard error.
    const Call calls[] = {
        {"info", {"TEST"}, 0}, // shows what the test holds, and says what is missing
        {"channel", {"TEST", "--row", "1"}, 1},
        {"table", {"TEST", "--code", "1"}, 1},
        {"runs", {"TEST"}, 0}, // the stored run table needs no samples
        {"runs", {"TEST", "--redetermine"}, 1},
        {"despike", {"TEST", "--check"}, 1},
        {"despike", {"TEST"}, 1},
    };
    // Five damages times seven calls give 35 runs, each on its own fresh copy and dialogs, so no
    // damage or edit carries over.
    for (const Damage& d : damages)
        for (const Call& call : calls) {
            testing::ScriptedDialogs dialogs;
            dialogs.allowAny();
            Copy copy(dialogs);
            d.apply(copy);
            // The .LAP bytes are read before the call; every command, failing or not, must leave
            // them unchanged.
            const std::string lap = testing::readBytes(copy.file(".LAP"));
            const Outcome o = copy.run(call.command, call.args);
            // Label for failure messages. A call with only "TEST" gives, for example, "runs , no
            // raw data file".
            const std::string what = std::string(call.command) + " " +
                                     (call.args.size() > 1 ? call.args[1] : "") + ", " + d.name;
            EXPECT_EQ(call.status, o.status) << what << "\n" << o.err;
            EXPECT_NE(std::string::npos, o.err.find(d.reason)) << what << "\n" << o.err;
            // Standard output is only required empty on failure, because info and runs print what
            // they can even when the raw data is unusable.
            if (call.status != 0) {
                EXPECT_EQ("", o.out) << what;
            }
            EXPECT_EQ(lap, testing::readBytes(copy.file(".LAP"))) << what;
        }
}

TEST(CommandFailures, AMissingTestIsNamed) {
    for (const char* command : {"info", "channel", "table", "runs", "despike", "codes"}) {
        testing::ScriptedDialogs dialogs;
        dialogs.allowAny();
        Copy copy(dialogs);
        const std::string missing = (copy.home.path() / "none.CFG").string();
        std::vector<std::string> args = {missing};
        // channel and table get their required options, so the failure comes from the missing test
        // and not from the command line.
        if (std::string(command) == "channel") args.insert(args.end(), {"--row", "1"});
        if (std::string(command) == "table") args.insert(args.end(), {"--code", "1"});
        const Outcome o = copy.run(command, args);
        EXPECT_EQ(1, o.status) << command;
        EXPECT_EQ("", o.out) << command;
        EXPECT_NE(std::string::npos, o.err.find("could not read the test " + missing))
            << command << "\n"
            << o.err;
    }
}

TEST(CommandFailures, DespikeDeclinedEditsNothingAndSaysSo) {
    testing::ScriptedDialogs dialogs;
    // The warning's default answer is No, so this is how the edit gets declined.
    dialogs.allowAny(); // the warning's default answer is No
    Copy copy(dialogs);
    const std::string dat = testing::readBytes(copy.file(".DAT"));
    // A declined despike still prints its JSON with edited false, but exits with 1 and leaves the
    // .DAT untouched.
    Outcome o = copy.run("despike", {"TEST"});
    EXPECT_EQ(1, o.status);
    EXPECT_NE(std::string::npos, o.out.find("\"edited\": false")) << o.out;
    EXPECT_NE(std::string::npos, o.err.find("kvl despike: nothing was edited")) << o.err;
    EXPECT_EQ(dat, testing::readBytes(copy.file(".DAT")));
    // --check afterwards succeeds with an empty standard error, so the earlier status 1 came from
    // the declined edit and not from the data.
    o = copy.run("despike", {"TEST", "--check"});
    EXPECT_EQ(0, o.status) << o.err;
    EXPECT_EQ("", o.err);
}

TEST(ReadingCommands, ChangeNoFileWithoutYes) {
    // The table needs a run file; a reading command does not make one.
    for (const auto policy : {ConsoleDialogs::Policy::ReadOnly, ConsoleDialogs::Policy::Yes}) {
        std::ostringstream messages;
        // The last argument is the reason ConsoleDialogs records beside its automatic answer, as
        // the expected "  -> No (...)" line below shows.
        ConsoleDialogs dialogs(messages, policy, "kvl table changes no file without --yes");
        Copy copy(dialogs);
        // With the .LAP gone, table needs a new run file, which forces the question about changing
        // files.
        fs::remove(copy.file(".LAP"));
        const std::string cfg = testing::readBytes(copy.file(".CFG"));
        const Outcome o = copy.run("table", {"TEST", "--code", "1"});
        const bool yes = policy == ConsoleDialogs::Policy::Yes;
        // With Yes the run file is written and the table succeeds with 0. With ReadOnly it is
        // declined and the command exits with 1.
        EXPECT_EQ(yes ? 0 : 1, o.status) << messages.str() << o.err;
        EXPECT_EQ(yes, fs::exists(copy.file(".LAP")));
        // The remaining checks concern only the ReadOnly run, where no file may change.
        if (yes) continue;
        EXPECT_EQ(cfg, testing::readBytes(copy.file(".CFG")));
        EXPECT_NE(std::string::npos,
                  messages.str().find("  -> No (kvl table changes no file without --yes)\n"))
            << messages.str();
        EXPECT_NE(std::string::npos, o.err.find("kvl table: no table was computed")) << o.err;
    }
}

TEST(ReadingCommands, DoNotConvertATestOfAnotherApplicationType) {
    // The test is written as a road racing one, while Copy's workspace is drag racing. Reading it
    // would need a conversion, which the ReadOnly dialogs decline.
    testing::WorkspaceFixture road(ApplicationType::RoadRacing);
    const std::string path = road.home.file("Road.CFG");
    ASSERT_TRUE(writeConfigFile(road.ws, ConfigKind::Test, WriteMode::ChosenPath, path));
    const std::string before = testing::readBytes(path);

    std::ostringstream messages;
    ConsoleDialogs dialogs(messages, ConsoleDialogs::Policy::ReadOnly,
                           "kvl info changes no file without --yes");
    Copy copy(dialogs);
    const Outcome o = copy.run("info", {path});
    EXPECT_EQ(1, o.status);
    EXPECT_EQ("", o.out);
    EXPECT_EQ(before, testing::readBytes(path));
    EXPECT_NE(std::string::npos, messages.str().find("-> No (kvl info changes no file"))
        << messages.str();
    EXPECT_NE(std::string::npos, o.err.find("kvl info: could not read the test")) << o.err;
}

} // namespace
} // namespace kvl
