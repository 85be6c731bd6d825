// One channel off the logger into the raw data file, for both generations and every kind, read
// back the way every later screen reads it.

#include "logger/channel_transfer.hpp"
#include "logger/lap_channel.hpp"
#include "logger/packet_receiver.hpp"

#include "formats/raw_data.hpp"
#include "support/link_fixture.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <vector>

namespace kvl {
namespace {

using testing::bytes;
using testing::LinkFixture;
using testing::TempFolder;

// A DownloadView that records each status text by line, so that tests can read the latest text on
// a line. It never chooses a segment.
class RecordingView final : public DownloadView {
  public:
    void showStatus(int line, const std::string& text) override { lines[line].push_back(text); }
    std::optional<int> chooseSegment(int, int) override { return std::nullopt; }
    std::map<int, std::vector<std::string>> lines;
};

// Big-endian words, as the logger sends 16-bit counts.
std::string words(const std::vector<int>& values) {
    std::string out;
    // Each value is split high byte first, so 0x1234 becomes 0x12 then 0x34.
    for (int v : values)
        out += bytes({(v >> 8) & 0xFF, v & 0xFF});
    return out;
}

// Least significant byte first. Used for the byte-count frame and for timer counts.
std::string le32(std::uint32_t v) {
    return bytes({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF), static_cast<int>(v >> 24)});
}

// Most significant byte first. Used for lap-timer records.
std::string be32(std::uint32_t v) {
    return bytes({static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xFF),
                  static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)});
}

std::vector<int> repeated(int value, int count) {
    return std::vector<int>(static_cast<std::size_t>(count), value);
}

