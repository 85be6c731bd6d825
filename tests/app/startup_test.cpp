/*
 * Exercises start-up and shut-down against a temporary home folder. It covers which test opens
 * first, how history entries and library folders are searched, how the removable-drive setting is
 * clamped, what exit asks and writes, and how a comma decimal separator is reported. The Start
 * fixture writes real tests to disk under kvldata, so startApplication, chooseStartTest and
 * exitApplication work on files as they do in use. Several tests copy the supplied examples into
 * the home folder and check that opening and quitting leaves them byte for byte unchanged.
 */
#include "app/program.hpp"
#include "app/program_folder.hpp"
#include "app/startup.hpp"
#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "library/config_file.hpp"
#include "library/history.hpp"

#include "support/examples.hpp"
#include "support/program_fixture.hpp"
#include "support/raw_fixtures.hpp"
#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace kvl {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::writeBytes;

// Each test made here has the three files that make a test on disk: a configuration written by a
// workspace of the chosen application type, a data file of three records, and a lap file.
struct Start : testing::ProgramFixture {
    using ProgramFixture::ProgramFixture;

    // A test written by an application type of `writer`.
    std::string makeTest(const std::string& customer, const std::string& base,
                         ApplicationType writer = ApplicationType::DragRacing) {
        // Tests sit in kvldata/<customer> under the home folder, so the customer name doubles as
        // the library folder name.
        fs::path dir = home.path() / "kvldata" / customer;
        fs::create_directories(dir);
        // A separate workspace with its own silent dialogs writes the file, so the fixture's own
        // workspace and scripted dialogs are left untouched.
        testing::ScriptedDialogs quiet;
        Workspace other(writer, home.path(), quiet);
        // This date is what the history entry reports once the test is opened, as the first start
        // test checks.
        other.current.testDate = "07/04/02";
        std::string path = (dir / (base + ".CFG")).string();
        EXPECT_TRUE(writeConfigFile(other, ConfigKind::Test, WriteMode::ChosenPath, path));
        DatHeaderV1 header = testing::firstGenHeader(100, false);
        writeBytes(dir / (base + ".DAT"), testing::firstGenFile(header, {{1}, {2}, {3}}));
        writeBytes(dir / (base + ".LAP"), "0\r\n");
        return path;
    }
};

// With an empty history the first example by name wins over both the other example and the test in
// My-Tests: "Quarter A" sorts before "Quarter B" even though it was written after it.
TEST(startApplication, AFirstStartOpensTheFirstExample) {
    Start s;
    s.makeTest("EXAMPLES", "Quarter B");
    std::string first = s.makeTest("EXAMPLES", "Quarter A");
    s.makeTest("My-Tests", "Mine");
    StartResult r = startApplication(s.program);
    EXPECT_EQ(first, r.testPath);
    EXPECT_EQ(first, s.ws.current.testPath);
    EXPECT_EQ(first, s.ws.history[0].path);
    EXPECT_EQ("Quarter A", s.ws.history[0].title);
    EXPECT_EQ("07/04/02", s.ws.history[0].date);
    // A first start asks for the beginner message, and the removable drive starts at A.
    EXPECT_TRUE(r.showBeginnerMessage);
    EXPECT_EQ("A:\\", r.drive.root);
}

// A start deletes the shutdown marker that a clean exit leaves. A start with no marker at all
// still opens the only test.
TEST(startApplication, TheMarkerOfTheLastRunIsDeletedAndAMissingOneIsNoMatter) {
    Start s;
    std::string mine = s.makeTest("My-Tests", "Mine");
    writeBytes(s.home.path() / kShutdownMarker, "Shutdown OK\r\n");
    EXPECT_EQ(mine, startApplication(s.program).testPath);
    EXPECT_FALSE(fs::exists(s.home.path() / kShutdownMarker));

    Start again;
    again.makeTest("My-Tests", "Mine");
    EXPECT_EQ((again.home.path() / "kvldata/My-Tests/Mine.CFG").string(),
              startApplication(again.program).testPath);
}

