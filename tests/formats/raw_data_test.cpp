/*
 * Exercises the raw data file reader and writers against byte images built by the raw fixtures.
 * The cases cover header round trips, generation and layout chosen by product text, row reads with
 * step and bounds in both generations, timers, rates, whole-file writing, span extraction, pulse
 * rescaling and every truncation of a file. `RawTest` writes the bytes into a fresh folder and
 * opens the header, after which `rawDataOf` or `RawData` read samples from that header and path.
 * The local wrappers pass the notices of extraction and rescaling to `showNotices`, so
 * `ScriptedDialogs` can check the exact text each edit reports.
 */
#include "formats/raw_data.hpp"
#include "library/test_reading.hpp"
#include "platform/show_notices.hpp"

#include "support/raw_fixtures.hpp"
#include "support/scripted_dialogs.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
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

// Engine, axle and wheel blocks of eight samples with missing readings here and there.
const std::vector<Samples> kFirstGenBlocks = {
    {1000, 2000, -99, 3000, 4000, 5000, 6000, 7000},
    {10, -99, 30, 40, 50, 60, 70, 80},
    {0, 120, 0, -99, 7, -40, 0, 0},
};

// RPM slot k holds 100k, 100k + 1, …; analog slot k holds 1000k, 1000k + 1, …
Samples slotSamples(int base, int count) {
    // Consecutive values from `base`, cast to 16 bits.
    Samples s;
    for (int i = 0; i < count; ++i)
        s.push_back(static_cast<int16_t>(base + i));
    return s;
}

// RPM slot k starts at 100k and analog slot k at 1000k, so a value names its slot and sample. For
// example, 21002 is sample 2 of analog slot 21.
SecondGenSlots numberedSlots(int rpmSlots, int analogSlots, int count) {
    SecondGenSlots slots;
    for (int k = 1; k <= rpmSlots; ++k)
        slots.rpm.push_back(slotSamples(100 * k, count));
    for (int k = 1; k <= analogSlots; ++k)
        slots.analog.push_back(slotSamples(1000 * k, count));
    return slots;
}

// A test in a fresh folder with its raw data file written from `bytes` and its header read.
struct RawTest {
    TempFolder folder;
    ScriptedDialogs dialogs;
    TestRecord test;
    std::string dat;

    // An expected message is scripted before the header is opened, because opening is what shows
    // it. The open's result is left unchecked, so failing files can be tested too.
    explicit RawTest(const std::string& bytes, std::string base = "T1",
                     const std::string& expectedMessage = {}) {
        test = testIn(folder.path().string(), base);
        dat = folder.file(base + ".DAT");
        writeBytes(dat, bytes);
        if (!expectedMessage.empty()) dialogs.expectExactly(expectedMessage);
        openRawHeader(test, dialogs, dat);
    }
    // `last` counts outputs, not file positions: `last + 1` samples are asked for, widened first
    // so an `int32_t` maximum does not overflow.
    std::vector<int16_t> read(int row, int64_t sample, int32_t last, int step = 1) const {
        return rawDataOf(test).samples(row, sample, int64_t{last} + 1, step);
    }
    // Anything in the test's folder besides its raw data file and the "sub" folder of new files.
    bool workFileLeft() const {
        // Returns true for any leftover entry, such as a work file an edit left behind.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path() != dat && entry.path().filename() != "sub") return true;
        return false;
    }
};

// Half-open `[from, to)` clamped to the end of `s`; empty when nothing remains.
Samples slice(const Samples& s, std::size_t from, std::size_t to) {
    to = std::min(to, s.size());
    return from >= to ? Samples{} : Samples(s.begin() + from, s.begin() + to);
}

// The edits as a screen runs them: what they report is shown at once.
bool extractRawSpan(TestRecord& test, UserDialogs& dialogs, const std::string& newPath,
                    double begin, double end, int mode) {
    Notices notices;
    // The qualified call reaches the library overload that collects notices rather than this
    // wrapper.
    bool done = kvl::extractRawSpan(test, notices, newPath, begin, end, mode);
    showNotices(dialogs, notices);
    return done;
}

std::string CheckANDModifyDAT(TestRecord& test, UserDialogs& dialogs, const PulseSetup& setup) {
    Notices notices;
    std::string updated = kvl::CheckANDModifyDAT(test, notices, setup);
    showNotices(dialogs, notices);
    return updated;
}

// --- header -------------------------------------------------------------------------------