std::vector<int> joined(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A first-generation preamble: the rate sits in the four characters before the comma.
std::string firstGenPreamble(int clock, int rate, const std::string& kind) {
    char text[64];
    // %04d pads the rate to four digits, so a rate of 30 with clock 60000 gives "60000, 0030,
    // CYL".
    std::snprintf(text, sizeof text, "%d, %04d, %s", clock, rate, kind.c_str());
    return text;
}

// A download session over a scripted link that writes into an atomic file in a temporary folder.
// The members are declared in dependency order: path needs folder, and session needs f.link, view
// and file.
struct Transfer {
    explicit Transfer(bool secondGeneration) {
        EXPECT_TRUE(file.open());
        session.secondGeneration = secondGeneration;
        RawHeader& h = session.header;
        h.secondGeneration = secondGeneration;
        if (secondGeneration) {
            h.v2.Product = "Korva-Log v2.38";
            h.v2.Notice = standardNotice();
            // These are the second-generation counts of RPM, analog, switch and timer channels.
            h.v2.NumRPMChannels = 5;
            h.v2.NumAnalogChannels = 21;
            h.v2.NumSwitchChannels = 4;
            h.v2.NumTimerChannels = 2;
        } else {
            h.v1.Notice = standardNotice();
        }
        // Channel data is written after the header's space, and commit() fills that space at the
        // end.
        file.seek(static_cast<std::int64_t>(secondGeneration ? kHeaderV2Size : kHeaderV1Size));
    }

    // The logger's answer to `command`: the preamble, the byte count and the data packets.
    void script(std::uint8_t command, const std::string& preamble,
                const std::vector<std::string>& packets) {
        // The total is the sum of the packet sizes. scriptWithTotal lets a test announce a total
        // that does not match the packets.
        std::size_t total = 0;
        for (const std::string& p : packets)
            total += p.size();
        scriptWithTotal(command, preamble, static_cast<std::uint32_t>(total), packets);
    }
    void scriptWithTotal(std::uint8_t command, const std::string& preamble, std::uint32_t total,
                         const std::vector<std::string>& packets) {
        // The logger's answer to the single command byte is the framed preamble, then the framed
        // 4-byte little-endian total, then each framed packet.
        std::string stream = framePacket(preamble) + framePacket(le32(total));
        for (const std::string& p : packets)
            stream += framePacket(p);
        f.port.replyTo(bytes({command}), stream);
    }

    // Puts the header in place as the download does at the end and opens the result.
    RawData commit() {
        const RawHeader& h = session.header;
        EXPECT_TRUE(file.writeAt(0, h.secondGeneration ? h.v2.encode() : h.v1.encode()));
        // The file is committed up to the current write position, so everything written by the
        // transfers is kept.
        EXPECT_TRUE(file.commit(file.position()).ok);
        return RawData::open(path);
    }

    std::string lastLine(int line) {
        const auto& texts = view.lines[line];
        // Returns an empty string when nothing has been shown on that line.
        return texts.empty() ? std::string() : texts.back();
    }

    LinkFixture f;
    RecordingView view;
    TempFolder folder;
    std::string path = folder.file("T.DAT");
    AtomicFileWriter file{path};
    DownloadSession session{f.link, view, file};
};

std::vector<int> asInts(const std::vector<std::int16_t>& values) {
    return {values.begin(), values.end()};
}

std::vector<int> samplesOf(const RawData& data, int row) {
    // Reads every stored sample of a row, from sample 0 to the row's count.
    return asInts(data.samples(row, 0, data.sampleCount(row)));
}

// A second-generation channel: its command, number and preamble, the words sent, the row it lands
// in, the samples expected there and its status text.
struct SecondGenCase {
    const char* what;
    std::uint8_t command;
    int channel;
    std::string preamble;
    std::vector<int> values; // words as sent, the first of them dropped
    int row;
    std::vector<int> stored;
    const char* status;
};

TEST(ChannelTransfer, SecondGenerationKindsLandInTheirSlotsOneAfterAnother) {
    // Enough further samples that no channel is too short to keep.
    const std::vector<int> filler = repeated(60, 40);
    const std::vector<SecondGenCase> cases = {
        // countRate 4000 / 2 / 1 = 2000 with PPR 2: k = 60000; 12 -> 5000, 0x8000 -> k / 32768.
        {"engine", 0xA0, 1, "4000, 2, 1, 1, 1, CYL 8",
         joined({7, 12, 0xFFFF, 0xFFFE, 0, 0x8000, 24}, filler), 1,
         joined({5000, 0, 0, 0, 2, 2500}, repeated(1000, 40)), "Engine RPM Data, Channel 1"},
        // No pulses per revolution: k is the counting rate itself (3000).
        {"rpm", 0xA2, 3, "6000, 2, 5, 1, 3, RPM", joined({1, 3, 0xFFFF}, filler), 3,
         joined({1000, 0}, repeated(50, 40)), "RPM Data, Channel 3"},
        // Analog counts are stored as they are; an unsigned count beyond the range is held.
        {"analog", 0xB1, 2, "1000, 1, 5, 1, 1, ANALOG_A/D",
         joined({99, 4095, 0, 0xFFFE, 0x8000}, filler), 7, joined({4095, 0, 0, 32767}, filler),
         "Analog Data, Channel 2"},
    };
    Transfer t(true);
    // The engine's 2 pulses per revolution give k = 60000 in the first case. For the engine case,
    // 0x8000 gives 60000 / 32768 ≈ 1.83, which is stored as 2, and the filler value 60 gives 1000.
    t.session.header.v2.rpm.PPR[0] = 2;
    // The first channel's start is expected one past the header size. Each later start then
    // advances by 2 bytes per stored sample of the channel before it.
    std::int64_t start = static_cast<std::int64_t>(kHeaderV2Size) + 1;
    std::vector<std::int64_t> starts;
    for (const SecondGenCase& c : cases) {
        SCOPED_TRACE(c.what);
        t.script(c.command, c.preamble, {words(c.values)});
        EXPECT_TRUE(transferChannel(t.session, c.command, c.channel));
        EXPECT_EQ(t.lastLine(kStatusChannel), c.status);
        // The byte count reports 2 bytes per word sent, including the dropped first word.
        EXPECT_EQ(t.lastLine(kStatusBytes), " " + std::to_string(2 * c.values.size()) + " bytes");
        EXPECT_EQ(t.lastLine(kStatusProgress), "Packet number 1");
        starts.push_back(start);
        start += 2 * static_cast<std::int64_t>(c.stored.size());
    }
    // Switch 22 tests bit 2 of each byte; only the first byte is dropped.
    t.script(0xC9, "1000, 1, 5, 1, 1, SWITCH", {std::string(79, '\x02') + bytes({1, 3, 2})});
    EXPECT_TRUE(transferChannel(t.session, 0xC9, 22));
    EXPECT_EQ(t.lastLine(kStatusChannel), "Switch Data, Channel 22");
    // Timers are never too short and never dropped: counts 1000 + 1000 at 1000 a second.
    t.script(0xD0, "2000, 2, 1, 1, 1, TIMER", {le32(1000) + le32(1000)});
    EXPECT_TRUE(transferChannel(t.session, 0xD0, 1));
    EXPECT_EQ(t.lastLine(kStatusChannel), "Timer Data, Channel 1");
    EXPECT_EQ(t.session.channelFlags, 1);

    const RawData data = t.commit();
    ASSERT_TRUE(data.usable());
    const DatHeaderV2& h = data.header().v2;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(samplesOf(data, cases[i].row), cases[i].stored);
    }
    EXPECT_EQ(h.rpm.Strt[0], starts[0]);
    EXPECT_EQ(h.rpm.Strt[2], starts[1]);
    EXPECT_EQ(h.analog.Strt[1], starts[2]);
    // The engine's Freq is 2 × 1 × 1 = 2. The third RPM channel's Freq is 2 × 5 × 3 = 30.
    EXPECT_EQ(h.rpm.Freq[0], 2);
    EXPECT_EQ(h.rpm.Clock[0], 4000);
    EXPECT_EQ(h.rpm.Freq[2], 30);
    EXPECT_EQ(h.rpm.NumPts[1], 0); // not transferred

    std::vector<int> switches = repeated(1, 78);
    switches.insert(switches.end(), {0, 1, 1});
    // Switch channel 22 is stored in row 27, in analog slot 22. Its start is right after the three
    // cases above.
    EXPECT_EQ(samplesOf(data, 27), switches); // analog slot 22
    EXPECT_EQ(h.analog.Strt[21], start);
    EXPECT_EQ(h.switches.NumPts[1], 0);
    // The timer starts after the 81 switch samples of 2 bytes each.
    EXPECT_EQ(h.timerStrt[0], start + 2 * 81);
    EXPECT_EQ(data.timerValues(30), (std::vector<float>{1.0f, 2.0f}));
}

