/*
 * Tests that breakUpTest splits a three-pass drag-racing test into one test per pass. Each test
 * builds the ThreePasses fixture, scripts the dialog answers and typed names in the order the
 * split asks for them, then checks the SplitResult and the files on disk. The success cases reopen
 * every resulting test in a fresh WorkspaceFixture to confirm it holds one run starting at sample
 * 1. The failure cases snapshot the fixture folder beforehand and require it unchanged afterwards.
 */
#include "library/test_reading.hpp"
#include "processing/run_split.hpp"

#include "formats/raw_data.hpp"
#include "library/config_file.hpp"
#include "library/run_numbers.hpp"
#include "processing/run_detection.hpp"
#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

namespace kvl {
namespace {

using testing::WorkspaceFixture;

// The three-pass example copied into the fixture's folder, read, with its runs determined.
struct ThreePasses {
    // Supplies the home folder, the workspace and the scripted dialogs that every step below
    // shares.
    WorkspaceFixture f;
    // Path of the copied config, returned by copyExample; after a split it names the first piece,
    // which is the original test.
    std::string cfg;
    ThreePasses() {
        cfg = testing::copyExample(f.home.path(), "KV1 Three Passes", "Passes");
        readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, cfg);
        // The run number the split counts from: pieces carry 8 and 9 when the user agrees to
        // increase run numbers, and 7 otherwise.
        f.ws.current.setSpecValue(section::RaceDetails, 1, "7");
        openRawHeader(f.ws.current, f.dialogs, rawDataPath(f.ws.current));
        // Runs must be determined before breakUpTest is called, because the tests expect it to
        // find three runs in current.runs.
        determineRuns(f.ws.current, f.ws.preferences, ApplicationType::DragRacing, f.dialogs);
    }
};

// Matched against the shown dialog text; the 3 is the example's run count.
const char* kBreakUp = "do you want the program to break up this test file (which appears to "
                       "have 3 runs) into 3 different test files";
const char* kIncrement = "Do you want the program to increase the Run Numbers";

TEST(BreakUp, ThreePassesBecomeThreeTestsEachWithItsOwnPass) {
    ThreePasses p;
    // Copied before the split so the original spans and start times stay available after the test
    // is rewritten.
    RunTable before = p.f.ws.current.runs;
    ASSERT_EQ(3, before.runCount());
    // Spans as written, 1-based samples of the first column.
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (const RunSpan& r : before.runs)
        spans.push_back({r.beginSample[0], r.endSample[0]});

    // Expectations are consumed in order, and done() later checks that all were met. "Second"
    // without an extension is saved as Second.CFG, while "Third.cfg" keeps the case that was
    // typed.
    p.f.dialogs.expect(kBreakUp, Answer::Yes)
        .expect(kIncrement, Answer::Yes)
        .expectInput("Enter a new File Name for 2nd Run.", "Second")
        .expectExactly("Second.CFG saved as Run # 8.  Click on OK to continue.")
        .expectInput("Enter a new File Name for 3rd Run.", "Third.cfg")
        .expectExactly("Third.cfg saved as Run # 9.  Click on OK to continue.")
        .expect("You should open each of these new files and update Track Conds");
    SplitResult r = breakUpTest(p.f.ws);
    EXPECT_TRUE(p.f.dialogs.done());
    EXPECT_TRUE(r.brokenUp);
    ASSERT_EQ(2u, r.savedPaths.size());

    // Index 0 is the original, which keeps only the first pass after the split.
    const std::vector<std::string> paths = {p.cfg, r.savedPaths[0], r.savedPaths[1]};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Each piece gets a fresh fixture, so nothing read for an earlier piece carries over.
        WorkspaceFixture g;
        ASSERT_TRUE(readConfigFile(g.ws, ConfigKind::Test, ReadPurpose::Open, paths[i]).ok());
        TestRecord& t = g.ws.current;
        ASSERT_TRUE(openRawHeader(t, g.dialogs, rawDataPath(t)));
        ASSERT_TRUE(readRunTable(t, g.dialogs));
        ASSERT_EQ(1, t.runs.runCount()) << i;
        // Spans are inclusive: a run from sample 101 to 300 is 200 samples long.
        const int32_t length = spans[i].second - spans[i].first + 1;
        EXPECT_EQ(length, channelSampleCount(t.rawHeader, 1)) << i;
        EXPECT_EQ(1, t.runs.runs[0].beginSample[0]);
        EXPECT_EQ(length, t.runs.runs[0].endSample[0]);
        ASSERT_EQ(4u, t.runs.runs[0].beginSample.size());
        // The four columns lie one after another, so column 3 begins after three lengths: for
        // length 200 that is sample 601.
        EXPECT_EQ(1 + 3 * length, t.runs.runs[0].beginSample[3]);
        EXPECT_EQ(before.runs[i].startTime, t.runs.runs[0].startTime);
        EXPECT_EQ(std::to_string(7 + i), t.specValue(section::RaceDetails, 1));
        // The pass itself is there: the detection finds it again in the single-run test.
        DetectResult again =
            determineRuns(t, g.ws.preferences, ApplicationType::DragRacing, g.dialogs);
        EXPECT_EQ(1, again.runCount) << i;
    }
    // One run record for each saved piece; the failure test below expects none.
    EXPECT_EQ(2u, readRunRecords(p.f.ws).size());
}

