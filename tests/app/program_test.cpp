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
    EXPECT_EQ("/from/env", chooseProgramFolder(std::nullopt));
    ::unsetenv("KORVALOG_HOME");
    ::setenv("HOME", "/home/racer", 1);
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ("/home/racer/.local/share/korvalog", chooseProgramFolder(std::nullopt));
}

TEST(ProgramFolder, SeedingCopiesMissingFilesAndKeepsTheUsersOwn) {
    testing::TempFolder supplied, home;
    testing::writeBytes(supplied.path() / "COMBO" / "CMB1-0", "a\r\n");
    testing::writeBytes(supplied.path() / "pref", "supplied\r\n");
    testing::writeBytes(home.path() / "pref", "mine\r\n");
    std::string error;
    ASSERT_TRUE(seedProgramFolder(home.path(), supplied.path(), error)) << error;
    EXPECT_EQ("a\r\n", testing::readBytes(home.path() / "COMBO" / "CMB1-0"));
    EXPECT_EQ("mine\r\n", testing::readBytes(home.path() / "pref"));

    // The supplied data itself, or a folder in it, is never made the program folder.
    for (const std::filesystem::path& inside : {supplied.path(), supplied.path() / "kvldata"}) {
        EXPECT_FALSE(seedProgramFolder(inside, supplied.path(), error)) << inside;
        EXPECT_NE(std::string::npos, error.find("never changes")) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(supplied.path() / "kvldata"));
}

TEST(StartOptions, TakesTheSharedOptionsAndKeepsTheRest) {
    StartOptions o;
    std::string error;
    ASSERT_TRUE(parseStartOptions({"info", "--home", "/h", "T.cfg", "--type", "dyno"}, o, error));
    EXPECT_EQ("/h", o.home.value_or(""));
    EXPECT_EQ(ApplicationType::Dyno, o.applicationType);
    EXPECT_EQ((std::vector<std::string>{"info", "T.cfg"}), o.rest);
    StartOptions bad;
    EXPECT_FALSE(parseStartOptions({"--home"}, bad, error));
    EXPECT_FALSE(parseStartOptions({"--type", "boat"}, bad, error));
}

} // namespace
} // namespace kvl
