/*
 * Checks the program's start-up helpers: the window title built from application type and file
 * name, the choice of program folder from an option or the environment, seeding that folder from
 * supplied data, and parsing of shared and desktop command lines. Each test calls a helper
 * directly and compares its returned value or its output argument. The folder-choice test changes
 * process environment variables and leaves KORVALOG_HOME unset and HOME set to a fixed path
 * afterwards.
 */
#include "app/program.hpp"
#include "app/program_folder.hpp"
#include "app/start_options.hpp"

#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(UpdateTitle, ShowsTheProductLineAndTheFileName) {
    EXPECT_EQ(" Drag Race Korvalog v3.2   Orvanta   [ T1.CFG ]",
              updateTitle(ApplicationType::DragRacing, "T1.CFG"));
    EXPECT_EQ(" Drag Race Korvalog v3.2   Orvanta   [  ]",
              updateTitle(ApplicationType::DragRacing, ""));
    // A 31-character name drops the version and the text after it, while the 30-character name
    // below keeps them, so 30 is the longest name shown with the full product line.
    std::string longName(31, 'x');
    EXPECT_EQ(" Drag Race Korvalog    [ " + longName + " ]",
              updateTitle(ApplicationType::DragRacing, longName));
    std::string thirty(30, 'y');
    EXPECT_EQ(" Dyno Korvalog v3.2   Orvanta   [ " + thirty + " ]",
              updateTitle(ApplicationType::Dyno, thirty));
}

TEST(ProgramFolder, TheOptionWinsOverTheEnvironment) {
    ::setenv("KORVALOG_HOME", "/from/env", 1);
    EXPECT_EQ("/from/option", chooseProgramFolder(std::string("/from/option")));
    // With no option given, the KORVALOG_HOME variable decides.
    EXPECT_EQ("/from/env", chooseProgramFolder(std::nullopt));
    ::unsetenv("KORVALOG_HOME");
    ::setenv("HOME", "/home/racer", 1);
    ::unsetenv("XDG_DATA_HOME");
    // With neither the option nor KORVALOG_HOME, and XDG_DATA_HOME unset, the folder falls back to
    // HOME plus .local/share/korvalog.
    EXPECT_EQ("/home/racer/.local/share/korvalog", chooseProgramFolder(std::nullopt));
}

TEST(ProgramFolder, SeedingCopiesMissingFilesAndKeepsTheUsersOwn) {
    testing::TempFolder supplied, home;
    testing::writeBytes(supplied.path() / "COMBO" / "CMB1-0", "a\r\n");
    testing::writeBytes(supplied.path() / "pref", "supplied\r\n");
    testing::writeBytes(home.path() / "pref", "mine\r\n");
    std::string error;
    // COMBO/CMB1-0 exists only in the supplied data, so seeding must create the subfolder; pref
    // exists in both, so the home copy stays.
    ASSERT_TRUE(seedProgramFolder(home.path(), supplied.path(), error)) << error;
    EXPECT_EQ("a\r\n", testing::readBytes(home.path() / "COMBO" / "CMB1-0"));
    EXPECT_EQ("mine\r\n", testing::readBytes(home.path() / "pref"));

    // The supplied data itself, or a folder in it, is never made the program folder.
    for (const std::filesystem::path& inside : {supplied.path(), supplied.path() / "kvldata"}) {
        EXPECT_FALSE(seedProgramFolder(inside, supplied.path(), error)) << inside;
        EXPECT_NE(std::string::npos, error.find("never changes")) << error;
    }
    // The refused seeding left no kvldata folder behind inside the supplied data.
    EXPECT_FALSE(std::filesystem::exists(supplied.path() / "kvldata"));
}

TEST(StartOptions, TakesTheSharedOptionsAndKeepsTheRest) {
    StartOptions o;
    std::string error;
    // Options and plain words may mix; the words land in rest in their original order.
    ASSERT_TRUE(parseStartOptions({"info", "--home", "/h", "T.cfg", "--type", "dyno"}, o, error));
    EXPECT_EQ("/h", o.home.value_or(""));
    EXPECT_EQ(ApplicationType::Dyno, o.applicationType);
    EXPECT_EQ((std::vector<std::string>{"info", "T.cfg"}), o.rest);
    StartOptions bad;
    EXPECT_FALSE(parseStartOptions({"--home"}, bad, error));
    EXPECT_FALSE(parseStartOptions({"--type", "boat"}, bad, error));
}

// The desktop program answers --help and mistakes before it starts; options of one dash are
// the windowing toolkit's until it has taken its own.
TEST(StartOptions, TheDesktopCommandLine) {
    struct Case {
        std::vector<std::string> args;
        bool toolkitPending;
        StartRequest request;
        const char* error;
    };
    // toolkitPending tells the parser whether one-dash options may still belong to the windowing
    // toolkit; with it false, "-bogus" becomes an error instead of being passed over.
    for (const Case& c : {
             Case{{"--home", "/h", "--type", "road", "--open", "T.cfg"},
                  false,
                  StartRequest::Run,
                  ""},
             Case{{"--help"}, false, StartRequest::Help, ""},
             Case{{"--home", "/h", "-h"}, false, StartRequest::Help, ""},
             Case{{"--bogus", "--help"}, false, StartRequest::Help, ""},
             Case{{"--bogus"}, true, StartRequest::Error, "unknown option --bogus"},
             Case{{"T.cfg"}, true, StartRequest::Error, "unexpected argument T.cfg"},
             Case{{"--home"}, true, StartRequest::Error, "--home needs a value"},
             Case{{"--type", "boat"}, true, StartRequest::Error, "unknown application type"},
             Case{{"-platform", "offscreen", "-reverse"}, true, StartRequest::Run, ""},
             Case{{"-reverse", "-x", "T.cfg", "T2.cfg"},
                  true,
                  StartRequest::Error,
                  "unexpected argument T2.cfg"},
             Case{{"-bogus"}, false, StartRequest::Error, "unknown option -bogus"},
         }) {
        SCOPED_TRACE(c.args.front());
        StartOptions options;
        std::string error;
        // For cases with an empty expected error, find("") returns 0, so the check below passes
        // whatever the error text is.
        EXPECT_EQ(c.request, parseDesktopOptions(c.args, options, error, c.toolkitPending));
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
        // Only the first case is Run with toolkitPending false, so these value checks apply to it
        // alone.
        if (c.request == StartRequest::Run && !c.toolkitPending) {
            EXPECT_EQ("/h", options.home.value_or(""));
            EXPECT_EQ(ApplicationType::RoadRacing, options.applicationType);
            EXPECT_EQ("T.cfg", options.openPath.value_or(""));
        }
    }
    // The usage text names every long option and its argument form.
    const std::string usage = startOptionsUsage("korvalog");
    for (const char* option : {"--home DIR", "--open TEST.cfg", "--type drag|road|dyno", "--help"})
        EXPECT_NE(std::string::npos, usage.find(option)) << option;
}

} // namespace
} // namespace kvl
