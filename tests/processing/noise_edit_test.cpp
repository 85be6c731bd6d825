/*
 * Tests noise-spike editing at two levels. despikeSamples works on in-memory samples, replacing
 * spikes and drops in place and returning how many it replaced. The file-level calls work on a
 * first-generation test that SpikyTest writes into a temp folder. findNoiseSpikes either only
 * counts per channel or also rewrites the DAT, while editNoiseSpikes and checkNoiseAfterDownload
 * put confirmation dialogs in front of it, scripted by ScriptedDialogs. The last test cuts a
 * copied example down to a time span with keepSection and checks that its run is found again.
 */
#include "library/test_reading.hpp"
#include "processing/noise_edit.hpp"

#include "formats/raw_data.hpp"
#include "support/examples.hpp"
#include "support/raw_fixtures.hpp"
#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

using testing::Samples;

TEST(Despike, SpikesAndDropsAreReplacedAndRealChangesKept) {
    // `spikes` is the count despikeSamples returns; a run of replaced samples counts once.
    struct Case {
        const char* what;
        bool analog;
        Samples in, out;
        int spikes;
    };
    // A drop is bridged linearly between its neighbours: 3000 to 3010 over four steps gives
    // 3002.5, 3005 and 3007.5, stored as 3003, 3005 and 3008. A change that holds, a steady climb,
    // a value at the very end, -99 gaps and wheels near rest are left alone. Analog rows keep a
    // 300 step but lose a 1600 spike.
    const std::vector<Case> cases = {
        {"a single sample at twice its neighbours",
         false,
         {3000, 3000, 6000, 3000, 3000},
         {3000, 3000, 3000, 3000, 3000},
         1},
        {"a drop to 0 for three samples",
         false,
         {3000, 0, 0, 0, 3010, 3010},
         {3000, 3003, 3005, 3008, 3010, 3010},
         1},
        {"a jump of more than 250 above the trend",
         false,
         {3000, 3000, 3300, 3000},
         {3000, 3000, 3000, 3000},
         1},
        {"a steady climb",
         false,
         {3000, 3030, 3060, 3091, 3122, 3153},
         {3000, 3030, 3060, 3091, 3122, 3153},
         0},
        {"a new level that stays",
         false,
         {3000, 3000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
         {3000, 3000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
         0},
        {"a spike at the end of the data", false, {3000, 3000, 9000}, {3000, 3000, 9000}, 0},
        {"missing samples", false, {-99, 3000, -99, 3000, -99}, {-99, 3000, -99, 3000, -99}, 0},
        {"a wheel slowing to no pulse",
         false,
         {30, 20, 10, 4, 1, -99, -99},
         {30, 20, 10, 4, 1, -99, -99},
         0},
        {"a wheel starting from rest",
         false,
         {0, 0, 40, 90, 150, 900},
         {0, 0, 40, 90, 150, 900},
         0},
        {"an analog step inside its wider band",
         true,
         {1000, 1000, 1300, 1300},
         {1000, 1000, 1300, 1300},
         0},
        {"an analog spike", true, {1000, 1000, 2600, 1000}, {1000, 1000, 1000, 1000}, 1},
    };
    for (const Case& c : cases) {
        // Each case despikes a copy in place, so both the count and the edited samples are
        // checked.
        Samples s = c.in;
        EXPECT_EQ(c.spikes, despikeSamples(s, c.analog)) << c.what;
        EXPECT_EQ(c.out, s) << c.what;
    }
}

// A first-generation test: engine, driveshaft and a beacon row (marks must stay).
struct SpikyTest {
    testing::TempFolder folder;
    // These members use `folder`, which is declared first and so is built before them.
    TestRecord test = testing::testIn(folder.path().string(), "Spiky");
    std::string dat = folder.file("Spiky.DAT");
    explicit SpikyTest(bool spikes) {
        DatHeaderV1 h = testing::firstGenHeader(100, true);
        // Fifty samples per channel; with spikes the engine doubles once at element 20 and the
        // shaft drops to 0 for two elements.
        Samples engine(50, 4000), shaft(50, 1500), marks(50, 0);
        marks[10] = 2500;
        if (spikes) {
            engine[20] = 8000;
            shaft[30] = shaft[31] = 0;
        }
        testing::writeBytes(dat, testing::firstGenFile(h, {engine, shaft, marks}));
        testing::ScriptedDialogs d;
        // Opening the header here lets the tests read t.test.rawHeader straight away, as RawData
        // does below.
        EXPECT_TRUE(openRawHeader(test, d, dat));
    }
};

TEST(NoiseSpikes, TheEditRewritesOnlyTheSpikeSamples) {
    SpikyTest t(true);
    const std::string before = testing::readBytes(t.dat);
    std::vector<std::string> captions;
    // Checking only: the callback gets a caption per checked channel, and only the engine and
    // channel 2 appear, so the beacon row is not checked.
    SpikeReport check =
        findNoiseSpikes(t.test, false, [&](const std::string& c) { captions.push_back(c); });
    EXPECT_EQ(2, check.total());
    EXPECT_FALSE(check.written);
    EXPECT_EQ(before, testing::readBytes(t.dat));
    EXPECT_EQ((std::vector<std::string>{"Checking Engine RPM", "Checking Channel 2"}), captions);
    // The engine spike and the two-sample shaft drop count one each, giving the total of 2 and one
    // report line per channel.
    EXPECT_EQ(" 1 Noise spikes found in Engine RPM\n 1 Noise spikes found in Freq Channel #2",
              spikeReportText(check));

    // With editing on, the spikes are written back into the DAT, and both channels read back flat.
    SpikeReport edit = findNoiseSpikes(t.test, true);
    EXPECT_TRUE(edit.written);
    EXPECT_EQ(Samples(50, 4000), RawData(t.test.rawHeader, t.dat).samples(1, 0, 50));
    EXPECT_EQ(Samples(50, 1500), RawData(t.test.rawHeader, t.dat).samples(2, 0, 50));
    const std::string after = testing::readBytes(t.dat);
    ASSERT_EQ(before.size(), after.size());
    // Comparing every byte proves nothing else changed, the beacon at element 10 included.
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        changed += before[i] != after[i];
    EXPECT_EQ(6, changed); // both bytes of 8000 → 4000 and of two zeros → 1500
    // A fresh check of the edited file finds nothing.
    EXPECT_EQ(0, findNoiseSpikes(t.test, false).total());
}

TEST(NoiseSpikes, TheMenuCommandWarnsFirstAndReportsCleanData) {
    SpikyTest clean(false);
    const std::string before = testing::readBytes(clean.dat);
    testing::ScriptedDialogs d;
    // On clean data the confirmation is answered Yes and the only report is that no spikes were
    // found; the file stays byte for byte the same.
    d.expect("Do you want to continue?", Answer::Yes).expectExactly("No noise spikes found.");
    EXPECT_TRUE(editNoiseSpikes(clean.test, d).has_value());
    EXPECT_EQ(before, testing::readBytes(clean.dat));

    SpikyTest spiky(true);
    const std::string raw = testing::readBytes(spiky.dat);
    d.expectExactly(
        "The process of editing out 'noise' spikes can be useful if occasional 'spikes' or drops "
        "in engine or wheel RPM data are recorded.  If many spikes or drops occur, you must find "
        "the cause of the problem and record the data again. (p 40)\n\nOnce you edit out the "
        "noise spikes, you can NOT reproduce the original data.  If you want the original data "
        "with the spikes or drops, do not continue and answer 'No' to the question below.  This "
        "would be the case if you were trying to record ignition misfires, or troubleshoot bad "
        "sensor signals.\n\nIf you want to keep a copy of the data with the noise spikes AND a "
        "copy with the spikes edited out, click on File, then Save As at the Main Screen to save "
        "a copy of this file to a new name.  Then Edit Noise Spikes from this new copy, keeping "
        "the original copy unchanged.\n\nDo you want to continue?",
        Answer::No, "!!!  Warning  !!!");
    // Answering No to the full warning returns no value and leaves the spiky file as it was;
    // done() confirms every scripted dialog was used.
    EXPECT_FALSE(editNoiseSpikes(spiky.test, d).has_value());
    EXPECT_EQ(raw, testing::readBytes(spiky.dat));
    EXPECT_TRUE(d.done());
}

TEST(NoiseSpikes, AfterADownloadTheUserMayPostponeTheEdit) {
    SpikyTest spiky(true);
    const std::string raw = testing::readBytes(spiky.dat);
    testing::ScriptedDialogs d;
    // Declining the offer after a download returns false and changes nothing.
    d.expect("Do you want to Edit out 'Noise Spikes' now?", Answer::No);
    EXPECT_FALSE(checkNoiseAfterDownload(spiky.test, d));
    EXPECT_EQ(raw, testing::readBytes(spiky.dat));
    d.expect("Do you want to Edit out 'Noise Spikes' now?", Answer::Yes)
        .expect(" Noise spikes found in Engine RPM");
    // Accepting edits the file and shows the spike report.
    EXPECT_TRUE(checkNoiseAfterDownload(spiky.test, d));
    EXPECT_NE(raw, testing::readBytes(spiky.dat));
    SpikyTest clean(false);
    EXPECT_FALSE(checkNoiseAfterDownload(clean.test, d)); // no question at all
    EXPECT_TRUE(d.done());
}

} // namespace
} // namespace kvl