TEST(ChannelTransfer, ThermocoupleSamplesRepeatToTheAnalogRate) {
    struct Case {
        int rateChoice, a4;
        bool thermocouple;
        int copies;
    };
    // With a4 8, the copies halve as rateChoice goes from 0 to 3 and stay at 1 for 4. With a4 4,
    // or for a plain analog channel, each sample is stored once.
    const Case cases[] = {{0, 8, true, 8}, {1, 8, true, 4}, {2, 8, true, 2}, {3, 8, true, 1},
                          {4, 8, true, 1}, {0, 4, true, 1}, {0, 8, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "choice " << c.rateChoice << " a4 " << c.a4);
        Transfer t(true);
        t.session.rateChoice = c.rateChoice;
        const std::string kind = c.thermocouple ? "ANALOG_A/D EGT CYL #2" : "ANALOG_A/D";
        // The first word is dropped, then 39 values of 500 and a final 700 are each repeated the
        // expected number of times.
        const std::vector<int> sent = joined({1}, joined(repeated(500, 39), {700}));
        t.script(0xB4, "1000, 1, 5, 1, " + std::to_string(c.a4) + ", " + kind, {words(sent)});
        ASSERT_TRUE(transferChannel(t.session, 0xB4, 5));
        EXPECT_EQ(t.lastLine(kStatusChannel),
                  c.thermocouple ? "Analog Data (T/C), Channel 5" : "Analog Data, Channel 5");
        const std::vector<int> stored =
            joined(repeated(500, 39 * c.copies), repeated(700, c.copies));
        EXPECT_EQ(samplesOf(t.commit(), 10), stored);
    }
}