TEST(RawData, HeaderWrittenBackIsByteIdenticalForBothGenerations) {
    DatHeaderV1 v1 = firstGenHeader(100, true);
    v1.Laps = 4;
    // Control bytes and 0xff in the reserved text check that bytes outside printable text pass
    // through unchanged.
    v1.Reserved = "res\x01\x02\xff ved";
    DatHeaderV2 v2 = secondGenHeader(0, 500);
    // A high byte (0xe9) at the end of the second-generation reserved field, for the same reason.
    v2.Reserved = std::string(99, 'r') + '\xe9';
    SecondGenSlots slots = numberedSlots(2, 3, 4);
    slots.timers = {{1.5f, 2.25f}};
    for (const std::string& original :
         {firstGenFile(v1, kFirstGenBlocks), secondGenFile(v2, slots)}) {
        RawTest t(original);
        // The first-generation image is 150 bytes: a 102-byte header plus three blocks of eight
        // 2-byte samples.
        EXPECT_EQ(original.size() == 150, !t.test.rawHeader.secondGeneration);
        // Write the header read over a copy whose header was blanked.
        std::string copy = t.folder.file("copy.dat");
        std::size_t headerSize = t.test.rawHeader.secondGeneration ? kHeaderV2Size : kHeaderV1Size;
        // The header area is zeroed and the samples kept, so only `writeRawHeader` can restore the
        // original bytes.
        writeBytes(copy, std::string(headerSize, '\0') + original.substr(headerSize));
        ASSERT_TRUE(writeRawHeader(t.test.rawHeader, copy));
        EXPECT_EQ(original, readBytes(copy));
    }
}

struct ProductCase {
    const char* product;
    bool second;
    int layout;
};

TEST(RawData, ProductTextSetsGenerationAndLayoutOfTheTest) {
    // The product text, not how the bytes were built, decides generation and layout. All four
    // files here have a second-generation body, yet "v1.1" is read as first generation.
    const ProductCase cases[] = {{"Korva-Log v21.1", true, 1},
                                 {"Korva-Log v22.1", true, 2},
                                 {"Korva-Log v2.38", true, 0},
                                 {"Korva-Log v1.1 ", false, 0}};
    for (const auto& c : cases) {
        DatHeaderV2 h = secondGenHeader(0, 500);
        h.Product = c.product;
        SecondGenSlots slots = numberedSlots(1, 0, 3);
        std::string bytes = secondGenFile(h, slots);
        RawTest t(bytes);
        EXPECT_EQ(c.second, t.test.rawHeader.secondGeneration) << c.product;
        EXPECT_EQ(c.layout, t.test.rawHeader.secondGenLayout) << c.product;
        if (c.second) {
            // 1635 is one past the 1634 header bytes that the file-size check further down counts.
            EXPECT_EQ(1635, t.test.rawHeader.v2.rpm.Strt[0]) << c.product;
        }
    }
}

TEST(RawData, UnreadableOrShortFilesLeaveNoSamplesWithoutAMessage) {
    DatHeaderV1 v1 = firstGenHeader(100, false);
    std::string first = firstGenFile(v1, kFirstGenBlocks);
    DatHeaderV2 v2 = secondGenHeader(0, 500);
    std::string second = secondGenFile(v2, numberedSlots(5, 20, 4));
    TempFolder folder;
    struct Case {
        const char* name;
        std::string bytes; // written when not empty
    };
    // A missing file, 101 bytes (one short of the V1 header) and 1633 bytes (one short of the V2
    // header); none may raise a message.
    const Case cases[] = {{"missing", ""},
                          {"shorter than V1", first.substr(0, 101)},
                          {"V2 shorter than its header", second.substr(0, 1633)}};
    for (const auto& c : cases) {
        ScriptedDialogs dialogs; // no message expected
        TestRecord test;
        // A previous header with samples must not survive.
        test.rawHeader.v1.EngPts = test.rawHeader.v1.AxlePts = 8;
        test.rawHeader.v2.rpm.NumPts.fill(9);
        test.rawHeader.v2.analog.NumPts.fill(9);
        test.rawHeader.v2.timerNumPts.fill(9);
        std::string path = folder.file(std::string(c.name) + ".DAT");
        if (!c.bytes.empty()) writeBytes(path, c.bytes);
        EXPECT_FALSE(openRawHeader(test, dialogs, path)) << c.name;
        const RawHeader& h = test.rawHeader;
        EXPECT_EQ(0, h.v1.EngPts) << c.name;
        EXPECT_EQ(0, h.v1.AxlePts) << c.name;
        for (int row = 1; row <= 31; ++row) {
            EXPECT_EQ(0, channelSampleCount(h, row)) << c.name << " row " << row;
            EXPECT_TRUE(RawData(h, path).samples(row, 0, 101).empty());
        }
    }
}

TEST(RawData, DamagedProductIsReportedAndLeavesNoSamples) {
    DatHeaderV1 v1 = firstGenHeader(100, false);
    v1.Product = "Garbage v1.1   ";
    std::string bytes = firstGenFile(v1, kFirstGenBlocks);
    TempFolder folder;
    std::string path = folder.file("T1.DAT");
    writeBytes(path, bytes);
    ScriptedDialogs dialogs;
    // The product text keeps its trailing spaces inside the parentheses.
    dialogs.expectExactly(
        "The file:\n\n" + path +
        "\n\nHas been damaged and is not usable (product name = Garbage v1.1   ).");
    TestRecord test = testIn(folder.path().string(), "T1");
    EXPECT_FALSE(openRawHeader(test, dialogs, path));
    EXPECT_EQ(0, test.rawHeader.v1.EngPts);
    EXPECT_FALSE(test.rawHeader.secondGeneration);
    EXPECT_TRUE(rawDataOf(test).samples(1, 0, 8).empty());
}

// --- first generation ----------------------------------------------------------------------