TEST(BreakUp, NoKeepsTheTestAndAStoppedNameKeepsEveryRunOfTheOriginal) {
    ThreePasses p;
    const std::string dat = testing::readBytes(rawDataPath(p.f.ws.current));
    // Declining the first question must return before anything else is asked or written.
    p.f.dialogs.expect(kBreakUp, Answer::No);
    EXPECT_FALSE(breakUpTest(p.f.ws).brokenUp);

    // With run numbers kept, Second keeps Run # 7. Typing the original's own name is refused with
    // a retry question. A duplicate name declined twice stops the split after one piece.
    p.f.dialogs.expect(kBreakUp, Answer::Yes)
        .expect(kIncrement, Answer::No)
        .expectInput("Enter a new File Name for 2nd Run.", "Passes") // the original itself
        .expectExactly("Do you want to try again to enter a File Name?\n\nClick on No to Stop this "
                       "process of breaking up this Test File into more than 1 Test File.",
                       Answer::Yes, "Stop Breaking Up Test File into 3 Test Files ?")
        .expectInput("Enter a new File Name for 2nd Run.", "Second")
        .expectExactly("Second.CFG saved as Run # 7 (the same Run # as the original file).  "
                       "Click on OK to continue.")
        .expectInput("Enter a new File Name for 3rd Run.", "Second")
        .expectExactly("This file already exists.  Do you want to replace it with this new file "
                       "name?",
                       Answer::No, "File Already Exists")
        .expect("Do you want to try again to enter a File Name?", Answer::No)
        .expect("You should open each of these new files");
    SplitResult r = breakUpTest(p.f.ws);
    EXPECT_TRUE(p.f.dialogs.done());
    // Stopping early reports the piece already saved but leaves brokenUp false. The original's raw
    // bytes, its three runs and its run number stay as they were.
    EXPECT_FALSE(r.brokenUp);
    EXPECT_EQ(1u, r.savedPaths.size());
    EXPECT_EQ(dat, testing::readBytes(rawDataPath(p.f.ws.current)));
    EXPECT_EQ(3, p.f.ws.current.runs.runCount());
    EXPECT_EQ("7", p.f.ws.current.specValue(section::RaceDetails, 1));
}

// Every entry under `folder` with its bytes ("<folder>" for a folder).
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder) {
    // Keys are paths relative to folder, so two snapshots of the same folder compare entry by
    // entry. A folder maps to the marker, so an added empty folder still shows up as a change.
    std::map<std::string, std::string> entries;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        entries[e.path().lexically_relative(folder).string()] =
            e.is_directory() ? std::string("<folder>") : testing::readBytes(e.path());
    return entries;
}

// The names of the entries added, removed or changed between two snapshots.
std::vector<std::string> changes(const std::map<std::string, std::string>& before,
                                 const std::map<std::string, std::string>& after) {
    // Changed and removed entries come first in key order, then added ones. An empty result means
    // the folder is byte-for-byte as before.
    std::vector<std::string> names;
    for (const auto& [name, bytes] : before)
        if (!after.contains(name) || after.at(name) != bytes) names.push_back(name);
    for (const auto& [name, bytes] : after)
        if (!before.contains(name)) names.push_back(name);
    return names;
}

// True when any message shown so far contains part, wherever it appears and whichever dialog
// showed it.
bool wasShown(const testing::ScriptedDialogs& dialogs, const std::string& part) {
    return std::any_of(dialogs.shown().begin(), dialogs.shown().end(),
                       [&](const Message& m) { return m.text.find(part) != std::string::npos; });
}

