#include "library/test_reading.hpp"
#include "processing/run_split.hpp"

#include "formats/raw_data.hpp"
#include "library/config_file.hpp"
#include "library/run_numbers.hpp"
#include "processing/run_detection.hpp"
#include "support/examples.hpp"
#include "support/workspace_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvl {
namespace {

using testing::WorkspaceFixture;

// The three-pass example copied into the fixture's folder, read, with its runs determined.
struct ThreePasses {
    WorkspaceFixture f;
    std::string cfg;
    ThreePasses() {
        cfg = testing::copyExample(f.home.path(), "KV1 Three Passes", "Passes");
        readConfigFile(f.ws, ConfigKind::Test, read_purpose::Open, cfg);
        f.ws.current.setSpecValue(section::RaceDetails, 1, "7");
        openRawHeader(f.ws.current, f.dialogs, rawDataPath(f.ws.current));
        determineRuns(f.ws.current, f.ws.preferences, ApplicationType::DragRacing, f.dialogs);
    }
};

const char* kBreakUp = "do you want the program to break up this test file (which appears to "
                       "have 3 runs) into 3 different test files";
const char* kIncrement = "Do you want the program to increase the Run Numbers";

TEST(BreakUp, ThreePassesBecomeThreeTestsEachWithItsOwnPass) {
    ThreePasses p;
    RunTable before = p.f.ws.current.runs;
    ASSERT_EQ(3, before.runCount());
    // Spans as written, 1-based samples of the first column.
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (const RunSpan& r : before.runs)
        spans.push_back({r.beginSample[0], r.endSample[0]});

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

    const std::vector<std::string> paths = {p.cfg, r.savedPaths[0], r.savedPaths[1]};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        WorkspaceFixture g;
        ASSERT_TRUE(readConfigFile(g.ws, ConfigKind::Test, read_purpose::Open, paths[i]).ok());
        TestRecord& t = g.ws.current;
        ASSERT_TRUE(openRawHeader(t, g.dialogs, rawDataPath(t)));
        ASSERT_TRUE(readRunTable(t, g.dialogs));
        ASSERT_EQ(1, t.runs.runCount()) << i;
        const int32_t length = spans[i].second - spans[i].first + 1;
        EXPECT_EQ(length, channelSampleCount(t.rawHeader, 1)) << i;
        EXPECT_EQ(1, t.runs.runs[0].beginSample[0]);
        EXPECT_EQ(length, t.runs.runs[0].endSample[0]);
        ASSERT_EQ(4u, t.runs.runs[0].beginSample.size());
        EXPECT_EQ(1 + 3 * length, t.runs.runs[0].beginSample[3]);
        EXPECT_EQ(before.runs[i].startTime, t.runs.runs[0].startTime);
        EXPECT_EQ(std::to_string(7 + i), t.specValue(section::RaceDetails, 1));
        // The pass itself is there: the detection finds it again in the single-run test.
        DetectResult again =
            determineRuns(t, g.ws.preferences, ApplicationType::DragRacing, g.dialogs);
        EXPECT_EQ(1, again.runCount) << i;
    }
    EXPECT_EQ(2u, readRunRecords(p.f.ws).size());
}

TEST(BreakUp, NoKeepsTheTestAndAStoppedNameKeepsEveryRunOfTheOriginal) {
    ThreePasses p;
    const std::string dat = testing::readBytes(rawDataPath(p.f.ws.current));
    p.f.dialogs.expect(kBreakUp, Answer::No);
    EXPECT_FALSE(breakUpTest(p.f.ws).brokenUp);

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
    EXPECT_FALSE(r.brokenUp);
    EXPECT_EQ(1u, r.savedPaths.size());
    EXPECT_EQ(dat, testing::readBytes(rawDataPath(p.f.ws.current)));
    EXPECT_EQ(3, p.f.ws.current.runs.runCount());
    EXPECT_EQ("7", p.f.ws.current.specValue(section::RaceDetails, 1));
}

TEST(BreakUp, OrdinalsOfTheNamePrompt) {
    EXPECT_EQ("2nd", runOrdinal(2));
    EXPECT_EQ("3rd", runOrdinal(3));
    EXPECT_EQ("4th", runOrdinal(4));
    EXPECT_EQ("11th", runOrdinal(11));
}

} // namespace
} // namespace kvl