#include "library/config_file.hpp"
#include "support/workspace_fixture.hpp"

#include <filesystem>

namespace kvl {
namespace {

TEST(KeepSection, TheCutKeepsTheSpanAndFindsItsRunAgain) {
    testing::WorkspaceFixture f;
    f.dialogs.allowAny();
    const std::string cfg = testing::copyExample(f.home.path(), "KV1 Three Passes", "Cut");
    ASSERT_TRUE(readConfigFile(f.ws, ConfigKind::Test, ReadPurpose::Open, cfg).ok());
    ASSERT_TRUE(openRawHeader(f.ws.current, f.dialogs, rawDataPath(f.ws.current)));
    // The second pass launches at 49.066 s.
    ASSERT_TRUE(keepSection(f.ws, 45, 65));
    const TestRecord& t = f.ws.current;
    // Keeping 45 to 65 s at 100 samples per second leaves 20 × 100 = 2000 samples on channel 1.
    EXPECT_EQ(2000, channelSampleCount(t.rawHeader, 1));
    ASSERT_EQ(1, t.runs.runCount());
    // The kept data start at 45 s, so the run's begin time is (beginSample − 1) × 0.01 + 45,
    // expected 2 s before the launch.
    const double begin = (t.runs.runs[0].beginSample[0] - 1) * 0.01 + 45;
    EXPECT_NEAR(49.066 - 2, begin, 0.02);
    // The cut also rewrites Cut.LAP with the single run.
    EXPECT_EQ(1, runCountOf(f.home.file("Cut.LAP")));
    EXPECT_FALSE(keepSection(f.ws, 10, 5)); // an empty span cuts nothing
    // The refused cut leaves the 2000 samples as they were.
    EXPECT_EQ(2000, channelSampleCount(f.ws.current.rawHeader, 1));
}

} // namespace
} // namespace kvl