TEST(RawData, FirstGenerationReadsEachBlockFromItsOffset) {
    DatHeaderV1 h = firstGenHeader(100, false);
    RawTest t(firstGenFile(h, kFirstGenBlocks));
    const RawHeader& rh = t.test.rawHeader;
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(8, channelSampleCount(rh, row)) << row;
        EXPECT_EQ(kFirstGenBlocks[row - 1], t.read(row, 0, 7)) << row;
        // A longer request stops at the block's end instead of running into the next block.
        EXPECT_EQ(kFirstGenBlocks[row - 1], t.read(row, 0, 100)) << row;
        // From position 5, three outputs: positions 5, 6 and 7.
        EXPECT_EQ(slice(kFirstGenBlocks[row - 1], 5, 8), t.read(row, 5, 2)) << row;
    }
    // Beyond the recorded channels, or starting before the row's own block: nothing.
    EXPECT_TRUE(t.read(4, 0, 7).empty());
    // A start before the block and a zero-output request (`last` -1) both read nothing.
    EXPECT_TRUE(t.read(2, -1, 3).empty());
    EXPECT_TRUE(t.read(1, 0, -1).empty());
    EXPECT_TRUE(t.read(30, 0, 3).empty());
}

TEST(RawData, FirstGenerationStepTakesEveryStepthSampleAndLastCountsOutputs) {
    DatHeaderV1 h = firstGenHeader(100, false);
    RawTest t(firstGenFile(h, kFirstGenBlocks));
    // Positions 0, 2, 4, 6 give 1000, -99, 4000, 6000; the missing-reading -99 is passed through
    // as it is.
    EXPECT_EQ((Samples{1000, -99, 4000, 6000}), t.read(1, 0, 3, 2));
    EXPECT_EQ((Samples{1000, -99}), t.read(1, 0, 1, 2));
    // Row 2 from 1 in steps of 3: positions 1, 4, 7, and then the block ends.
    EXPECT_EQ((Samples{-99, 50, 80}), t.read(2, 1, 10, 3));
    EXPECT_EQ((Samples{1000}), t.read(1, 0, 5, 50));
    EXPECT_EQ((Samples{2000, -99}), t.read(1, 1, 1, 0)); // a step below 1 counts as 1
}

TEST(RawData, HeaderClaimingMoreThanTheFileYieldsOnlyWhatExists) {
    DatHeaderV1 h = firstGenHeader(100, false);
    std::string bytes = firstGenFile(h, kFirstGenBlocks);
    // Five samples of channel 1 survive; the user learns the recording is cut short, once.
    RawTest t(bytes.substr(0, 102 + 2 * 5), "T1",
              "The raw data file of T1 is shorter than its header declares: the recording is cut "
              "short, and only the samples it holds are used.");
    EXPECT_EQ(slice(kFirstGenBlocks[0], 0, 5), t.read(1, 0, 7));
    EXPECT_TRUE(t.read(2, 0, 7).empty());
    // `sampleCount` reports what the file holds (5), while `channelSampleCount` keeps the header's
    // claim (8).
    EXPECT_EQ(5, rawDataOf(t.test).sampleCount(1));
    EXPECT_EQ(8, channelSampleCount(t.test.rawHeader, 1));
    openRawHeader(t.test, t.dialogs, t.dat);
    EXPECT_TRUE(t.dialogs.done());
}

struct BeaconCase {
    int16_t freqHz1;
    Samples beacon; // channel 3
    int step;
    Samples expected;
};

TEST(RawData, LapBeaconChannelIsGroupedByStep) {
    // With FreqHz1 40 the period is 10000 / 40 = 250. In pairs, {0, 120} gives 120 + 250 = 370 for
    // the 120 at place 1, {0, -99} gives the marker, {7, -40} comes out as -290, and {0, 0} stays
    // 0. The lower cases show rounding of the period, a result nudged off -99, clamping at 32767
    // and no period at rate 0.
    const BeaconCase cases[] = {
        // p = 250: the event time grows by one sample period per place in the group.
        {40, {0, 120, 0, -99, 7, -40, 0, 0}, 1, {0, 120, 0, -99, 7, -40, 0, 0}},
        {40, {0, 120, 0, -99, 7, -40, 0, 0}, 2, {370, -99, -290, 0}},
        {40, {0, 120, 0, -99, 7, -40, 0, 0}, 3, {370, -99, 0}},
        {40, {120, -99, 0, 0}, 2, {-99, 0}}, // the marker ends the group
        {32, {0, 0, 5}, 3, {631}},           // 10000 / 32 = 312.5 rounds up to 313
        {200, {0, -49}, 2, {-100}},          // a computed -99 is not the marker
        {200, {0, 0, 32700}, 3, {32767}},    // the sum stays a 16-bit sample
        {0, {0, 7}, 2, {7}},                 // no rate: no period to add
    };
    for (const auto& c : cases) {
        DatHeaderV1 h = firstGenHeader(c.freqHz1, true);
        // The other two blocks are filled with 1s to the beacon's length, so only block 3 varies.
        Samples other(c.beacon.size(), 1);
        RawTest t(firstGenFile(h, {other, other, c.beacon}));
        EXPECT_EQ(c.expected, t.read(3, 0, 100, c.step))
            << "FreqHz1 " << c.freqHz1 << " step " << c.step;
    }
    // Without the marker in FreqHz3 the same channel is thinned like any other.
    DatHeaderV1 h = firstGenHeader(40, false);
    RawTest t(firstGenFile(h, kFirstGenBlocks));
    // Plain thinning of block 3, positions 0, 2, 4, 6: 0, 0, 7, 0.
    EXPECT_EQ((Samples{0, 0, 7, 0}), t.read(3, 0, 100, 2));
}