// Walks chooseStartTest down its fallbacks by changing the history of the same fixture between
// calls.
TEST(chooseStartTest, FallsBackThroughTheLibraryTheHistoryAndTheExamples) {
    Start s;
    std::string example = s.makeTest("EXAMPLES", "Ex");
    std::string shop = s.makeTest("Shop", "T1");
    std::string other = s.makeTest("Shop", "T2");

    // The last test itself.
    s.ws.history[0].path = other;
    EXPECT_EQ(other, chooseStartTest(s.program));

    // Moved from another machine: the same file in the library folder of the same name.
    s.ws.history[0].path = "C:\\Korv\\kvldata\\shop\\t1.cfg";
    EXPECT_EQ(fs::path(shop), fs::path(chooseStartTest(s.program)));

    // Not found anywhere: the first history entry that is; it moves to the top.
    s.ws.history[0] = {};
    s.ws.history[0].path = "/gone/nowhere/Lost.CFG";
    s.ws.history[1].path = "/gone/too/Lost2.CFG";
    s.ws.history[3].path = other;
    s.ws.history[3].title = "My title";
    // Entries 0 and 1 lead nowhere and entry 2 is empty, so entry 3 is the first that exists. It
    // is opened and moved to index 0, which pushes the two lost entries down to 1 and 2 and leaves
    // index 4 empty.
    EXPECT_EQ(other, chooseStartTest(s.program));
    EXPECT_EQ("My title", s.ws.history[0].title);
    EXPECT_EQ("/gone/nowhere/Lost.CFG", s.ws.history[1].path);
    EXPECT_EQ("/gone/too/Lost2.CFG", s.ws.history[2].path);
    EXPECT_TRUE(s.ws.history[4].empty());

    // Nothing in the history: the first example.
    s.ws.history = {};
    s.ws.history[0].path = "/gone/Lost.CFG";
    EXPECT_EQ(example, chooseStartTest(s.program));
    EXPECT_EQ(example, s.ws.history[0].path);
}

// Without history, a test written by the running type wins, else the first by name. DragRacing
// takes "Mine A" and then "B Pass", the first drag example ahead of "C Pass". Dyno has no test of
// its own in My-Tests, so it takes "Mine A", and later its own "A Pull". RoadRacing takes its own
// "Mine B", but with no road example it falls back to "A Pull" as the first by name.
TEST(chooseStartTest, WithoutHistoryTheFirstTestOfTheRunningTypeElseTheFirstTest) {
    using enum ApplicationType;
    struct Case {
        ApplicationType running;
        const char* example; // in EXAMPLES
        const char* mine;    // in My-Tests, when there are no examples
    };
    for (Case c : {Case{DragRacing, "B Pass", "Mine A"}, Case{Dyno, "A Pull", "Mine A"},
                   Case{RoadRacing, "A Pull", "Mine B"}}) {
        Start s(c.running);
        s.makeTest("My-Tests", "Mine A", DragRacing);
        s.makeTest("My-Tests", "Mine B", RoadRacing);
        // This call runs before any example exists, so only My-Tests can supply the test.
        EXPECT_EQ(s.home.file(std::string("kvldata/My-Tests/") + c.mine + ".CFG"),
                  chooseStartTest(s.program));
        // The history is cleared because the first call recorded the test it opened there.
        s.ws.history = {};
        s.makeTest("EXAMPLES", "C Pass", DragRacing);
        s.makeTest("EXAMPLES", "B Pass", DragRacing);
        s.makeTest("EXAMPLES", "A Pull", Dyno);
        EXPECT_EQ(s.home.file(std::string("kvldata/EXAMPLES/") + c.example + ".CFG"),
                  chooseStartTest(s.program));
    }
}

