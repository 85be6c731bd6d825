/*
 * Exercises the run/lap index file: writeRunTable prints a count line and one line per run,
 * shifting sample numbers by an offset and turning in-memory end times into run lengths.
 * readRunTable finds the test's index and raw data files, takes the channel rates and block counts
 * from the raw header, parses the text leniently up to kMaxRuns runs, and reports through notices
 * or dialogs when runs are capped, reach outside the recording or the file is missing. The
 * fixtures build tiny raw files so these paths can be traced sample by sample.
 */
#include "formats/run_table.hpp"
#include "library/test_reading.hpp"

#include "formats/raw_data.hpp"

#include "support/raw_fixtures.hpp"
#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace kvl {
namespace {

using testing::firstGenFile;
using testing::firstGenHeader;
using testing::readBytes;
using testing::Samples;
using testing::ScriptedDialogs;
using testing::secondGenFile;
using testing::secondGenHeader;
using testing::SecondGenSlots;
using testing::TempFolder;
using testing::testIn;
using testing::writeBytes;

RunSpan span(double start, double end, std::vector<int32_t> begins, std::vector<int32_t> ends) {
    RunSpan r;
    r.startTime = start;
    r.endTime = end;
    r.beginSample = std::move(begins);
    r.endSample = std::move(ends);
    return r;
}

// Two drag passes of a first-generation test with three blocks of 6000 samples.
RunTable threeColumnTable() {
    RunTable t;
    t.runs = {span(-2, 5.25, {121, 6121, 12121}, {1480, 7480, 13480}),
              span(-2, 6.125, {2001, 8001, 14001}, {2800, 8800, 14800})};
    return t;
}

// Three first-generation channels of 8 samples each; a reader sees rates 100, 0 and -99 and block
// counts 8, 8, 8, so column c covers samples 8c+1 to 8c+8.
std::string firstGenDat() {
    DatHeaderV1 h = firstGenHeader(100, true);
    return firstGenFile(h, {Samples(8, 1000), Samples(8, 10), Samples(8, 0)});
}

// One second-generation rpm channel of 6 samples at rate 500, so every run read against it keeps a
// single column.
std::string secondGenDat() {
    DatHeaderV2 h = secondGenHeader(0, 500);
    SecondGenSlots slots;
    slots.rpm = {Samples(6, 3000)};
    return secondGenFile(h, slots);
}

// A test folder with the raw data file and, when given, the run/lap index file.
struct LapTest {
    TempFolder folder;
    ScriptedDialogs dialogs;
    Notices notices; // what a reading has to say about runs the tiny recordings do not hold
    TestRecord test;
    std::string lap;