// --- second generation ---------------------------------------------------------------------

struct RowCase {
    int layout;
    int row;
    bool rpm;
    int slot;
};

TEST(RawData, SecondGenerationRowsMapToTheirSlotsInEachLayout) {
    // Layout 0 has rows 1-5 as RPM and 6-29 as analog 1-24. Layout 1 has rows 1-2 as RPM and 3-17
    // as analog 1-15. For layout 2 only row 1 is checked.
    const RowCase cases[] = {
        {0, 1, true, 1},    {0, 2, true, 2},    {0, 5, true, 5},    {0, 6, false, 1},
        {0, 25, false, 20}, {0, 26, false, 21}, {0, 29, false, 24}, {1, 1, true, 1},
        {1, 2, true, 2},    {1, 3, false, 1},   {1, 14, false, 12}, {1, 15, false, 13},
        {1, 17, false, 15}, {2, 1, true, 1},
    };
    for (int layout = 0; layout <= 2; ++layout) {
        DatHeaderV2 h = secondGenHeader(layout, 500);
        // Five RPM and 24 analog slots are written for every layout; the layout alone decides
        // which rows reach them.
        RawTest t(secondGenFile(h, numberedSlots(5, 24, 4)));
        ASSERT_EQ(layout, t.test.rawHeader.secondGenLayout);
        for (const auto& c : cases) {
            if (c.layout != layout) continue;
            Samples expected = slotSamples((c.rpm ? 100 : 1000) * c.slot, 4);
            EXPECT_EQ(expected, t.read(c.row, 0, 3)) << "layout " << layout << " row " << c.row;
            EXPECT_EQ(4, channelSampleCount(t.test.rawHeader, c.row));
        }
    }
}

TEST(RawData, SecondGenerationStepAndBoundsMatchTheFirstGeneration) {
    DatHeaderV2 h = secondGenHeader(0, 500);
    RawTest t(secondGenFile(h, numberedSlots(2, 2, 6)));
    // first, first + step, … with `last` counting outputs, never past the slot's block.
    EXPECT_EQ((Samples{1001, 1003, 1005}), t.read(6, 1, 10, 2));
    EXPECT_EQ((Samples{1001, 1003}), t.read(6, 1, 1, 2));
    EXPECT_EQ((Samples{200, 203}), t.read(2, 0, 5, 3));
    // A position before the slot's block, or an empty slot, reads nothing.
    EXPECT_TRUE(t.read(2, -5, 3).empty());
    // Only two RPM slots were written, so slot 3 is empty.
    EXPECT_TRUE(t.read(3, 0, 3).empty());
    // A slot that claims more than the file holds.
    std::string bytes = readBytes(t.dat);
    // The last five bytes go, leaving 7 of analog slot 2's 12 bytes: three whole samples and half
    // of a fourth, which is dropped.
    writeBytes(t.dat, bytes.substr(0, bytes.size() - 5));
    EXPECT_EQ((Samples{2000, 2001, 2002}), t.read(7, 0, 10));
}

TEST(RawData, TimerSlotsHoldSingleValues) {
    DatHeaderV2 h = secondGenHeader(0, 500);
    SecondGenSlots slots = numberedSlots(1, 1, 3);
    // Timer 1 has three stamps and timer 2 none; they are read as floats through `timerValues`,
    // never as 16-bit samples.
    slots.timers = {{12.5f, 25.75f, 40.125f}, {}};
    RawTest t(secondGenFile(h, slots));
    EXPECT_EQ((std::vector<float>{12.5f, 25.75f, 40.125f}),
              RawData(t.test.rawHeader, t.dat).timerValues(30));
    EXPECT_TRUE(RawData(t.test.rawHeader, t.dat).timerValues(31).empty());
    EXPECT_TRUE(RawData(t.test.rawHeader, t.dat).timerValues(1).empty());
    EXPECT_TRUE(t.read(30, 0, 3).empty());
    EXPECT_EQ(3, channelSampleCount(t.test.rawHeader, 30));
}

struct RateCase {
    int32_t clock, freq;
    int expected;
};

