#include "app/main_screen.hpp"
#include "app/program.hpp"

#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvl {
namespace {

struct Main {
    testing::TempFolder folder;
    testing::ScriptedDialogs dialogs;
    NoEventPump pump;
    std::unique_ptr<Clock> clock = makeSystemClock();
    Program program{ApplicationType::DragRacing, folder.path(), dialogs, pump, *clock};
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
    m.screen.start();
    EXPECT_NE(nullptr, m.entry("Open from Floppy/CD Drive   (A:\\ Drive)"));
    EXPECT_NE(nullptr, m.entry("Save to Floppy/CD Drive   (A:\\ Drive)"));
    EXPECT_EQ(0, m.program.workspace.preferences[0]);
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

} // namespace
} // namespace kvl