// The supplied examples, as a first start finds them: each type opens one of its own, and the
// strict dialogs fail on any question (a conversion would ask one).
TEST(startApplication, AFreshProgramFolderOpensAnExampleOfItsOwnTypeWithoutAQuestion) {
    struct Case {
        ApplicationType running;
        const char* example;
        int dataType;
    };
    for (Case c : {Case{ApplicationType::DragRacing, "KV1 Quarter Mile", data_type::DragRuns},
                   Case{ApplicationType::RoadRacing, "KV1 Road Course", data_type::RoadCourse},
                   Case{ApplicationType::Dyno, "EZ Pull", data_type::Accel}}) {
        SCOPED_TRACE(c.example);
        Start s(c.running);
        std::string error;
        // Seeds the home folder from the real supplied data folder, so the examples are the ones a
        // user gets.
        ASSERT_TRUE(seedProgramFolder(s.home.path(), KORVALOG_DATA_DIR, error)) << error;
        const std::string path = s.home.file(std::string("kvldata/EXAMPLES/") + c.example + ".CFG");
        const std::string before = readBytes(path);
        EXPECT_EQ(path, startApplication(s.program).testPath);
        // No dialog was shown at all, so no conversion question came up.
        EXPECT_TRUE(s.dialogs.shown().empty());
        // The opened test's data type matches the kind of example, and its runs were loaded.
        EXPECT_EQ(std::to_string(c.dataType),
                  s.ws.current.specValue(section::TestConditions, test_spec::DataType));
        EXPECT_GT(s.ws.current.runs.runCount(), 0);
        EXPECT_EQ(before, readBytes(path)); // not converted and rewritten
    }
}

// An empty EXAMPLES folder gives no fallback: both calls return an empty path. Once a test exists
// in My-Tests, it is chosen.
TEST(chooseStartTest, WithoutExamplesMyTestsAndWithoutTestsNothing) {
    Start s;
    fs::create_directories(s.home.path() / "kvldata/EXAMPLES");
    EXPECT_EQ("", chooseStartTest(s.program));
    EXPECT_EQ("", startApplication(s.program).testPath);
    std::string mine = s.makeTest("My-Tests", "Mine");
    EXPECT_EQ(mine, chooseStartTest(s.program));
}

// Preference value 0 holds the drive index. Indexes 0 to 25 map to A to Z and are kept; 26, 27 or
// a negative index is stored back as 0 and shown as A.
TEST(setRemovableDrive, ADriveOutsideTheListIsResetToA) {
    struct Case {
        int drive;
        int stored;
        const char* root;
    };
    for (Case c : {Case{0, 0, "A:\\"}, Case{3, 3, "D:\\"}, Case{25, 25, "Z:\\"},
                   Case{26, 0, "A:\\"}, Case{27, 0, "A:\\"}, Case{-4, 0, "A:\\"}}) {
        Start s;
        s.ws.preferences.values[0] = c.drive;
        // Each letter stands for a folder of its own here; the captions name the folder.
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            s.ws.library.driveFolders[static_cast<std::size_t>(letter - 'A')] =
                std::string("/mnt/drive-") + letter;
        RemovableCaptions captions = setRemovableDrive(s.program);
        EXPECT_EQ(c.root, captions.root);
        EXPECT_EQ(c.stored, s.ws.preferences[0]);
        // Each caption shows the folder mapped to the chosen letter, after three spaces and in
        // parentheses.
        const std::string folder = std::string("/mnt/drive-") + c.root[0];
        EXPECT_EQ("Open from Removable Drive   (" + folder + ")", captions.open);
        EXPECT_EQ("Save to Removable Drive   (" + folder + ")", captions.save);
    }
}