TEST(RawData, ChannelRateRoundsHalvesUpAndNeverDividesByZero) {
    // Clock ÷ Freq with halves rounded up: 16000000 / 32000 = 500, 1000 / 400 = 2.5 gives 3, 1000
    // / 3 gives 333, 5 / 2 gives 3, and a zero on either side gives 0.
    const RateCase cases[] = {{16000000, 32000, 500}, {1000, 400, 3}, {1000, 3, 333}, {5, 2, 3},
                              {16000000, 0, 0},       {0, 100, 0}};
    for (const auto& c : cases) {
        RawHeader h;
        h.secondGeneration = true;
        h.v2.rpm.Clock[0] = c.clock, h.v2.rpm.Freq[0] = c.freq;
        h.v2.analog.Clock[0] = c.clock, h.v2.analog.Freq[0] = c.freq;
        EXPECT_EQ(c.expected, channelRate(h, 1)) << c.clock << "/" << c.freq;
        EXPECT_EQ(c.expected, channelRate(h, 6)) << c.clock << "/" << c.freq;
        EXPECT_EQ(0, channelRate(h, 30));
    }
    // First generation: a FreqHz of 0 or the -99 marker falls back to FreqHz1, and so does row 4.
    RawHeader h;
    h.v1.FreqHz1 = 100;
    h.v1.FreqHz2 = 0;
    h.v1.FreqHz3 = -99;
    EXPECT_EQ(100, channelRate(h, 1));
    EXPECT_EQ(100, channelRate(h, 2));
    EXPECT_EQ(100, channelRate(h, 3));
    EXPECT_EQ(100, channelRate(h, 4));
    h.v1.FreqHz2 = 50;
    h.v1.FreqHz3 = 25;
    EXPECT_EQ(50, channelRate(h, 2));
    EXPECT_EQ(25, channelRate(h, 3));
}

// --- writing a whole file --------------------------------------------------------------------

TEST(RawData, WholeFileWriterProducesTheExactLayoutAndFillsTheHeader) {
    TempFolder folder;
    {
        DatHeaderV1 expectedHeader = firstGenHeader(100, true);
        std::string expected = firstGenFile(expectedHeader, kFirstGenBlocks);
        RawHeader h;
        // The writer fills the counts: EngPts becomes 8 and Channels 3, from the three blocks.
        h.v1 = firstGenHeader(100, true); // counts left at 0 for the writer to fill
        RawChannelData data;
        data.blocks = kFirstGenBlocks;
        ASSERT_TRUE(writeRawDataFile(folder.file("a.dat"), h, data));
        EXPECT_EQ(expected, readBytes(folder.file("a.dat")));
        EXPECT_EQ(8, h.v1.EngPts);
        EXPECT_EQ(3, h.v1.Channels);
    }
    {
        DatHeaderV2 expectedHeader = secondGenHeader(0, 500);
        SecondGenSlots slots = numberedSlots(2, 3, 5);
        // The empty slot gets start 0 and takes no bytes, so slot 3 starts 10 bytes (five samples)
        // after slot 1.
        slots.rpm.insert(slots.rpm.begin() + 1, Samples{}); // an empty slot between two
        slots.timers = {{1.0f, 2.5f}};
        std::string expected = secondGenFile(expectedHeader, slots);
        RawHeader h;
        h.secondGeneration = true;
        h.v2 = secondGenHeader(0, 500);
        RawChannelData data;
        data.rpm = slots.rpm;
        data.analog = slots.analog;
        data.timers = slots.timers;
        ASSERT_TRUE(writeRawDataFile(folder.file("b.dat"), h, data));
        EXPECT_EQ(expected, readBytes(folder.file("b.dat")));
        EXPECT_EQ(1635, h.v2.rpm.Strt[0]);
        EXPECT_EQ(0, h.v2.rpm.Strt[1]);
        EXPECT_EQ(1635 + 10, h.v2.rpm.Strt[2]);
    }
    // Input the file cannot describe is refused and the old file stays.
    writeBytes(folder.file("c.dat"), "old");
    RawHeader h;
    RawChannelData data;
    // Refused inputs: a fourth block shorter than the first, and six blocks; both times "old" must
    // still be the file's contents.
    data.blocks = {{1, 2}, {1, 2}, {1, 2}, {1}}; // block 4 must be as long as block 1
    EXPECT_FALSE(writeRawDataFile(folder.file("c.dat"), h, data));
    data.blocks.assign(6, Samples{1, 2});
    EXPECT_FALSE(writeRawDataFile(folder.file("c.dat"), h, data));
    EXPECT_EQ("old", readBytes(folder.file("c.dat")));
}

// --- extraction ----------------------------------------------------------------------------

struct ExtractCase {
    const char* name;
    double begin, end;
    int mode;
    // Half-open range of source positions the new file must hold.
    std::size_t from, to; // samples expected in the new file
};

