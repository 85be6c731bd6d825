#include "app/main_screen.hpp"
#include "app/program.hpp"
#include "app/program_folder.hpp"
#include "library/info_tips.hpp"

#include "support/program_fixture.hpp"
#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace kvl {
namespace {

struct Main : testing::ProgramFixture {
    MainScreen screen{program};

    const MenuEntry* entry(const std::string& caption) const {
        static std::vector<MenuEntry> menus;
        menus = screen.menus();
        auto it = std::find_if(menus.begin(), menus.end(),
                               [&](const MenuEntry& e) { return e.caption == caption; });
        return it == menus.end() ? nullptr : &*it;
    }
};

TEST(MainScreen, MenusCarryTheirShortcutsAndTheDriveCaptions) {
    Main m;
    struct Case {
        const char* caption;
        const char* shortcut;
        Command command;
    };
    for (Case c :
         {Case{"&New (get data from Korvalog)", "Ctrl+N", Command::NewTest},
          Case{"&Open (from all saved tests)", "Ctrl+O", Command::TestLibrary},
          Case{"&Save", "Ctrl+S", Command::Save}, Case{"Save &As", "Ctrl+A", Command::SaveAs},
          Case{"Print this Main Screen", "Ctrl+P", Command::PrintMain},
          Case{"E&xit Program", "Ctrl+X", Command::Exit}, Case{"Help", "F1", Command::Help}}) {
        const MenuEntry* e = m.entry(c.caption);
        ASSERT_NE(nullptr, e) << c.caption;
        EXPECT_EQ(c.shortcut, e->shortcut);
        EXPECT_EQ(c.command, e->command);
    }
    m.program.workspace.preferences.values[0] = 27;
    m.program.workspace.library.driveFolders[0] = "/media/racer/USB";
    m.screen.start();
    EXPECT_NE(nullptr, m.entry("Open from Removable Drive   (/media/racer/USB)"));
    EXPECT_NE(nullptr, m.entry("Save to Removable Drive   (/media/racer/USB)"));
    EXPECT_EQ(0, m.program.workspace.preferences[0]);
}

TEST(MainScreen, TheSummaryShowsTheTestsWeatherAndTrackLength) {
    Main m;
    std::string error;
    ASSERT_TRUE(seedProgramFolder(m.home.path(), suppliedDataFolder(), error)) << error;
    Workspace& ws = m.program.workspace;
    ws.library.testOpen = true;
    TestRecord& t = ws.current;
    t.testDate = "06/13/2026";
    t.testTime = "2:30 pm";
    // A standard day: weather type 1 (dew point), 29.92 inHg, 60 °F, dew point 0, sea level.
    for (auto [n, v] : {std::pair{0, "1"}, {1, "29.92"}, {2, "60"}, {3, "0"}, {4, "0"}, {8, "1"}})
        t.setSpecValue(section::TestConditions, n, v);
    std::vector<std::string> lines = m.screen.summary();
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ("Test Date: 06/13/2026     Time: 2:30 pm", lines[0]);
    EXPECT_EQ("Corr. Factor 1.000", lines[1]);
    EXPECT_EQ("Track Length: 660", lines[4]);
}

TEST(MainScreen, CommandsNotBuiltYetSaySoAndTheSummaryToggles) {
    Main m;
    for (Command c : {Command::CurrentReadings, Command::Histograms, Command::NewTest,
                      Command::TrackMap, Command::EditNoise, Command::EmailTest}) {
        m.dialogs.expectExactly(kNotYetAvailable);
        EXPECT_EQ(ViewAction::None, m.screen.run(c));
    }
    EXPECT_EQ("Hide Current Test Summary", m.screen.buttons()[2].caption);
    EXPECT_EQ(ViewAction::Refresh, m.screen.run(Command::ToggleSummary));
    EXPECT_EQ("Show Current Test Summary", m.screen.buttons()[2].caption);
    m.dialogs.expect("The 'Open (from all saved tests)' screen will be shown to you now.");
    EXPECT_EQ(ViewAction::ShowLibrary, m.screen.run(Command::SearchRuns));
    EXPECT_EQ(ViewAction::ShowHistory, m.screen.run(Command::OpenHistory));
}

TEST(MainScreen, CommentsGoIntoTheTestAndCancelKeepsTheProgram) {
    Main m;
    m.screen.setComments(std::string(3100, 'x'));
    EXPECT_EQ(3000u, m.program.workspace.current.texts.testComments.size());
    EXPECT_TRUE(m.program.workspace.current.testChanged);
    m.dialogs.expectExactly(kQuitQuestion, Answer::Cancel);
    EXPECT_FALSE(m.screen.requestClose());
    m.dialogs.expectExactly(kQuitQuestion, Answer::Yes);
    EXPECT_TRUE(m.screen.requestClose());
}

// Once the window is up: the introduction (the main screen's first help page) while its tip flag
// is 0, then the beginner's message at the beginner level; both once per run.
TEST(MainScreen, TheIntroductionAndTheBeginnersMessageOncePerRun) {
    struct Case {
        int introFlag;
        int beginnerLevel;
        bool intro, beginner;
    };
    for (Case c : {Case{0, 1, true, true}, Case{2, 1, false, true}, Case{1, 0, false, false},
                   Case{0, 0, true, false}}) {
        Main m;
        std::filesystem::create_directories(m.home.path() / "TEXT");
        testing::writeBytes(m.home.path() / "TEXT/helpmn0.txt", "Main Screen\r\nWelcome.\r\n");
        m.program.config.beginnerLevel = c.beginnerLevel;
        m.program.workspace.messageFlags[message_flag::Introduction] = c.introFlag;
        m.screen.start();
        // The start turns a flag of 1 (closed for the last run) back to 0.
        m.program.workspace.messageFlags[message_flag::Introduction] = c.introFlag;
        if (c.intro) m.dialogs.expectExactly("Welcome.", Answer::Ok, "Main Screen");
        if (c.beginner) m.dialogs.expectExactly(kBeginnerMessage, Answer::Ok, kBeginnerTitle);
        m.screen.showStartMessages();
        m.screen.showStartMessages();
        EXPECT_TRUE(m.dialogs.done()) << c.introFlag << " " << c.beginnerLevel;
    }
}

// The numbered tests and their pop-up "Delete": the range asked for, checked and confirmed.
TEST(MainScreen, NumberedTestsAreListedAndARangeIsDeletedAfterTheQuestion) {
    Main m;
    Workspace& ws = m.program.workspace;
    EXPECT_EQ("0 Runs", m.screen.numberedTests().label);
    EXPECT_FALSE(m.screen.deleteNumberedTests(1)); // nothing to delete: nothing asked
    for (int i = 1; i <= 10; ++i) {
        ws.current.testPath = "/lib/kvldata/Shop/T" + std::to_string(i) + ".CFG";
        ASSERT_EQ(i, addRunRecord(ws));
    }
    RunsGrid grid = m.screen.numberedTests();
    EXPECT_EQ("10 Runs", grid.label);
    ASSERT_EQ(10u, grid.rows.size());
    EXPECT_EQ("/shop/t10", grid.rows[0][1]); // kept in lower case

    // Typed wrongly, cancelled, declined: the registry stays as it was.
    m.dialogs.expectInput("from Run Number:", "11")
        .expectExactly("Enter a Run Number from 1 to 10.");
    EXPECT_FALSE(m.screen.deleteNumberedTests(5));
    m.dialogs.expectInput("from Run Number:", "5").expectInput("Through Run Number:", "x7");
    m.dialogs.expect("Enter a Run Number from 1 to 10.");
    EXPECT_FALSE(m.screen.deleteNumberedTests(5));
    m.dialogs.expectInput("from Run Number:", std::nullopt);
    EXPECT_FALSE(m.screen.deleteNumberedTests(5));
    m.dialogs.expectInput("from Run Number:", "7")
        .expectInput("Through Run Number:", "5")
        .expectExactly("Remove Run Numbers 5 to 7 from the list of numbered tests?  The tests "
                       "themselves are not deleted; the higher Run Numbers are lowered by 3.",
                       Answer::No, "Delete Run Numbers");
    EXPECT_FALSE(m.screen.deleteNumberedTests(5));
    EXPECT_EQ(10u, readRunRecords(ws).size());

    m.dialogs.expectInput("from Run Number:", "7")
        .expectInput("Through Run Number:", "5")
        .expect("Remove Run Numbers 5 to 7", Answer::Yes);
    EXPECT_TRUE(m.screen.deleteNumberedTests(5));
    grid = m.screen.numberedTests();
    EXPECT_EQ("7 Runs", grid.label);
    EXPECT_EQ("/shop/t10", grid.rows[0][1]); // kept in lower case
    EXPECT_EQ("7", grid.rows[0][6]);

    // The Dyno type numbers engines: no list of numbered tests.
    testing::TempFolder folder;
    Program dyno(ApplicationType::Dyno, folder.path(), m.dialogs, m.pump, *m.clock);
    MainScreen dynoScreen(dyno);
    EXPECT_FALSE(dynoScreen.numberedTestsShown());
    EXPECT_FALSE(dynoScreen.deleteNumberedTests(1));
}

} // namespace
} // namespace kvl