// Cancel and No both keep the program open and write nothing to disk. Yes saves the test and the
// settings, and writes the shutdown marker.
TEST(exitApplication, CancelStaysAndYesSavesTheTestAndTheSettings) {
    Start s;
    std::string mine = s.makeTest("My-Tests", "Mine");
    ASSERT_EQ(mine, startApplication(s.program).testPath);
    // Removing the settings file shows whether exit writes it again.
    fs::remove(s.home.path() / kConfigFileName);
    std::string before = readBytes(mine);

    for (Answer stay : {Answer::Cancel, Answer::No}) {
        s.dialogs.expectExactly(kQuitQuestion, stay, "");
        // Even an exit that stays stores the comment passed in on the current test, though nothing
        // reaches disk.
        EXPECT_FALSE(exitApplication(s.program, "New comment"));
    }
    EXPECT_EQ(before, readBytes(mine));
    EXPECT_FALSE(fs::exists(s.home.path() / kConfigFileName));
    EXPECT_EQ("New comment", s.ws.current.texts.testComments);

    s.dialogs.expectExactly(kQuitQuestion, Answer::Yes);
    EXPECT_TRUE(exitApplication(s.program, "New comment"));
    // The saved test holds the new comment on a line of its own, followed by the -9999 end marker.
    EXPECT_NE(std::string::npos, readBytes(mine).find("\r\nNew comment\r\n-9999\r\n"));
    EXPECT_TRUE(fs::exists(s.home.path() / kConfigFileName));
    EXPECT_EQ("Shutdown OK\r\n", readBytes(s.home.path() / kShutdownMarker));

    // The next start opens the same test again.
    Start next;
    // Copying the whole home folder carries the settings and the history over to a fresh fixture.
    fs::copy(s.home.path(), next.home.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The copied configuration names the first folder's test; once that is gone, the copy in the
    // library folder of the same name is found.
    fs::remove(mine);
    EXPECT_EQ(fs::path(next.home.path() / "kvldata/My-Tests/Mine.CFG"),
              fs::path(startApplication(next.program).testPath));
}

// A change that cannot be written on the way out is not lost silently: No stays open.
TEST(exitApplication, AFailedSaveAsksBeforeTheChangesAreLost) {
    Start s;
    std::string mine = s.makeTest("My-Tests", "Mine");
    ASSERT_EQ(mine, startApplication(s.program).testPath);
    // The folder is gone and a file stands in its place: nothing can be written there.
    const fs::path folder = s.home.path() / "kvldata/My-Tests";
    // Moving the folder away and writing a file under its name makes every write into it fail.
    fs::rename(folder, s.home.path() / "kvldata/Moved");
    writeBytes(folder, "not a folder");
    fs::remove(s.home.path() / kConfigFileName);

    // With No the program stays open and the settings file is not written. With Yes the program
    // quits anyway and writes the settings file, although the test itself could not be saved.
    for (Answer quit : {Answer::No, Answer::Yes}) {
        s.dialogs.expectExactly(kQuitQuestion, Answer::Yes, "")
            .expect("Can't find this folder") // the writer's own messages
            .expect("Error number")
            .expectExactly(unsavedQuitQuestion("Mine.CFG"), quit, "Changes Not Saved");
        EXPECT_EQ(quit == Answer::Yes, exitApplication(s.program, "Changed on the way out"));
        EXPECT_EQ(quit == Answer::Yes, fs::exists(s.home.path() / kConfigFileName));
    }
    // done() confirms that every scripted dialog was used.
    EXPECT_TRUE(s.dialogs.done());
}

// Looking at a test changes nothing: every supplied example, opened in its own application type
// and quit, keeps its file.
TEST(exitApplication, ATestOnlyLookedAtIsNotRewritten) {
    int examples = 0;
    for (const auto& e : fs::directory_iterator(testing::examplesFolder())) {
        if (e.path().extension() != ".CFG") continue;
        ++examples;
        // exampleType picks the application type from the example's name, so each example opens in
        // its own type.
        Start s(testing::exampleType(e.path().stem().string()));
        std::string error;
        ASSERT_TRUE(seedProgramFolder(s.home.path(), suppliedDataFolder(), error)) << error;
        const std::string path =
            (s.home.path() / "kvldata/EXAMPLES" / e.path().filename()).string();
        // Backdating the file by 48 hours makes any rewrite show in its modification time, even
        // one that writes the same bytes.
        const auto aged = fs::file_time_type::clock::now() - std::chrono::hours(48);
        fs::last_write_time(path, aged);
        const std::string before = readBytes(path);
        s.dialogs.allowAny(); // the examples' own notices are not what is tested here
        ASSERT_TRUE(openStartTest(s.program, path)) << path;
        s.dialogs.expectExactly(kQuitQuestion, Answer::Yes);
        EXPECT_TRUE(exitApplication(s.program, s.ws.current.texts.testComments));
        EXPECT_EQ(before, readBytes(path)) << path;
        EXPECT_EQ(fs::last_write_time(path), aged) << path;
    }
    // Guards against an empty examples folder letting the loop pass without checking anything.
    EXPECT_GT(examples, 0);
}

// A history entry that points into the supplied data folder is redirected to the same file in the
// home folder's EXAMPLES copy, and the entry is rewritten to point there.
TEST(chooseStartTest, ATestOfTheSuppliedDataOpensAsTheProgramFoldersCopy) {
    Start s;
    std::string copy = s.makeTest("EXAMPLES", "Ex");
    testing::TempFolder data;
    fs::create_directories(data.path() / "kvldata");
    fs::copy(s.home.path() / "kvldata/EXAMPLES", data.path() / "kvldata/EXAMPLES");
    s.ws.suppliedData = data.path();
    s.ws.history[0].path = (data.path() / "kvldata/EXAMPLES/Ex.CFG").string();
    s.ws.history[1].path = (data.path() / "kvldata/EXAMPLES/Gone.CFG").string();
    EXPECT_EQ(copy, chooseStartTest(s.program));
    EXPECT_EQ(copy, s.ws.history[0].path);
    // Without a copy the entry is left as it was: the start goes on down the list.
    EXPECT_EQ((data.path() / "kvldata/EXAMPLES/Gone.CFG").string(), s.ws.history[1].path);
}

// Numbers formatted in this process use a period; trim strips the padding around the sample.
TEST(decimalSeparator, NumbersAreWrittenWithAPeriod) {
    EXPECT_FALSE(decimalSeparatorIsComma());
    EXPECT_EQ("2.333", trim(decimalSeparatorSample()));
}

TEST(CriticalProblemScreen, ShownOnceWhenNumbersComeOutWithACommaAndCancelGoesOn) {
    // Supplying a formatter that returns a comma makes the screen show. The default constructor
    // below uses the program's own formatting, which gives a period.
    CriticalProblemScreen comma([] { return std::string(" 2,333"); });
    EXPECT_TRUE(comma.shouldShow());
    EXPECT_FALSE(comma.shouldShow()); // once per run
    EXPECT_EQ(CriticalProblemScreen::Outcome::Continue, comma.cancel());
    EXPECT_EQ(CriticalProblemScreen::Outcome::StopProgram, comma.stopProgramNow());
    CriticalProblemScreen period; // the program's own numbers
    EXPECT_FALSE(period.shouldShow());

    // The text must carry each passage below, including the indented sample lines and their line
    // breaks.
    std::string text = CriticalProblemScreen::text();
    for (const char* part :
         {"Your computer system is set to use commas (,) where decimal points (.) are typically "
          "used in numbers.",
          "\n    Your computer displays              123,45\n",
          "\n    Numbers should be displayed     123.45\n",
          "This will cause problems with this program, where it may not restart correctly and the "
          "program's History Log and other settings will be corrupted.",
          "Procedure to fix problem:", "\"Decimal Symbol\""})
        EXPECT_NE(std::string::npos, text.find(part)) << part;
}

} // namespace
} // namespace kvl