TEST(RawData, ExtractionCopiesTheSpanOfEveryFirstGenerationBlock) {
    // Channel 2 is shorter than the others: its missing samples come out as no reading.
    const std::vector<Samples> blocks = {kFirstGenBlocks[0], slice(kFirstGenBlocks[1], 0, 4),
                                         kFirstGenBlocks[2]};
    // At the fixture's 2 Hz, 0.75 s and 2.25 s are 1.5 and 4.5 samples, which round up to 2 and 5.
    // An end past the recording is cut to 8 and a negative begin to 0.
    const ExtractCase cases[] = {
        {"samples, replacing", 2, 5, extract_mode::ReplaceOwn, 2, 5},
        {"seconds, rounded halves up", 0.75, 2.25, extract_mode::Seconds, 2, 5},
        {"samples rounded", 1.5, 4.5, extract_mode::ReplaceOwn, 2, 5},
        {"new file", 2, 5, extract_mode::ToNewFile, 2, 5},
        {"end beyond the recording", 6, 100, extract_mode::ReplaceOwn, 6, 8},
        {"negative begin", -3, 2, extract_mode::ReplaceOwn, 0, 2},
    };
    for (const auto& c : cases) {
        DatHeaderV1 h = firstGenHeader(2, false);
        std::string original = firstGenFile(h, blocks);
        RawTest t(original);
        std::string newPath = t.folder.file("sub/NEW.DAT");
        // The "sub" folder holds the new-file target; `workFileLeft` ignores it.
        std::filesystem::create_directories(t.folder.path() / "sub");
        ASSERT_TRUE(extractRawSpan(t.test, t.dialogs, newPath, c.begin, c.end, c.mode)) << c.name;

        std::vector<Samples> cut;
        for (const auto& b : blocks) {
            Samples s = slice(b, c.from, c.to);
            // Channel 2 has only four samples, so for `[2, 5)` the slice gives two and the third
            // comes out as -99.
            s.resize(c.to - c.from, -99);
            cut.push_back(s);
        }
        DatHeaderV1 expectedHeader = firstGenHeader(2, false);
        std::string expected = firstGenFile(expectedHeader, cut);
        bool own = c.mode != extract_mode::ToNewFile;
        EXPECT_EQ(expected, readBytes(own ? t.dat : newPath)) << c.name;
        if (!own) {
            EXPECT_EQ(original, readBytes(t.dat)) << c.name;
        }
        // Replacing the own file updates the in-memory count to the span's length; writing a new
        // file leaves it at 8.
        EXPECT_EQ(own ? static_cast<int32_t>(c.to - c.from) : 8, t.test.rawHeader.v1.EngPts)
            << c.name;
        EXPECT_FALSE(t.workFileLeft()) << c.name;
    }
}

TEST(RawData, ExtractionOfSecondGenerationSlotsKeepsEmptySlotsAtTheOutputPosition) {
    // At 512 Hz a stamp of k / 512 s falls on sample k.
    DatHeaderV2 h = secondGenHeader(0, 512);
    SecondGenSlots slots = numberedSlots(2, 21, 6);
    slots.rpm.push_back(Samples{}); // RPM slot 3 empty
    slots.rpm.push_back(slotSamples(400, 6));
    slots.timers = {{1 / 512.f, 2 / 512.f, 4 / 512.f, 6 / 512.f}};
    RawTest t(secondGenFile(h, slots));
    // An empty path with ReplaceOwn rewrites T1.DAT with samples 2, 3 and 4.
    ASSERT_TRUE(extractRawSpan(t.test, t.dialogs, "", 2, 5, extract_mode::ReplaceOwn));
    EXPECT_FALSE(t.workFileLeft());

    // What is in memory is what the file now says.
    TestRecord reread = testIn(t.folder.path().string(), "T1");
    ASSERT_TRUE(openRawHeader(reread, t.dialogs, t.dat));
    EXPECT_EQ(reread.rawHeader.v2.encode(), t.test.rawHeader.v2.encode());
    const DatHeaderV2& nh = reread.rawHeader.v2;
    EXPECT_EQ(1635, nh.rpm.Strt[0]);
    EXPECT_EQ(3, nh.rpm.NumPts[0]);
    EXPECT_EQ(0, nh.rpm.NumPts[2]);
    // Slot 2's three samples take 6 bytes; the empty slot 3 starts where slot 4 starts, at the
    // current output position.
    EXPECT_EQ(nh.rpm.Strt[1] + 6, nh.rpm.Strt[2]);
    EXPECT_EQ(nh.rpm.Strt[2], nh.rpm.Strt[3]);
    auto read = [&](int row) { return rawDataOf(reread).samples(row, 0, 11); };
    EXPECT_EQ((Samples{102, 103, 104}), read(1));
    EXPECT_EQ((Samples{402, 403, 404}), read(4));
    EXPECT_EQ((Samples{1002, 1003, 1004}), read(6));
    EXPECT_EQ((Samples{21002, 21003, 21004}), read(26)); // a switch of the 31-row layout
    // Lap-timer stamps inside the span, counted from its start.
    EXPECT_EQ((std::vector<float>{0.f, 2 / 512.f}),
              RawData(reread.rawHeader, t.dat).timerValues(30));
    // Three samples of 24 slots and two stamps.
    EXPECT_EQ(static_cast<std::uintmax_t>(1634 + 2 * 3 * 24 + 4 * 2),
              std::filesystem::file_size(t.dat));
}