TEST(ChannelTransfer, DamagedPacketsAreAskedForAgainAndCounted) {
    Transfer t(true);
    const std::string data = words(joined({5}, repeated(300, 40)));
    std::string damaged = framePacket(data);
    // Bumping the last byte makes the framed packet fail its check. The script answers the
    // resulting Nak with the intact packet, so the resend is counted once.
    damaged.back() = static_cast<char>(damaged.back() + 1);
    t.f.port.replyTo(bytes({0xB0}), framePacket("1000, 1, 5, 1, 1, ANALOG_A/D") +
                                        framePacket(le32(static_cast<std::uint32_t>(data.size()))) +
                                        damaged);
    t.f.port.replyTo(bytes({link_byte::Nak}), framePacket(data));
    EXPECT_TRUE(transferChannel(t.session, 0xB0, 1));
    EXPECT_EQ(t.session.packetsResent, 1);
    // The first word, 5, is dropped, leaving the forty words of 300.
    EXPECT_EQ(samplesOf(t.commit(), 6), repeated(300, 40));
}

TEST(ChannelTransfer, CorruptionWarningsAreShownOncePerDownload) {
    Transfer t(true);
    // Both warnings are expected once, in this order, although two channels have a corrupted
    // preamble. done() then confirms that nothing else was shown.
    t.f.dialogs.expect("Preamble to this channel looks corrupted.  You may have to Force a "
                       "Reconfiguration of the Korvalog II box.\n\nSample:  0, 1, 1, 1, RPM"
                       "\n\nBuffer:  4000, 0, 1, 1, 1, RPM");
    t.f.dialogs.expect("The configuration of your Korvalog II box appears to be corrupted.");
    const std::string data = words(repeated(10, 40));
    t.script(0xA1, "4000, 0, 1, 1, 1, RPM", {data});
    EXPECT_TRUE(transferChannel(t.session, 0xA1, 2));
    t.script(0xA2, "4000, 0, 1, 1, 1, RPM", {data});
    EXPECT_TRUE(transferChannel(t.session, 0xA2, 3));
    // Channels without a kind keep their place in the file as zeros but get no header entry.
    for (std::uint8_t command : {0xB0, 0xB1}) {
        t.script(command, "1000, 1, 5, 1, 1, ???", {data});
        EXPECT_TRUE(transferChannel(t.session, command, command - 0xAF));
    }
    EXPECT_TRUE(t.f.dialogs.done());
    EXPECT_EQ(t.file.readAt(t.file.position() - 4, 4), std::string(4, '\0'));
    // Four channels × 39 kept samples (40 sent, one dropped) × 2 bytes each.
    EXPECT_EQ(t.file.position(), static_cast<std::int64_t>(kHeaderV2Size) + 4 * 39 * 2);
    const RawData read = t.commit();
    EXPECT_EQ(read.header().v2.analog.Strt[0], 0);
    EXPECT_EQ(read.header().v2.analog.NumPts[0], 0);
    // The corrupted RPM channel still keeps its 39 points.
    EXPECT_EQ(read.header().v2.rpm.NumPts[1], 39);
}