TEST(BreakUp, ATestThatCannotBeSavedLeavesEveryFileAsItWas) {
    // A folder (with something in it) where a file must go makes that save fail.
    auto occupy = [](const std::filesystem::path& place) {
        // The child entry leaves the occupying folder non-empty, as the comment above requires.
        std::filesystem::create_directories(place / "kept");
    };
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::function<void(const std::filesystem::path& folder)> prepare;
        std::string failed; // the test named in the problem message
    };
    const std::vector<Case> cases = {
        {"the 2nd run's raw data",
         {"Second"},
         [&](const auto& folder) { occupy(folder / "Second.DAT"); },
         "Second.CFG"},
        {"the 2nd run's run/lap index, after its raw data and specs",
         {"Second"},
         [&](const auto& folder) { occupy(folder / "Second.LAP"); },
         "Second.CFG"},
        {"the 3rd run's specs, after the 2nd run was saved",
         {"Second", "Third"},
         [&](const auto& folder) { occupy(folder / "Third.CFG"); },
         "Third.CFG"},
        {"the 3rd run, after the 2nd replaced a test of that name",
         {"Older", "Third"},
         [&](const auto& folder) {
             // A different example copied under the name Older, so the 2nd run replaces an
             // existing test, which must still be whole after the failure.
             testing::copyExample(folder, "KV2 Road Course", "Older");
             occupy(folder / "Third.LAP");
         },
         "Third.CFG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreePasses p;
        c.prepare(p.f.home.path());
        const auto before = snapshot(p.f.home.path());
        // Questions that are not scripted are answered Yes, so only the typed names need listing,
        // each matched by the common ending "Run.".
        p.f.dialogs.allowAny(); // Yes to breaking up and to replacing a test
        for (const std::string& name : c.names)
            p.f.dialogs.expectInput("Run.", name);
        SplitResult r = breakUpTest(p.f.ws);
        EXPECT_TRUE(p.f.dialogs.done());
        EXPECT_TRUE(r.failed);
        EXPECT_FALSE(r.brokenUp);
        // Pieces saved before the failure are withdrawn too: no paths are reported, and the
        // snapshot comparison shows their files are gone.
        EXPECT_TRUE(r.savedPaths.empty());
        EXPECT_TRUE(wasShown(p.f.dialogs, "Problem saving " + c.failed + " .  Click on OK"));
        EXPECT_FALSE(wasShown(p.f.dialogs, "You should open each of these new files"));
        // No piece, no temporary file, no run number; the original and a replaced test whole.
        EXPECT_EQ(std::vector<std::string>{}, changes(before, snapshot(p.f.home.path())));
        EXPECT_TRUE(readRunRecords(p.f.ws).empty());
        EXPECT_EQ(3, p.f.ws.current.runs.runCount());
        // The workspace still points at the original config, not at a piece.
        EXPECT_EQ(p.cfg, p.f.ws.current.testPath);
    }
}

// A name that matches an earlier piece in different case is refused even when the user agrees to
// replace it; the retry then saves Third.
TEST(BreakUp, ATestSavedByTheSplitIsNotReplacedByALaterRun) {
    ThreePasses p;
    const int32_t secondLength =
        p.f.ws.current.runs.runs[1].endSample[0] - p.f.ws.current.runs.runs[1].beginSample[0] + 1;
    p.f.dialogs.expect(kBreakUp, Answer::Yes)
        .expect(kIncrement, Answer::Yes)
        .expectInput("Enter a new File Name for 2nd Run.", "Second")
        .expect("Second.CFG saved as Run # 8")
        .expectInput("Enter a new File Name for 3rd Run.", "second.cfg")
        .expect("This file already exists.", Answer::Yes)
        .expect("Do you want to try again to enter a File Name?", Answer::Yes)
        .expectInput("Enter a new File Name for 3rd Run.", "Third")
        .expect("Third.CFG saved as Run # 9")
        .expect("You should open each of these new files");
    SplitResult r = breakUpTest(p.f.ws);
    EXPECT_TRUE(p.f.dialogs.done());
    EXPECT_TRUE(r.brokenUp);
    ASSERT_EQ(2u, r.savedPaths.size());

    // Reopening the first piece shows it still holds the second pass and run 8, so the refused
    // replacement did not overwrite it.
    WorkspaceFixture g;
    ASSERT_TRUE(readConfigFile(g.ws, ConfigKind::Test, ReadPurpose::Open, r.savedPaths[0]).ok());
    ASSERT_TRUE(openRawHeader(g.ws.current, g.dialogs, rawDataPath(g.ws.current)));
    EXPECT_EQ(secondLength, channelSampleCount(g.ws.current.rawHeader, 1));
    EXPECT_EQ("8", g.ws.current.specValue(section::RaceDetails, 1));
}

// Only 2, 3, 4 and 11 are checked; 11 must take "th", not "st".
TEST(BreakUp, OrdinalsOfTheNamePrompt) {
    EXPECT_EQ("2nd", runOrdinal(2));
    EXPECT_EQ("3rd", runOrdinal(3));
    EXPECT_EQ("4th", runOrdinal(4));
    EXPECT_EQ("11th", runOrdinal(11));
}

} // namespace
} // namespace kvl