TEST(RawData, ExtractionWritesNothingForAnEmptySpanOrAMissingSource) {
    DatHeaderV1 h = firstGenHeader(2, false);
    std::string original = firstGenFile(h, kFirstGenBlocks);
    {
        RawTest t(original);
        // A reversed span, a span starting at the recording's end and one entirely before time 0
        // each return false without touching the file.
        EXPECT_FALSE(extractRawSpan(t.test, t.dialogs, "", 5, 3, extract_mode::ReplaceOwn));
        EXPECT_FALSE(extractRawSpan(t.test, t.dialogs, "", 8, 100, extract_mode::ReplaceOwn));
        EXPECT_FALSE(extractRawSpan(t.test, t.dialogs, "", -1e300, -1e300, extract_mode::Seconds));
        EXPECT_EQ(original, readBytes(t.dat));
        EXPECT_EQ(8, t.test.rawHeader.v1.EngPts);
        EXPECT_FALSE(t.workFileLeft());
    }
    RawTest t(original);
    // With the source gone, the only report is the read error naming the test, and no work file is
    // left.
    std::filesystem::remove(t.dat);
    t.dialogs.expectExactly("Error reading from file T1");
    EXPECT_FALSE(extractRawSpan(t.test, t.dialogs, "", 0, 3, extract_mode::ReplaceOwn));
    EXPECT_FALSE(t.workFileLeft());
}

// --- rescaling -----------------------------------------------------------------------------

TEST(RawData, RescalingFirstGenerationValuesKeepsMissingSamplesAndClamps) {
    DatHeaderV1 h = firstGenHeader(100, true);
    h.EnginePPR = 1;
    h.PPR = {2, 1, 1};
    const std::vector<Samples> blocks = {
        {1000, -99, 2001, -3001, 0}, {10000, 20000, -99, -20000, 5}, {0, 120, -99, 0, 0}};
    RawTest t(firstGenFile(h, blocks));
    t.dialogs.expectExactly("Updated these data channels:\n\n    Engine Channel2 ");
    // Engine 1 -> 2 halves; channel 2 from 2 magnets to 1 doubles; channel 3 is the lap beacon;
    // channel 4 is not in the file.
    PulseSetup setup{2, {1, 5, 0, 0}};
    EXPECT_EQ("Engine Channel2 ", CheckANDModifyDAT(t.test, t.dialogs, setup));
    DatHeaderV1 expectedHeader = h;
    expectedHeader.EnginePPR = 2;
    expectedHeader.PPR = {1, 1, 1};
    std::string expected = firstGenFile(
        expectedHeader, {{500, -99, 1000, -1500, 0}, {20000, 32000, -99, -32000, 10}, blocks[2]});
    EXPECT_EQ(expected, readBytes(t.dat));
    EXPECT_EQ(2.0f, t.test.rawHeader.v1.EnginePPR);

    // The same setup again changes nothing and says nothing.
    EXPECT_EQ("", CheckANDModifyDAT(t.test, t.dialogs, setup));
    EXPECT_EQ(expected, readBytes(t.dat));
}

TEST(RawData, RescalingCountsAMagnetsValueOfZeroAsSixty) {
    DatHeaderV1 h = firstGenHeader(100, false);
    h.EnginePPR = 1;
    h.PPR = {1, 0, 1};
    RawTest t(firstGenFile(h, {{1, 2, 3}, {6000, -99, 600}, {120, 60, 0}}));
    t.dialogs.expectExactly("Updated these data channels:\n\n    Channel2 ");
    // Channel 2: 1 -> 0 (60) divides by 60; channel 3: 0 (60) -> 60 is no change; a new
    // engine value of 0 is no setup.
    EXPECT_EQ("Channel2 ", CheckANDModifyDAT(t.test, t.dialogs, PulseSetup{0, {0, 60, 1, 1}}));
    EXPECT_EQ((Samples{100, -99, 10}), t.read(2, 0, 2));
    EXPECT_EQ((Samples{120, 60, 0}), t.read(3, 0, 2));
    // The new value is stored as 60, not 0.
    EXPECT_EQ(60, t.test.rawHeader.v1.PPR[0]);
}

TEST(RawData, RescalingSecondGenerationTouchesOnlyRecordedRpmSlots) {
    DatHeaderV2 h = secondGenHeader(0, 500);
    SecondGenSlots slots;
    slots.rpm = {{3000, 0, 10}, {4000, 0, 10}, {}};
    slots.analog = {{4000, 4001, 4002}};
    RawTest t(secondGenFile(h, slots));
    t.dialogs.expectExactly("Updated these data channels:\n\n    Channel2 ");
    // Slot 2 goes from 1 to 4 pulses, so 4000 → 1000 and 10 → 2. Slot 1 and the analog slot are
    // untouched.
    EXPECT_EQ("Channel2 ", CheckANDModifyDAT(t.test, t.dialogs, PulseSetup{1, {4, 2, 1, 1}}));
    EXPECT_EQ((Samples{3000, 0, 10}), t.read(1, 0, 2));
    EXPECT_EQ((Samples{1000, 0, 2}), t.read(2, 0, 2));
    EXPECT_EQ((Samples{4000, 4001, 4002}), t.read(6, 0, 2));
    TestRecord reread = testIn(t.folder.path().string(), "T1");
    ASSERT_TRUE(openRawHeader(reread, t.dialogs, t.dat));
    EXPECT_EQ(4.0f, reread.rawHeader.v2.rpm.PPR[1]);
    // The setup's 2 for slot 3 is not applied because that slot recorded nothing.
    EXPECT_EQ(1.0f, reread.rawHeader.v2.rpm.PPR[2]); // the empty slot keeps its value
}