TEST(ChannelTransfer, FirstGenerationSlotsAreMadeAsLongAsTheEngine) {
    struct Case {
        int axleSamples;
        std::vector<int> stored;
    };
    // Slots drop their first second plus one sample; the axle's rates keep every channel long
    // enough to be kept.
    const Case cases[] = {
        {12, joined(repeated(1000, 9), {-99})},
        {8, joined(repeated(1000, 7), repeated(500, 3))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axleSamples);
        Transfer t(false);
        t.session.header.v1.EnginePPR = 2;
        t.session.header.v1.PPR = {4, 0, 0};
        // Engine: 30 samples a second, k = 60000 / 2 * 60 = 1800000 -> 18000 for a count of 100;
        // the first packet's first 31 values are dropped, the second packet keeps all of them.
        t.script(0xA0, firstGenPreamble(60000, 30, "CYL"),
                 {words(joined(repeated(1, 31), {100, 0, 200, 3000})),
                  words({60000, 0xFFFF, 400, 800, 1200, 1600})});
        ASSERT_TRUE(transferChannel(t.session, 0xA0, 1));
        EXPECT_EQ(t.lastLine(kStatusChannel), "Getting Engine RPM data");
        EXPECT_EQ(t.lastLine(kStatusProgress), "Packet number 2");
        // The rate is 31 when 12 axle samples are sent and 35 when 8 are sent. The rate + 1
        // leading values are dropped.
        const int axleRate = 40 - c.axleSamples - 1 + 4;
        std::vector<int> axle = repeated(60, axleRate + 1);
        for (int i = 0; i < c.axleSamples; ++i)
            axle.push_back(i == 9 ? 0 : c.axleSamples < 10 && i + 1 == c.axleSamples ? 120 : 60);
        // k = 4000 / 4 * 60 = 60000: 60 -> 1000, 120 -> 500, 0 -> missing.
        t.script(0xA1, firstGenPreamble(4000, axleRate, "AXLE_RPM"), {words(axle)});
        ASSERT_TRUE(transferChannel(t.session, 0xA1, 2));
        EXPECT_EQ(t.lastLine(kStatusChannel), "Getting Channel 2 data");

        const RawData data = t.commit();
        const DatHeaderV1& h = data.header().v1;
        // Every slot count equals the engine's 10, including the wheel, which was never
        // transferred.
        EXPECT_EQ(h.EngPts, 10);
        EXPECT_EQ(h.AxlePts, 10);
        EXPECT_EQ(h.WheelPts, 10);
        EXPECT_EQ(h.Channels, 2);
        EXPECT_EQ(h.FreqHz1, 30);
        EXPECT_EQ(h.Clock1, 60000);
        EXPECT_EQ(h.FreqHz2, axleRate);
        EXPECT_EQ(h.Clock2, 4000);
        EXPECT_EQ(t.session.channelFlags, channel_flag::Engine | channel_flag::Axle);
        EXPECT_EQ(samplesOf(data, 1),
                  (std::vector<int>{18000, -99, 9000, 600, 30, 0, 4500, 2250, 1500, 1125}));
        EXPECT_EQ(samplesOf(data, 2), c.stored);
    }
}

