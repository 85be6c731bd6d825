/*
 * Tests of the main screen's logic without widgets: its menus and shortcuts, the summary and run
 * lines of each application type, the result grid, the drag time slip, commands not yet built, the
 * start messages and their flags, numbered-test deletion, section keeping, run redetection, noise
 * editing, help and the Dyno-only specs. The Main fixture pairs a program fixture with a
 * MainScreen on its program. Other tests build a Program by hand on a temporary home with scripted
 * dialogs, no event pump and the system clock. Commands return a ViewAction for the window to act
 * on, and every message a command raises is queued on the scripted dialogs before the call.
 */
#include "app/help_pages.hpp"
#include "app/main_screen.hpp"
#include "app/program.hpp"
#include "app/program_folder.hpp"
#include "calc/time_slip.hpp"
#include "formats/spec_numbers.hpp"
#include "formats/test_files.hpp"
#include "library/info_tips.hpp"
#include "library/test_reading.hpp"

#include "support/answering_tips.hpp"
#include "support/examples.hpp"
#include "support/program_fixture.hpp"
#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace kvl {
namespace {

namespace fs = std::filesystem;

struct Main : testing::ProgramFixture {
    MainScreen screen{program};

    // The menus are copied into a function-static vector so the returned pointer outlives the
    // call. Each later lookup refills that vector, so each pointer is used before the next lookup.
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
    // Each caption must exist with its shortcut and command. Printer setup is the one entry
    // without a shortcut.
    for (Case c :
         {Case{"&New (get data from Korvalog)", "Ctrl+N", Command::NewTest},
          Case{"&Open (from all saved tests)", "Ctrl+O", Command::TestLibrary},
          Case{"&Save", "Ctrl+S", Command::Save}, Case{"Save &As", "Ctrl+A", Command::SaveAs},
          Case{"Print this Main Screen", "Ctrl+P", Command::PrintMain},
          Case{"E&xit Program", "Ctrl+X", Command::Exit}, Case{"Help", "F1", Command::Help},
          Case{"Windows Printer Setup", "", Command::PrinterSetup}}) {
        const MenuEntry* e = m.entry(c.caption);
        ASSERT_NE(nullptr, e) << c.caption;
        EXPECT_EQ(c.shortcut, e->shortcut);
        EXPECT_EQ(c.command, e->command);
    }
    // Position 0 is pref::FloppyDrive. After start it reads 0 again, so the 27 set here does not
    // survive the start.
    m.program.workspace.preferences.values[0] = 27;
    m.program.workspace.library.driveFolders[0] = "/media/racer/USB";
    // After start, both removable-drive entries carry the drive folder in their captions.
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
    // A standard day: weather type 1 (dew point), 29.92 inHg, 60 °F, dew point 0, sea level. The
    // track length is kept as its list text.
    for (auto [n, v] : {std::pair{0, "1"}, {1, "29.92"}, {2, "60"}, {3, "0"}, {4, "0"}, {8, "660"}})
        t.setSpecValue(section::TestConditions, n, v);
    std::vector<std::string> lines = m.screen.summary();
    // Five lines come back, with the date and time first, the factor second and the track length
    // last.
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ("Test Date: 06/13/2026     Time: 2:30 pm", lines[0]);
    EXPECT_EQ("Corr. Factor 1.000", lines[1]);
    EXPECT_EQ("Track Length: 660 ft", lines[4]);
}

// Formats with a fixed number of decimals, matching the screen's text: fixed(11.0094, 3) gives
// "11.009".
std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Only a whole line counts as a match, never part of one.
bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// An example opened in each application type shows what its maker put into it: the time slip
// of a drag pass, the laps of a road course, the pull of a dyno run.
TEST(MainScreen, TheSummaryAndRunsOfAnExampleAgreeWithItsTruthInEachType) {
    for (const testing::TypedExample& c : testing::kExampleOfEachType) {
        SCOPED_TRACE(c.name);
        testing::TempFolder home;
        const std::string path = testing::copyExample(home.path(), c.name);
        testing::ScriptedDialogs dialogs;
        NoEventPump pump;
        auto clock = makeSystemClock();
        Program program(c.type, home.path(), dialogs, pump, *clock);
        ASSERT_TRUE(openStartTest(program, path));
        MainScreen screen(program);
        const std::vector<std::string> summary = screen.summary();
        const std::vector<std::string> runs = screen.runs();
        // The example's truth text holds the values it was made with. truthNumbers pulls out one
        // named list, such as the runs' start times.
        const std::string truth = testing::exampleTruth(c.name);
        ASSERT_FALSE(summary.empty());
        EXPECT_EQ("Test Date: 06/13/2026     Time: 2:30 pm", summary[0]);

        std::vector<std::string> expectedRuns;
        const auto starts = testing::truthNumbers(truth, "runs", "startTime");
        const auto ends = testing::truthNumbers(truth, "runs", "endTime");
        // Each type words its run lines differently: "Run n" with start and end for drag, "Lap n"
        // with its time for road racing, and "Pull n" with start and end for the dyno.
        switch (c.type) {
        case ApplicationType::DragRacing: {
            const auto et = testing::truthNumbers(truth, "passes", "et");
            const auto sixty = testing::truthNumbers(truth, "passes", "sixtyFoot");
            ASSERT_EQ(1u, et.size());
            ASSERT_EQ(1u, sixty.size());
            EXPECT_TRUE(holds(summary, "Track Length: 1320 ft"));
            EXPECT_TRUE(holds(summary, "ET: " + fixed(et[0], 3)));
            EXPECT_TRUE(holds(summary, "60 ft: " + fixed(sixty[0], 3)));
            for (std::size_t i = 0; i < starts.size(); ++i)
                expectedRuns.push_back("Run " + std::to_string(i + 1) + ":  start " +
                                       fixed(starts[i], 2) + " s  end " + fixed(ends[i], 2) + " s");
            break;
        }
        case ApplicationType::RoadRacing: {
            const auto laps = testing::truthNumbers(truth, "laps", "lapTime");
            // Equal laps: none is named the fastest.
            for (std::size_t i = 0; i < laps.size(); ++i)
                expectedRuns.push_back("Lap " + std::to_string(i + 1) + ":  " + fixed(laps[i], 2) +
                                       " s");
            break;
        }
        case ApplicationType::Dyno:
            EXPECT_TRUE(holds(summary, "Corr. To: 29.92/60 dry"));
            for (std::size_t i = 0; i < starts.size(); ++i)
                expectedRuns.push_back("Pull " + std::to_string(i + 1) + ":  start " +
                                       fixed(starts[i], 2) + " s  end " + fixed(ends[i], 2) + " s");
            break;
        }
        EXPECT_FALSE(expectedRuns.empty());
        EXPECT_EQ(expectedRuns, runs);
        // Nothing is shown without its value.
        for (const std::string& line : summary)
            EXPECT_NE(':', line.back()) << line;
        // "ET: " lines appear only in the drag-racing summary.
        EXPECT_EQ(c.type != ApplicationType::DragRacing,
                  std::none_of(summary.begin(), summary.end(),
                               [](const std::string& l) { return l.rfind("ET: ", 0) == 0; }));
    }
}

// The result grid follows the selected run at the main screen's increment, and its numbers are
// the recording's: the pass's speed at the stripe, the lap's length, the pull's torque curve.
TEST(MainScreen, TheResultGridOfEachTypeHoldsTheSelectedRunAtTheIncrement) {
    for (const testing::TypedExample& c : testing::kExampleOfEachType) {
        SCOPED_TRACE(c.name);
        testing::TempFolder home;
        const std::string path = testing::copyExample(home.path(), c.name);
        testing::ScriptedDialogs dialogs;
        NoEventPump pump;
        auto clock = makeSystemClock();
        Program program(c.type, home.path(), dialogs, pump, *clock);
        ASSERT_TRUE(openStartTest(program, path));
        // With the increment preference at 1, the first column steps by 200 in Dyno and by 0.2 in
        // the other types.
        program.workspace.preferences.values[pref::MainScreenIncrement] = 1;
        MainScreen screen(program);
        const std::optional<RunResults>& results = screen.results();
        ASSERT_TRUE(results);
        ASSERT_GT(results->rowCount(), 10);
        const std::vector<double>& x = results->columns[0];
        const double step = c.type == ApplicationType::Dyno ? 200 : 0.2;
        EXPECT_NEAR(step, x[1] - x[0], 1e-9);
        const std::string truth = testing::exampleTruth(c.name);
        auto largest = [&](int column) {
            const auto& v = results->columns[static_cast<std::size_t>(column)];
            return *std::max_element(v.begin(), v.end());
        };
        switch (c.type) {
        case ApplicationType::DragRacing:
            EXPECT_EQ((std::vector<std::string>{"Point", "Seconds", "Engine RPM", "Vehicle MPH"}),
                      results->headings);
            // The largest vehicle speed must be within 3.78 MPH (3% of 126) of the truth's trap
            // speed at 1320 ft.
            EXPECT_NEAR(testing::truthNumbers(truth, "passes", "trapSpeed1320")[0], largest(2),
                        126 * 0.03);
            break;
        case ApplicationType::RoadRacing:
            // The last x value must land within one step (0.2 s) of the first lap's time.
            EXPECT_NEAR(testing::truthNumbers(truth, "laps", "lapTime")[0], x.back(), step);
            break;
        case ApplicationType::Dyno: {
            EXPECT_EQ("Point", results->headings[0]);
            EXPECT_EQ("RPM", results->headings[1]);
            // The first row at or above 4500 RPM must hold a torque within 2% of 475, that is
            // between 465.5 and 484.5.
            const auto at =
                std::find_if(x.begin(), x.end(), [](double rpm) { return rpm >= 4500; });
            ASSERT_NE(x.end(), at);
            EXPECT_NEAR(475, results->columns[1][static_cast<std::size_t>(at - x.begin())],
                        475 * 0.02);
            break;
        }
        }
        // Row text starts with the point number, counted from 1.
        EXPECT_EQ("1", results->row(0)[0]);
        // Printing gives three title lines and one row for each result row.
        EXPECT_EQ(3u, screen.printedResultTitles().size());
        EXPECT_EQ(static_cast<std::size_t>(results->rowCount()), screen.printedResultRows().size());
        EXPECT_TRUE(dialogs.done());
    }
}

// The log book's marks short of the finish line, the trap speeds and the round's result; fields
// blanked for a new test ("-1") are left out.
TEST(MainScreen, TheDragResultsShowTheTimeSlipAndTheLogBooksMarks) {
    struct Case {
        const char* track;
        const char* mph;
        std::vector<std::string> results;
    };
    for (const Case& c :
         {Case{"1320",
               "126.15",
               {"ET: 11.009 @ 126.15 MPH", "60 ft: 1.783", "330 ft: 4.969",
                "1/8 Mile: 7.387 @ 101.02 MPH", "1000 ft: 9.499", "Win ?: Yes"}},
          Case{"660", "-1", {"ET: 11.009", "60 ft: 1.783", "330 ft: 4.969", "Win ?: Yes"}},
          Case{"-1", "126.15", {"ET: 11.009 @ 126.15 MPH", "60 ft: 1.783", "Win ?: Yes"}}}) {
        SCOPED_TRACE(c.track);
        Main m;
        std::string error;
        ASSERT_TRUE(seedProgramFolder(m.home.path(), suppliedDataFolder(), error)) << error;
        TestRecord& t = m.ws.current;
        m.ws.library.testOpen = true;
        t.setSpecValue(section::TestConditions, test_spec::TrackLength, c.track);
        t.setSpecValue(section::TestConditions, test_spec::AverageMph, c.mph);
        t.setSpecValue(section::TestConditions, test_spec::SlipEt, "11.009");
        t.setSpecValue(section::TestConditions, test_spec::SlipSixtyFoot, "1.783");
        for (auto [n, v] : {std::pair{race_spec::SlipTimes + 1, "4.969"},
                            {race_spec::SlipTimes + 2, "7.387"},
                            {race_spec::SlipTimes + 3, "9.499"},
                            {race_spec::EighthMph, "101.02"},
                            {race_spec::Win, "0"}})
            t.setSpecValue(section::RaceDetails, n, v);
        std::vector<std::string> lines = m.screen.summary();
        ASSERT_GE(lines.size(), c.results.size());
        // The summary's last lines must equal the expected list exactly and in order.
        EXPECT_EQ(c.results, std::vector<std::string>(lines.end() - c.results.size(), lines.end()));
        // The track-length line appears only when the length is not "-1".
        EXPECT_EQ(std::string(c.track) != "-1",
                  holds(lines, std::string("Track Length: ") + c.track + " ft"));
    }
}

TEST(MainScreen, OneLapFasterThanTheOthersIsMarked) {
    testing::TempFolder home;
    testing::ScriptedDialogs dialogs;
    NoEventPump pump;
    auto clock = makeSystemClock();
    Program road(ApplicationType::RoadRacing, home.path(), dialogs, pump, *clock);
    road.workspace.library.testOpen = true;
    // The laps start at 0 and end at 72.5, 71.25 and 73.0 s. Only lap 2 is fastest, so only it is
    // marked.
    for (double end : {72.5, 71.25, 73.0})
        road.workspace.current.runs.runs.push_back(RunSpan{0, end, {}, {}});
    EXPECT_EQ((std::vector<std::string>{"Lap 1:  72.50 s", "Lap 2:  71.25 s  (fastest)",
                                        "Lap 3:  73.00 s"}),
              MainScreen(road).runs());
}

TEST(MainScreen, CommandsNotBuiltYetSaySoAndTheSummaryToggles) {
    Main m;
    for (Command c : {Command::CurrentReadings, Command::NewTest, Command::TrackMap,
                      Command::EmailTest, Command::DynoSpecs}) {
        // Each command not built yet shows the same message and returns None. expectExactly fails
        // if the message is shown twice.
        m.dialogs.expectExactly(kNotYetAvailable);
        EXPECT_EQ(ViewAction::None, m.screen.run(c));
    }
    // Button 2's caption switches between Hide and Show, and the toggle asks for a Refresh.
    EXPECT_EQ("Hide Current Test Summary", m.screen.buttons()[2].caption);
    EXPECT_EQ(ViewAction::Refresh, m.screen.run(Command::ToggleSummary));
    EXPECT_EQ("Show Current Test Summary", m.screen.buttons()[2].caption);
    // SearchRuns shows its message first, then has the window open the library.
    m.dialogs.expect("The 'Open (from all saved tests)' screen will be shown to you now.");
    EXPECT_EQ(ViewAction::ShowLibrary, m.screen.run(Command::SearchRuns));
    EXPECT_EQ(ViewAction::ShowHistory, m.screen.run(Command::OpenHistory));
    EXPECT_EQ(ViewAction::ShowTrackConds, m.screen.run(Command::TrackConds));
}

// The buttons and the menu bar's entries reach the same Calculation Menu, without a message.
TEST(MainScreen, GraphReportAndHistogramCommandsOpenTheCalculationMenu) {
    Main m;
    struct Case {
        Command command;
        ViewAction action;
    };
    for (Case c : {Case{Command::Graphs, ViewAction::ShowCalcMenuGraph},
                   Case{Command::GraphMenu, ViewAction::ShowCalcMenuGraph},
                   Case{Command::Reports, ViewAction::ShowCalcMenuReport},
                   Case{Command::ReportMenu, ViewAction::ShowCalcMenuReport},
                   Case{Command::Histograms, ViewAction::ShowCalcMenuHistogram}})
        EXPECT_EQ(c.action, m.screen.run(c.command)) << static_cast<int>(c.command);
    EXPECT_TRUE(m.dialogs.done());
    const std::vector<MenuEntry> menus = m.screen.menus();
    // GraphMenu and ReportMenu appear among the menu entries with empty captions.
    for (Command c : {Command::GraphMenu, Command::ReportMenu})
        EXPECT_TRUE(std::any_of(menus.begin(), menus.end(), [c](const MenuEntry& e) {
            return e.command == c && e.caption.empty();
        })) << static_cast<int>(c);
}

TEST(MainScreen, TheRpmCheckSitsBesideTheComPortTestAndOpensOnTheLoggersPort) {
    Main m;
    const std::vector<MenuEntry> menus = m.screen.menus();
    const auto test = std::find_if(menus.begin(), menus.end(), [](const MenuEntry& e) {
        return e.command == Command::TestComPorts;
    });
    ASSERT_NE(menus.end(), test);
    // The RPM check must directly follow the COM port test and sit in the same menu.
    ASSERT_NE(menus.end(), test + 1);
    EXPECT_EQ("Check Korvalog II RPM Signals", test[1].caption);
    EXPECT_EQ(test->menu, test[1].menu);
    EXPECT_EQ(ViewAction::ShowRpmCheck, m.screen.run(test[1].command));
    EXPECT_TRUE(m.dialogs.done());

    // The specs keep the port less one; what no port number can be means the first port.
    struct Case {
        const char* stored;
        int port;
    };
    // The stored value is the port less one: "1" gives 2 and "19" gives 20. Empty text, "0", "20",
    // "25" and negative values all give port 1.
    for (Case c : {Case{"", 1}, Case{"0", 1}, Case{"1", 2}, Case{"19", 20}, Case{"20", 1},
                   Case{"25", 1}, Case{"-1", 1}, Case{"-2", 1}}) {
        m.ws.current.setSpecValue(section::Logger, logger_spec::LoggerPort, c.stored);
        EXPECT_EQ(c.port, m.screen.loggerPort()) << c.stored;
    }
}

TEST(MainScreen, CommentsGoIntoTheTestAndCancelKeepsTheProgram) {
    Main m;
    // Comments are cut to 3000 characters, here from 3100, and the test is marked changed.
    m.screen.setComments(std::string(3100, 'x'));
    EXPECT_EQ(3000u, m.program.workspace.current.texts.testComments.size());
    EXPECT_TRUE(m.program.workspace.current.testChanged);
    // Cancel to the quit question refuses the close, and Yes allows it.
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
    // Flag 0 shows the introduction and 2 never does. Beginner level 1 shows the beginner's
    // message. In the case with flag 1, start resets it to 0, but the line below sets 1 again, so
    // the introduction stays hidden.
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
        // The second call must show nothing, because each message is shown once per run.
        m.screen.showStartMessages();
        m.screen.showStartMessages();
        EXPECT_TRUE(m.dialogs.done()) << c.introFlag << " " << c.beginnerLevel;
    }
}