TEST(RawData, RescalingLeavesSamplesAloneWhenTheRecordedEngineValueIsInfinite) {
    // A damaged header's infinite engine value once turned a 0 sample into NaN before storing it.
    const float infinite = std::numeric_limits<float>::infinity();
    DatHeaderV1 first = firstGenHeader(100, false);
    first.EnginePPR = infinite;
    DatHeaderV2 second = secondGenHeader(0, 500);
    second.rpm.PPR[0] = infinite;
    SecondGenSlots slots;
    slots.rpm = {{0, 3000}};
    RawHeader headers[2];
    headers[0].v1 = first;
    headers[1].secondGeneration = true;
    headers[1].v2 = second;
    const std::string files[] = {firstGenFile(headers[0].v1, {{0, 3000}}),
                                 secondGenFile(headers[1].v2, slots)};
    for (int k = 0; k < 2; ++k) {
        std::string bytes = files[k];
        // Rescaling works on the image in memory; an infinite recorded engine value must leave
        // every byte as it was and report nothing.
        EXPECT_EQ("", rescaleRpmSamples(headers[k], bytes, PulseSetup{2, {}})) << k;
        EXPECT_EQ(files[k], bytes) << k;
    }
}

TEST(RawData, RescalingWithoutARawDataFileDoesNothing) {
    TempFolder folder;
    ScriptedDialogs dialogs;
    TestRecord test = testIn(folder.path().string(), "T1");
    EXPECT_EQ("", CheckANDModifyDAT(test, dialogs, PulseSetup{4, {4, 4, 4, 4}}));
    // With no raw data file nothing is reported and nothing is created.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// --- truncated files -----------------------------------------------------------------------

// Every prefix of a valid file goes through every reader, the extraction and the rescaling: no
// crash, nothing read beyond what is there, and what extraction writes is self-consistent.
void feedEveryPrefix(const std::string& full, bool heavyEverywhere) {
    // For each prefix length from 0 to the whole file, the header is reopened and all 31 rows are
    // read at steps 1 and 3. No read may return more than the header declares, and each output
    // past the first must be backed by `step` 2-byte samples within the prefix.
    TempFolder folder;
    int extracted = 0;
    std::string dat = folder.file("T1.DAT");
    std::string cut = folder.file("CUT.DAT");
    ScriptedDialogs dialogs;
    dialogs.allowAny();
    // One record each, reset per prefix: building a test record costs more than reading a file.
    TestRecord test = testIn(folder.path().string(), "T1");
    TestRecord copy = testIn(folder.path().string(), "CUT");
    for (std::size_t size = 0; size <= full.size(); ++size) {
        SCOPED_TRACE(size);
        writeBytes(dat, full.substr(0, size));
        // The header is reset per prefix so a longer prefix's counts cannot hide a short one's.
        test.rawHeader = RawHeader{};
        openRawHeader(test, dialogs, dat);
        const RawHeader& h = test.rawHeader;
        for (int row = 1; row <= 31; ++row) {
            for (int step : {1, 3}) {
                auto samples = RawData(h, dat).samples(row, 0, 1001, step);
                ASSERT_LE(samples.size(), static_cast<std::size_t>(channelSampleCount(h, row)));
                ASSERT_LE(2 * samples.size() * step, size + 2 * step);
            }
            // Each timer value needs 4 bytes within the prefix.
            ASSERT_LE(RawData(h, dat).timerValues(row).size() * 4, size);
            channelRate(h, row);
        }
        // Extraction and rescaling are slow, so outside `heavyEverywhere` they run only on the
        // last 100 prefixes and every 97th.
        bool heavy = heavyEverywhere || size + 100 >= full.size() || size % 97 == 0;
        if (!heavy) continue;
        // When the extraction succeeds, the copy it wrote must read back exactly the counts its
        // own header declares on every sample row.
        if (extractRawSpan(test, dialogs, cut, 1, 1000, extract_mode::ToNewFile)) {
            ++extracted;
            ASSERT_TRUE(openRawHeader(copy, dialogs, cut));
            const RawHeader& c = copy.rawHeader;
            for (int row = 1; row <= 29; ++row)
                ASSERT_EQ(static_cast<std::size_t>(channelSampleCount(c, row)),
                          RawData(c, cut).samples(row, 0, 100001).size());
        }
        // Rescaling may rewrite T1.DAT; the next prefix overwrites it anyway.
        CheckANDModifyDAT(test, dialogs, PulseSetup{3, {3, 3, 3, 3}});
    }
    // At least one prefix must have been long enough to extract from.
    EXPECT_GT(extracted, 0);
}

TEST(RawData, EveryTruncationOfAFileIsReadSafely) {
    DatHeaderV1 v1 = firstGenHeader(40, true);
    // The 150-byte first-generation file is small enough to run the heavy steps on every prefix;
    // the second-generation file, over 1634 bytes, is not.
    feedEveryPrefix(firstGenFile(v1, kFirstGenBlocks), true);
    DatHeaderV2 v2 = secondGenHeader(0, 500);
    SecondGenSlots slots = numberedSlots(2, 2, 3);
    slots.timers = {{1.5f, 2.5f}, {3.5f}};
    feedEveryPrefix(secondGenFile(v2, slots), false);
}

} // namespace
} // namespace kvl