    // The index file is written only when text is given, so a null pointer lets a test write it
    // with writeRunTable or expect it to be missing.
    LapTest(const std::string& dat, const std::string* lapText, std::string datName = "T1.DAT",
            std::string lapName = "T1.LAP") {
        test = testIn(folder.path().string(), "T1");
        writeBytes(folder.file(datName), dat);
        lap = folder.file(lapName);
        if (lapText) writeBytes(lap, *lapText);
    }
};

TEST(RunTable, WritesSignPositionNumbersWithCommasBetweenTimesAndInsideColumns) {
    TempFolder folder;
    RunTable table = threeColumnTable();
    // Seeded at the extremes so that the writer's updates show: both end up as the run lengths
    // 7.25 and 8.125.
    table.shortestRun = 1e9;
    table.longestRun = 0;
    // An offset of 10 moves each sample number up by ten in the text, e.g. 121 becomes 131, while
    // times are written as they stand.
    ASSERT_EQ(0, writeRunTable(table, folder.file("T1.LAP"), 10));
    EXPECT_EQ(" 2 \r\n"
              "-2 , 5.25 , 131 , 1490  6131 , 7490  12131 , 13490  \r\n"
              "-2 , 6.125 , 2011 , 2810  8011 , 8810  14011 , 14810  \r\n",
              readBytes(folder.file("T1.LAP")));
    // In memory the end times are now the run lengths.
    EXPECT_EQ(7.25, table.runs[0].endTime);
    EXPECT_EQ(8.125, table.runs[1].endTime);
    EXPECT_EQ(7.25, table.shortestRun);
    EXPECT_EQ(8.125, table.longestRun);
    // The sample numbers themselves are not shifted in memory.
    EXPECT_EQ(121, table.runs[0].beginSample[0]);

    RunTable empty;
    // An empty table still writes its count line.
    ASSERT_EQ(0, writeRunTable(empty, folder.file("E.LAP"), 0));
    EXPECT_EQ(" 0 \r\n", readBytes(folder.file("E.LAP")));
}

TEST(RunTable, WriteFailureIsReportedAndLeavesNoFile) {
    TempFolder folder;
    RunTable table = threeColumnTable();
    // The parent folder does not exist, so opening fails, the writer returns 1 and nothing is
    // created.
    EXPECT_EQ(1, writeRunTable(table, folder.file("missing/T1.LAP"), 0));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(RunTable, ReadingBackGivesEndTimesAsWrittenAndTheColumnsOfTheGeneration) {
    {
        LapTest t(firstGenDat(), nullptr);
        RunTable written = threeColumnTable();
        // A copy is kept because writing replaces the end times in memory with run lengths, while
        // reading gives back the end times from the text.
        RunTable kept = written;
        ASSERT_EQ(0, writeRunTable(written, t.lap, 0));
        ASSERT_TRUE(readRunTable(t.test, t.notices));
        EXPECT_EQ(kept.runs, t.test.runs.runs);
        EXPECT_EQ((std::vector<int>{100, 0, -99}), t.test.runs.channelRates);
        EXPECT_EQ((std::vector<int32_t>{8, 8, 8}), t.test.runs.blockCounts);
    }
    {
        // A second-generation test has one column whatever the lines hold.
        LapTest t(secondGenDat(), nullptr);
        RunTable written = threeColumnTable();
        ASSERT_EQ(0, writeRunTable(written, t.lap, 0));
        ASSERT_TRUE(readRunTable(t.test, t.notices));
        ASSERT_EQ(2, t.test.runs.runCount());
        // Only the first begin/end pair of each line is kept: 2001 and 2800 out of three pairs.
        EXPECT_EQ(span(-2, 6.125, {2001}, {2800}), t.test.runs.runs[1]);
        EXPECT_EQ((std::vector<int>{500}), t.test.runs.channelRates);
        EXPECT_EQ((std::vector<int32_t>{6}), t.test.runs.blockCounts);
    }
}

TEST(RunTable, BeaconLapsStartAtZeroAndReadBackAsTheirLapTimes) {
    LapTest t(secondGenDat(), nullptr);
    RunTable laps;
    laps.runs = {span(0, 61.234, {1}, {30617}), span(0, 60.5, {30617}, {60867})};
    ASSERT_EQ(0, writeRunTable(laps, t.lap, 0));
    ASSERT_TRUE(readRunTable(t.test, t.notices));
    ASSERT_EQ(2, t.test.runs.runCount());
    // With a start time of zero the written end time is the lap time itself, and it reads back
    // exactly.
    EXPECT_EQ(61.234, t.test.runs.runs[0].endTime - t.test.runs.runs[0].startTime);
    EXPECT_EQ(60.5, t.test.runs.runs[1].endTime - t.test.runs.runs[1].startTime);
}

TEST(RunTable, SiblingFilesAreFoundWithoutRegardToCase) {
    std::string text = " 1 \r\n 0 , 2.5 , 10 , 20  \r\n";
    // Both files differ in case from the test name T1, yet the raw header is still read, which is
    // why the second generation is recognised.
    LapTest t(secondGenDat(), &text, "t1.dat", "t1.Lap");
    ASSERT_TRUE(readRunTable(t.test, t.notices));
    EXPECT_TRUE(t.test.rawHeader.secondGeneration);
    EXPECT_EQ((std::vector<RunSpan>{span(0, 2.5, {10}, {20})}), t.test.runs.runs);
}

TEST(RunTable, MissingFileIsReportedAndTheTableStays) {
    LapTest t(firstGenDat(), nullptr);
    t.test.runs = threeColumnTable();
    // The scripted dialogs fail the test unless exactly this message appears.
    t.dialogs.expectExactly("Lap File not found for:\n\n    " + t.lap);
    EXPECT_FALSE(readRunTable(t.test, t.dialogs));
    // A failed read leaves the table in memory as it was.
    EXPECT_EQ(threeColumnTable().runs, t.test.runs.runs);
}

struct LapTextCase {
    const char* name;
    std::string text;
    std::vector<RunSpan> expected;
};

TEST(RunTable, ReadersTakeWhatTheFileHoldsWhateverItSays) {
    const LapTextCase cases[] = {
        {"commas and blanks alike, LF endings",
         "2\n0,1.5,1,100\n 3  4.5 , 101 200\n",
         {span(0, 1.5, {1}, {100}), span(3, 4.5, {101}, {200})}},
        {"numbers missing from a line", "1\n7\n", {span(7, 0, {0}, {0})}},
        {"absurd count",
         "2000000000\r\n 0 , 1 , 1 , 2  \r\n 1 , 2 , 3 , 4  \r\n",
         {span(0, 1, {1}, {2}), span(1, 2, {3}, {4})}},
        {"count below the lines",
         "1\r\n 0 , 1 , 1 , 2  \r\n 1 , 2 , 3 , 4  \r\n",
         {span(0, 1, {1}, {2})}},
        {"negative count", "-5\r\n 0 , 1 , 1 , 2  \r\n", {}},
        {"garbage count", "runs\r\n 0 , 1 , 1 , 2  \r\n", {}},
        {"garbage lines", "3\r\nx y z\r\n\r\n", {span(0, 0, {0}, {0})}},
        {"empty file", "", {}},
        {"sample numbers beyond 32 bits",
         "1\r\n0,1,9e99,-9e99\r\n",
         {span(0, 1, {std::numeric_limits<int32_t>::max()},
               {std::numeric_limits<int32_t>::min()})}},
    };
    for (const auto& c : cases) {
        // Each case uses the second-generation file, so one column per run is expected.
        LapTest t(secondGenDat(), &c.text);
        ASSERT_TRUE(readRunTable(t.test, t.notices)) << c.name;
        EXPECT_EQ(c.expected, t.test.runs.runs) << c.name;
    }
}

TEST(RunTable, AnIndexIsReadUpToTheRunLimitAndRunsOutsideTheRecordingAreNamed) {
    RunTable table;
    for (int i = 0; i < 5000; ++i)
        table.runs.push_back(span(0, 1 + i * 0.001, {i + 1}, {i + 2}));
    RunTable kept = table;
    LapTest t(secondGenDat(), nullptr);
    ASSERT_EQ(0, writeRunTable(table, t.lap, 0));
    ASSERT_TRUE(readRunTable(t.test, t.notices));
    // Only the first kMaxRuns runs are read; the message below shows that is 100.
    kept.runs.resize(kMaxRuns);
    EXPECT_EQ(kept.runs, t.test.runs.runs);
    // runCountOf reports the count line's 5000, not the number read.
    EXPECT_EQ(5000, runCountOf(t.lap));
    // The fixture's recording holds 6 samples: runs from the sixth on reach past it.
    ASSERT_EQ(2u, t.notices.size());
    EXPECT_EQ("The run file of T1 lists 5000 runs; only the first 100 are read.",
              t.notices[0].text);
    // The list of outside runs names ten of them and then stops with an ellipsis.
    EXPECT_EQ("Runs 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, ... of T1 lie outside its recording and "
              "have no samples to show.",
              t.notices[1].text);
}

// Each bad case must produce exactly one notice, and a run inside every block none.
TEST(RunTable, RunsAreCheckedAgainstTheirOwnBlockWithoutWrapping) {
    struct Case {
        const char* name;
        std::string text;
        bool outside;
    };
    // firstGenDat: three blocks of 8 samples; column c counts after the blocks before it.
    const Case cases[] = {
        {"inside every block", "1\r\n0,1,1,8,9,16,17,24\r\n", false},
        {"second column in the first block", "1\r\n0,1,1,8,1,8,17,24\r\n", true},
        {"past the last sample", "1\r\n0,1,1,9,9,16,17,24\r\n", true},
        {"end before begin", "1\r\n0,1,5,4,9,16,17,24\r\n", true},
        {"at the edges of 32 bits", "1\r\n0,1,-2147483648,2147483647,9,16,17,24\r\n", true},
    };
    for (const Case& c : cases) {
        LapTest t(firstGenDat(), &c.text);
        ASSERT_TRUE(readRunTable(t.test, t.notices)) << c.name;
        EXPECT_EQ(c.outside ? 1u : 0u, t.notices.size()) << c.name;
    }
}

TEST(RunTable, RunCountOfReadsOnlyTheFirstLine) {
    TempFolder folder;
    // A negative count, an empty file or an unreadable first line each give 0 even when a later
    // line holds a number; a missing line ending does not matter.
    const std::pair<std::string, int> cases[] = {
        {" 3 \r\n 0 , 1 , 1 , 2  \r\n", 3}, {"-2\r\n", 0}, {"", 0}, {"abc\r\n7\r\n", 0}, {"4", 4},
    };
    for (const auto& [text, expected] : cases) {
        writeBytes(folder.file("R.LAP"), text);
        EXPECT_EQ(expected, runCountOf(folder.file("R.LAP"))) << text;
    }
    // A missing file also counts as zero runs.
    EXPECT_EQ(0, runCountOf(folder.file("none.LAP")));
}

TEST(RunTable, SplitRenumbersARunInsideTheExtractedSpan) {
    RunSpan run = span(-2, 5.25, {121, 6121, 12121}, {1480, 7480, 13480});
    // Each begin drops by 100 within its column and the columns move from 6000 apart to 2000
    // apart: 6121 becomes 2021 and 12121 becomes 4021.
    EXPECT_EQ(span(-2, 5.25, {21, 2021, 4021}, {1380, 3380, 5380}),
              renumberForSplit(run, 101, 2000, 3));
    // The last argument sets how many columns are kept.
    EXPECT_EQ(span(-2, 5.25, {21}, {1380}), renumberForSplit(run, 101, 2000, 1));
}

// Every prefix of a run/lap index file, and of its raw data file, reads into a sane table.
TEST(RunTable, EveryTruncationIsReadSafely) {
    TempFolder folder;
    RunTable table = threeColumnTable();
    // A third run, so the count line reads 3.
    table.runs.push_back(span(0, 3, {1, 6001, 12001}, {10, 6010, 12010}));
    RunTable kept = table;
    std::string lap = folder.file("T1.LAP");
    ASSERT_EQ(0, writeRunTable(table, lap, 0));
    std::string full = readBytes(lap);
    std::string dat = firstGenDat();
    writeBytes(folder.file("T1.DAT"), dat);
    for (std::size_t size = 0; size <= full.size(); ++size) {
        SCOPED_TRACE(size);
        std::string prefix = full.substr(0, size);
        writeBytes(lap, prefix);
        Notices notices;
        TestRecord test = testIn(folder.path().string(), "T1");
        ASSERT_TRUE(readRunTable(test, notices));
        const auto& runs = test.runs.runs;
        ASSERT_LE(runs.size(), kept.runs.size());
        // Every run whose line is complete reads back exactly.
        auto lines = static_cast<std::size_t>(std::count(prefix.begin(), prefix.end(), '\n'));
        // The first line is the count, so after n line feeds n-1 run lines are whole.
        std::size_t complete = lines > 0 ? std::min(lines - 1, kept.runs.size()) : 0;
        ASSERT_GE(runs.size(), complete);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // Even a cut-off line yields all three first-generation columns, with missing numbers
            // as zero.
            ASSERT_EQ(3u, runs[i].beginSample.size());
            if (i < complete) {
                ASSERT_EQ(kept.runs[i], runs[i]);
            }
        }
        // A one-byte prefix holds only a blank, so the count is 0 until the digit 3 is present.
        EXPECT_EQ(size >= 2 ? 3 : 0, runCountOf(lap));
    }
    writeBytes(lap, full);
    for (std::size_t size = 0; size <= dat.size(); ++size) {
        SCOPED_TRACE(size);
        writeBytes(folder.file("T1.DAT"), dat.substr(0, size));
        ScriptedDialogs dialogs;
        // Cut raw files may bring up any message, so the dialogs accept whatever comes.
        dialogs.allowAny();
        TestRecord test = testIn(folder.path().string(), "T1");
        ASSERT_TRUE(readRunTable(test, dialogs));
        // The index file is whole again, so all three runs must come back however little of the
        // raw header survives.
        ASSERT_EQ(3, test.runs.runCount());
        for (const auto& run : test.runs.runs)
            ASSERT_LE(run.beginSample.size(), 5u);
    }
}

} // namespace
} // namespace kvl