// The introduction, the beginner's message and the warning each offer "Don't show this again";
// the choice is written at once and holds at the next start, while a tip closed without it comes
// back.
TEST(MainScreen, TheStartMessagesKeepTheDontShowAgainChoiceAcrossStarts) {
    for (bool dontShowAgain : {true, false}) {
        SCOPED_TRACE(dontShowAgain);
        testing::TempFolder home;
        std::filesystem::create_directories(home.path() / "TEXT");
        testing::writeBytes(home.path() / "TEXT/helpmn0.txt", "Main Screen\r\nWelcome.\r\n");
        testing::writeBytes(home.path() / "TEXT/WARNING0.txt", "WARNING\r\nTake care.\r\n");
        testing::AnsweringTips tips;
        // Each tip is answered OK, with the "Don't show this again" tick as the loop sets it.
        tips.answer = {true, dontShowAgain};
        const std::vector<std::string> all = {"Welcome.", kBeginnerMessage, "Take care."};
        // Two starts run on the same home folder, so the second sees only what the first wrote at
        // once.
        for (int start = 0; start < 2; ++start) {
            tips.shown.clear();
            testing::ScriptedDialogs dialogs;
            NoEventPump pump;
            auto clock = makeSystemClock();
            Program program(ApplicationType::DragRacing, home.path(), dialogs, pump, *clock);
            // The tips hook is set before the MainScreen is built on the program.
            program.workspace.infoTips = &tips;
            MainScreen screen(program);
            screen.start();
            screen.showStartMessages();
            screen.showStartMessages(); // once per run
            // Killed here: no quit question, so only what was written at once remains.
            EXPECT_EQ(start == 1 && dontShowAgain ? std::vector<std::string>{} : all, tips.shown)
                << "start " << start;
        }
    }
}