// Engine, axle and the lap timer of a first-generation logger, the lap channel after them.
TEST(ChannelTransfer, LapTimerRecordsBecomeALapChannelAfterTheOthers) {
    Transfer t(false);
    t.session.header.v1.EnginePPR = 1;
    t.session.header.v1.PPR = {1, 0, 0};
    // 50 samples a second: 51 values dropped, 10 kept.
    // The engine misses its eighth sample, where the logger restarted its lap count.
    const std::vector<int> engine =
        joined(joined(repeated(1, 51), repeated(3000, 7)), {0, 3000, 3000});
    t.script(0xA0, firstGenPreamble(3000, 50, "CYL"), {words(engine)});
    ASSERT_TRUE(transferChannel(t.session, 0xA0, 1));
    t.script(0xA1, firstGenPreamble(1000, 50, "AXLE_RPM"), {words(engine)});
    ASSERT_TRUE(transferChannel(t.session, 0xA1, 2));
    // Counting starts a second (1000 counts) early: 500 falls before the data and is dropped;
    // 1041 in all (odd: negative) is 0.041 s, 60 more 0.101 s; then a restart and 0.03 s.
    t.script(0xB0, "1000, 0000, LAP32", {be32(500) + be32(541) + be32(60) + be32(0) + be32(30)});
    ASSERT_TRUE(transferChannel(t.session, 0xB0, 1));
    EXPECT_EQ(t.lastLine(kStatusChannel), "Getting lap timer data");
    EXPECT_EQ(t.session.lapRecords, (std::vector<double>{-0.041, 0.101, 0, 0.03}));

    const RawData data = t.commit();
    const DatHeaderV1& h = data.header().v1;
    // One lap is counted for each of the 5 records sent, including the one that falls before the
    // data.
    EXPECT_EQ(h.Laps, 5);
    EXPECT_EQ(h.FreqHz3, -99);
    EXPECT_EQ(h.Channels, 3);
    EXPECT_EQ(h.WheelPts, 10);
    // The flags value 131 counts as three channels, as in the firstGenChannelCount table below.
    EXPECT_EQ(t.session.channelFlags, 131);
    EXPECT_EQ(samplesOf(data, 1), (std::vector<int>{60, 60, 60, 60, 60, 60, 60, -99, 60, 60}));
    // 0.041 s lies 0.001 s into sample 1 (0.02 s a sample), 0.101 s 0.001 s into sample 4; the
    // restart counts from the engine's missing sample 7 and the record after it marks -99.
    EXPECT_EQ(samplesOf(data, 3), (std::vector<int>{0, -10, 0, 0, 10, 0, 0, 0, -99, 0}));
}

TEST(LapChannel, RecordsMarkTheSamplesTheyFallIn) {
    struct Case {
        const char* what;
        std::vector<double> records;
        std::vector<LapMark> marks;
    };
    // Compares marks field by field, because LapMark is compared here only by sample and value.
    auto same = [](const std::vector<LapMark>& a, const std::vector<LapMark>& b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](auto x, auto y) {
                   return x.sample == y.sample && x.value == y.value;
               });
    };
    // Ten samples a second; the engine misses its sample 6 (1-based).
    const MissingEngineSample missing = [](std::int64_t from) -> std::optional<std::int64_t> {
        return from <= 6 ? std::optional<std::int64_t>(6) : std::nullopt;
    };
    const Case cases[] = {
        {"first two of one sign: the first turns", {0.25, 0.53}, {{1, -500}, {4, 300}}},
        {"a computed -99 is kept apart from the marker", {-0.1099, 0.5}, {{0, -100}, {4, 0}}},
        {"a 0 restarts at the engine's missing sample and the next marks -99",
         {-0.15, 0.32, 0, 0.12},
         {{0, -500}, {2, 200}, {5, 0}, {6, -99}}},
        {"records beyond the data mark nothing", {-0.3, 5.0}, {{1, -1000}}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(same(lapMarks(c.records, 10, 10, missing), c.marks));
    }
    // With no engine samples, no record can mark anything.
    EXPECT_TRUE(lapMarks({0.25, 0.53}, 10, 0, missing).empty());
}

TEST(LapChannel, ChannelCountFollowsTheFlags) {
    // Each pair gives a flags value and the channel count it is expected to produce.
    const std::pair<int, int> cases[] = {{1, 1},   {3, 2},   {5, 3},   {15, 4},  {129, 2},
                                         {130, 3}, {131, 3}, {135, 4}, {143, 4}, {144, 5}};
    for (auto [flags, count] : cases)
        EXPECT_EQ(firstGenChannelCount(flags), count) << flags;
}

TEST(ChannelTransfer, AFirstGenerationPreambleWithoutAKindIsAskedForThreeTimes) {
    for (bool recognisedLast : {true, false}) {
        Transfer t(false);
        // The port answers the same command three times, in the order scripted. The first two
        // answers carry no recognised kind.
        t.f.port.replyTo(bytes({0xA0}), framePacket("1000, 0010, ???"));
        t.f.port.replyTo(bytes({0xA0}), framePacket("1000, 0010, NOISE"));
        t.script(0xA0, firstGenPreamble(1000, 0, recognisedLast ? "CYL" : "?!"),
                 {words(repeated(10, 40))});
        if (!recognisedLast)
            t.f.dialogs.expectExactly(
                "Unexpected result from Channel 1  Buffer = 1000, 0000, ?!\n\nThis channel's data "
                "may not be correct.  After downloading data, it is recommended you power down "
                "the Korvalog, then power it back up.  Then download from the Korvalog again to "
                "get a good test.");
        EXPECT_EQ(transferChannel(t.session, 0xA0, 1), recognisedLast);
        // A recognised kind with rate 0 keeps 39 of the 40 engine words. A failure leaves the
        // engine with no points.
        EXPECT_EQ(t.session.header.v1.EngPts, recognisedLast ? 39 : 0);
        EXPECT_TRUE(t.f.dialogs.done());
    }
}

TEST(ChannelTransfer, AChannelThatCannotBeReceivedFailsWithItsMessage) {
    const std::string preamble = framePacket("1000, 1, 5, 1, 1, ANALOG_A/D");
    const std::string data = words(repeated(10, 40));
    struct Case {
        const char* what;
        std::string stream;
        std::string message;
    };
    // In order: the stream ends after the preamble, the total announces 80 bytes with no data, the
    // total announces 160 bytes while only 80 arrive, and 78 bytes give too few samples to keep.
    const Case cases[] = {
        {"no byte count", preamble, "Communication failure. Total bytes Abort."},
        {"no data", preamble + framePacket(le32(80)),
         "Communications interupted.  Aborting download."},
        {"data cut short", preamble + framePacket(le32(160)) + framePacket(data),
         "Communications interupted.  Aborting download."},
        {"too little", preamble + framePacket(le32(78)) + framePacket(data.substr(0, 78)),
         " Not enough data.  Aborting download."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Transfer t(true);
        t.f.port.replyTo(bytes({0xB0}), c.stream);
        t.f.dialogs.expectExactly(c.message);
        EXPECT_FALSE(transferChannel(t.session, 0xB0, 1));
        EXPECT_TRUE(t.f.dialogs.done());
    }
}

TEST(ChannelTransfer, NoPreambleOffersTheDetails) {
    Transfer t(true);
    // The error count and trail are expected to appear in the details text, after the command code
    // 65 ('A').
    t.session.errorCount = 2;
    t.session.errorTrail = "Err=57  Erl=6";
    t.f.dialogs.expectExactly("Communications failed or Aborted by user.\n\nDo you want more "
                              "details?",
                              Answer::Yes, "Communications Stopped.  More Details ?");
    // This details text is shown only because the previous dialog was answered Yes.
    t.f.dialogs.expectExactly("Upload Code= 65 A  Err Count =  2  ByteKeep =-1\nCnt=-1   0   0   "
                              "0   0   0   0\n\nErr=57  Erl=6");
    EXPECT_FALSE(transferChannel(t.session, 'A', 1));
    EXPECT_TRUE(t.f.dialogs.done());
    // The port gives no reply to 'A', so requests are repeated before the transfer fails.
    EXPECT_GT(t.session.packetsResent, 0);
}

TEST(ChannelTransfer, AnAbortEndsTheChannel) {
    Transfer t(true);
    t.script(0xB0, "1000, 1, 5, 1, 1, ANALOG_A/D", {words(repeated(10, 40))});
    // The abort is requested before the transfer begins, and the first dialog shown asks whether
    // to stop.
    t.f.flags.abortRequested = true;
    t.f.dialogs.allowAny();
    EXPECT_FALSE(transferChannel(t.session, 0xB0, 1));
    ASSERT_FALSE(t.f.dialogs.shown().empty());
    EXPECT_EQ(t.f.dialogs.shown().front().text, "Stop downloading data ?");
    // The write position stays at the header size, so no sample was written.
    EXPECT_EQ(t.file.position(), static_cast<std::int64_t>(kHeaderV2Size));
}

} // namespace
} // namespace kvl