// The numbered tests and their pop-up "Delete": the range asked for, checked and confirmed.
TEST(MainScreen, NumberedTestsAreListedAndARangeIsDeletedAfterTheQuestion) {
    Main m;
    Workspace& ws = m.program.workspace;
    EXPECT_EQ("0 Runs", m.screen.numberedTests().label);
    // An empty registry returns false without asking anything.
    EXPECT_FALSE(m.screen.deleteNumberedTests(1)); // nothing to delete: nothing asked
    // Ten records T1 to T10 are given Run Numbers 1 to 10.
    for (int i = 1; i <= 10; ++i) {
        ws.current.testPath = "/lib/kvldata/Shop/T" + std::to_string(i) + ".CFG";
        ASSERT_EQ(i, addRunRecord(ws));
    }
    RunsGrid grid = m.screen.numberedTests();
    EXPECT_EQ("10 Runs", grid.label);
    ASSERT_EQ(10u, grid.rows.size());
    // Row 0 is the newest record, Run 10.
    EXPECT_EQ("/shop/t10", grid.rows[0][1]); // kept in lower case

    // Typed wrongly, cancelled, declined: the registry stays as it was.
    m.dialogs.expectInput("from Run Number:", "11")
        .expectExactly("Enter a Run Number from 1 to 10.");
    EXPECT_FALSE(m.screen.deleteNumberedTests(5));
    // A "through" value that is not a number is refused the same way.
    m.dialogs.expectInput("from Run Number:", "5").expectInput("Through Run Number:", "x7");
    m.dialogs.expect("Enter a Run Number from 1 to 10.");
    EXPECT_FALSE(m.screen.deleteNumberedTests(5));
    // A cancelled input, nullopt, returns false with nothing further asked.
    m.dialogs.expectInput("from Run Number:", std::nullopt);
    EXPECT_FALSE(m.screen.deleteNumberedTests(5));
    // A "from" above the "through" is taken as the range 5 to 7, three runs. The question names
    // the drop of 3 for the higher numbers, and answering No keeps all ten.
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
    // Answering Yes leaves 7 runs, and T10 becomes Run 7.
    EXPECT_TRUE(m.screen.deleteNumberedTests(5));
    grid = m.screen.numberedTests();
    EXPECT_EQ("7 Runs", grid.label);
    EXPECT_EQ("/shop/t10", grid.rows[0][1]); // kept in lower case
    EXPECT_EQ("7", grid.rows[0][6]);

    // The Dyno type numbers engines: no list of numbered tests.
    testing::TempFolder folder;
    // This program reuses the fixture's dialogs, pump and clock. Dyno shows no numbered list, and
    // a delete returns false without asking.
    Program dyno(ApplicationType::Dyno, folder.path(), m.dialogs, m.pump, *m.clock);
    MainScreen dynoScreen(dyno);
    EXPECT_FALSE(dynoScreen.numberedTestsShown());
    EXPECT_FALSE(dynoScreen.deleteNumberedTests(1));
}

} // namespace
} // namespace kvl

namespace kvl {
namespace {

// Keeping a section rewrites the raw data, so it starts only on a test of the user's own.
TEST(MainScreen, SectionKeepingIsGuidedByTheChosenRow) {
    Main m;
    // With no test open, section keeping does nothing.
    EXPECT_EQ(ViewAction::None, m.screen.run(Command::TrimFrequency3));
    m.ws.library.testOpen = true;
    // With a test of the user's own open, section keeping starts. The row chosen is 3 for
    // frequency 3 and 1 for engine RPM.
    m.ws.current.testPath = (m.home.path() / "Mine.CFG").string();
    EXPECT_EQ(ViewAction::ShowSectionKeeping, m.screen.run(Command::TrimFrequency3));
    EXPECT_EQ(3, m.screen.sectionRow());
    EXPECT_EQ(ViewAction::ShowSectionKeeping, m.screen.run(Command::TrimEngineRpm));
    EXPECT_EQ(1, m.screen.sectionRow());
}

// The Edit menu's run and noise edits rewrite the test's files: a supplied example is refused
// before any work and kept as it is; the user's own copy gets the runs the detection finds, in
// memory and in its index file, and its recording examined for spikes.
TEST(MainScreen, RedetermineAndNoiseEditingWorkOnTheUsersCopyOnly) {
    const std::string truth = testing::exampleTruth("KV1 Three Passes");
    const auto truthBegins = testing::truthNumbers(truth, "runs", "beginSample");
    ASSERT_EQ(3u, truthBegins.size());
    for (const bool supplied : {true, false}) {
        SCOPED_TRACE(supplied ? "supplied" : "own copy");
        Main m;
        testing::TempFolder data;
        // The supplied copy sits under the suppliedData folder's kvldata/EXAMPLES, and the own
        // copy sits in the home folder.
        const fs::path folder = supplied ? data.path() / "kvldata/EXAMPLES" : m.home.path();
        fs::create_directories(folder);
        const std::string cfg = testing::copyExample(folder, "KV1 Three Passes");
        m.ws.suppliedData = data.path();
        // Time-slip matching is set to match_method::None before the open.
        m.ws.preferences.values[pref::MatchTimeSlip] = match_method::None;
        ASSERT_TRUE(openStartTest(m.program, cfg));
        ASSERT_EQ(supplied, m.ws.current.supplied);
        const std::vector<RunSpan> before = m.ws.current.runs.runs;
        // The lap file's bytes are kept to check that a refused edit leaves them unchanged.
        const std::string lap = testing::readBytes(runTablePath(m.ws.current));

        if (supplied)
            m.dialogs.expectExactly(suppliedDataRefusal(cfg), Answer::Ok, kSuppliedDataTitle);
        EXPECT_EQ(supplied ? ViewAction::None : ViewAction::Refresh,
                  m.screen.run(Command::RedetermineRuns));
        EXPECT_TRUE(m.dialogs.done());
        const std::vector<RunSpan> found = m.ws.current.runs.runs;
        ASSERT_EQ(3u, found.size());
        if (supplied) {
            EXPECT_EQ(lap, testing::readBytes(runTablePath(m.ws.current)));
            for (std::size_t r = 0; r < found.size(); ++r)
                EXPECT_EQ(before[r].beginSample, found[r].beginSample) << r;
        } else {
            for (std::size_t r = 0; r < found.size(); ++r)
                EXPECT_NEAR(truthBegins[r], found[r].beginSample[0], 5) << r;
            // The index file holds what the screen now shows.
            ASSERT_TRUE(readRunTable(m.ws.current, m.dialogs));
            for (std::size_t r = 0; r < found.size(); ++r) {
                EXPECT_EQ(found[r].beginSample, m.ws.current.runs.runs[r].beginSample) << r;
                EXPECT_EQ(found[r].endSample, m.ws.current.runs.runs[r].endSample) << r;
            }
        }

        const std::string dat = testing::readBytes(rawDataPath(m.ws.current));
        if (supplied)
            m.dialogs.expectExactly(suppliedDataRefusal(cfg), Answer::Ok, kSuppliedDataTitle);
        else
            m.dialogs.expect("Do you want to continue?", Answer::Yes)
                .expectExactly("No noise spikes found.");
        EXPECT_EQ(ViewAction::Refresh, m.screen.run(Command::EditNoise));
        EXPECT_TRUE(m.dialogs.done());
        EXPECT_EQ(dat, testing::readBytes(rawDataPath(m.ws.current)));
    }
}

TEST(MainScreen, HelpCommandsAndTheSensorTipsDocument) {
    Main m;
    // Before the folder is seeded, the document cannot be found, and the command returns None.
    m.dialogs.expect("Can't find this file:");
    EXPECT_EQ(ViewAction::None, m.screen.run(Command::SensorTips)); // not installed
    std::string error;
    ASSERT_TRUE(seedProgramFolder(m.home.path(), suppliedDataFolder(), error)) << error;
    // After seeding, the document opens, and its text contains "Dyno Wheel RPM".
    m.dialogs.expectDocument("Sensor Tips");
    EXPECT_EQ(ViewAction::None, m.screen.run(Command::SensorTips));
    EXPECT_TRUE(m.dialogs.done());
    ASSERT_EQ(1u, m.dialogs.documents().size());
    EXPECT_NE(std::string::npos, m.dialogs.documents()[0].find("Dyno Wheel RPM"));

    struct Case {
        Command command;
        int topic;
        const char* title;
    };
    for (Case c : {Case{Command::Help, help_topic::MainScreen, nullptr},
                   Case{Command::BasicWindows, help_topic::BasicWindows,
                        "Introduction to Basic Windows Commands"}}) {
        EXPECT_EQ(ViewAction::ShowHelp, m.screen.run(c.command));
        EXPECT_EQ(c.topic, m.screen.helpTopic());
        const HelpTopic* topic = findHelpTopic(c.topic);
        ASSERT_NE(nullptr, topic);
        // The pages are checked only when a title is given, so for Help only the topic number is
        // checked. Every Basic Windows page must carry its title and some text.
        for (int page = 0; c.title && page <= topic->lastPage; ++page) {
            const HelpPage shown = readHelpPage(m.ws, *topic, page);
            EXPECT_EQ(c.title, shown.title) << page;
            EXPECT_FALSE(shown.text.empty()) << page;
        }
    }
    // The filter's page is installed with the others.
    EXPECT_EQ("Filter", readHelpPage(m.ws, *findHelpTopic(help_topic::Filter), 0).title);
}

TEST(MainScreen, DynoSpecsAreOfferedInTheDynoTypeOnly) {
    for (ApplicationType type :
         {ApplicationType::DragRacing, ApplicationType::RoadRacing, ApplicationType::Dyno}) {
        testing::ProgramFixture f(type);
        MainScreen screen(f.program);
        const auto menus = screen.menus();
        const bool offered = std::any_of(menus.begin(), menus.end(), [](const MenuEntry& e) {
            // The entry counts only under the "&Dyno Specs" menu. In the other types the command
            // just shows the not-yet-available message.
            return e.command == Command::DynoSpecs && e.menu == "&Dyno Specs";
        });
        EXPECT_EQ(type == ApplicationType::Dyno, offered);
        if (!offered) f.dialogs.expectExactly(kNotYetAvailable);
        EXPECT_EQ(offered ? ViewAction::ShowDynoSpecs : ViewAction::None,
                  screen.run(Command::DynoSpecs));
        EXPECT_TRUE(f.dialogs.done());
    }
}

} // namespace
} // namespace kvl
