// What an emulated logger holds must come back through the program's own conversion as exactly
// the samples of the recording it was made from.

#include "image_from_test.hpp"
#include "image_options.hpp"
#include "recording_image.hpp"
#include "rpm_counting.hpp"
#include "synth_options.hpp"
#include "wire_samples.hpp"

#include "logger/lap_channel.hpp"
#include "segment_download.hpp"
#include "support/examples.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace kvl::emulator {
namespace {

// Splits on whitespace only, so runs of spaces and a trailing space give no empty tokens, and an
// empty string gives an empty vector; the tests build their argument lists and option lines this
// way.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Only trailing empty groups are dropped; an empty group in the middle stays and keeps the index
// of every group after it.
template <typename T> void trimEmpty(std::vector<std::vector<T>>& groups) {
    while (!groups.empty() && groups.back().empty())
        groups.pop_back();
}

// The four trims are joined by the comma operator and run in order. The trims cannot change what
// differences counts, because a missing group is compared as empty. They do change the group
// counts, which the channel-mask check in the parameterized test reads from blocks.size().
RawChannelData recorded(RawChannelData d) {
    trimEmpty(d.blocks), trimEmpty(d.rpm), trimEmpty(d.analog), trimEmpty(d.timers);
    return d;
}

// Samples of `got` that differ from `want`, over every group.
template <typename T>
int differences(const std::vector<std::vector<T>>& want, const std::vector<std::vector<T>>& got) {
    int count = 0;
    for (std::size_t g = 0; g < std::max(want.size(), got.size()); ++g) {
        // A fresh empty vector for each group, so w or o can bind to it when that side has fewer
        // groups.
        const std::vector<T> none;
        const auto& w = g < want.size() ? want[g] : none;
        const auto& o = g < got.size() ? got[g] : none;
        count += static_cast<int>(std::max(w.size(), o.size()) - std::min(w.size(), o.size()));
        for (std::size_t i = 0; i < std::min(w.size(), o.size()); ++i)
            count += w[i] == o[i] ? 0 : 1;
    }
    return count;
}

// Sums the four kinds of group separately, so a sample in blocks is never compared with one in
// rpm, analog or timers.
int differences(const RawChannelData& want, const RawChannelData& got) {
    return differences(want.blocks, got.blocks) + differences(want.rpm, got.rpm) +
           differences(want.analog, got.analog) + differences(want.timers, got.timers);
}

// parseImageOptions removes the tokens it takes from args. Expecting args to be empty afterwards
// checks that every word of the line was an image option. EXPECT rather than ASSERT lets the
// function still return the options on failure.
ImageOptions parsed(const std::string& line) {
    std::vector<std::string> args = words(line);
    ImageOptions options;
    std::string error;
    EXPECT_TRUE(parseImageOptions(args, options, error)) << error;
    EXPECT_TRUE(args.empty());
    return options;
}

// options holds synthesizer options without the leading --synth; secondGeneration is the
// generation the built image must report.
struct SynthCase {
    const char* options;
    bool secondGeneration;
};

// GoogleTest calls this to print a parameter, so a failing case shows its option line instead of
// raw bytes.
void PrintTo(const SynthCase& c, std::ostream* out) {
    *out << c.options;
}

class SynthesizedImage : public ::testing::TestWithParam<SynthCase> {};

// The image is built from the options, and the same recording is then synthesized again on the
// test side. The segment downloaded from the image must equal that recording sample for sample.
TEST_P(SynthesizedImage, DownloadsBackToTheCountedRecording) {
    const std::string line = GetParam().options;
    const ImageOptions options = parsed("--synth " + line);
    // Starts at -1 so the check that it is 0 also proves buildLoggerImage wrote it.
    int inexact = -1;
    std::string error;
    const std::optional<LoggerImage> image = buildLoggerImage(options, inexact, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(0, inexact);
    EXPECT_EQ(GetParam().secondGeneration, image->secondGeneration());
    ASSERT_EQ(1u, image->segments.size());
    ASSERT_FALSE(image->segments[0].channels.empty());

    synth::SynthOptions o;
    // The test's copy is synthesized with --counted so its RPM samples are values a count can
    // give. Without it some RPM samples do not fit, as UncountedRpmIsCountedAsInexact shows, and
    // this comparison, which the image must pass exactly, would find differences.
    ASSERT_TRUE(synth::parseSynthOptions(words(line + " --counted"), o));
    const synth::Synthesis source = synth::synthesize(o);
    // Only the KorvalogII layout passes a rate choice derived from the synthesis rate; every other
    // layout passes 0.
    const RecordingSource want = recordingSource(
        source.recording.header, source.recording.data, source.recording.channels,
        o.recording.layout == synth::Layout::KorvalogII ? synth::rateChoiceOf(synth::rateOf(o))
                                                        : 0);
    const RawChannelData got =
        downloadSegment(image->segments[0], want.header, want.pulses, want.rateChoice);
    EXPECT_EQ(0, differences(recorded(want.data), got));
    if (!image->secondGeneration()) {
        // The lap timer is asked for by its own command, outside the channel mask.
        const bool lapTimer = image->model == 66 || image->model == 67;
        // The mask must have one low bit set per channel sent through it. For example, engine,
        // driveshaft and a lap channel on a lap-timer model give 3 - 1 = 2 masked channels, so the
        // mask is 0b11.
        const auto masked = recorded(want.data).blocks.size() - (lapTimer ? 1 : 0);
        EXPECT_EQ((1u << masked) - 1, image->channelMask);
        // A model of 66 or 67 must appear exactly when the synthesizer was asked for a lap timer.
        EXPECT_EQ(o.recording.lapTimer, lapTimer);
    }
}

// Three first-generation layouts and four second-generation ones. The laps, beacon, lap-timer,
// all-channels and spike options each appear in at least one case.
INSTANTIATE_TEST_SUITE_P(
    Layouts, SynthesizedImage,
    ::testing::Values(SynthCase{"--layout kv1-3 --idle 2", false},
                      SynthCase{"--layout kv1-4 --scenario laps --laps 1 --beacon", false},
                      SynthCase{"--layout kv1-3 --scenario laps --laps 2 --lap-timer", false},
                      SynthCase{"--layout kv2 --scenario laps --laps 1 --lap-timer", true},
                      SynthCase{"--layout kv2 --all-channels --idle 2 --spikes 0.01", true},
                      SynthCase{"--layout qb2 --idle 2", true},
                      SynthCase{"--layout ez --scenario dyno", true}));

TEST(SynthesizedImage, UncountedRpmIsCountedAsInexact) {
    // The synthesizer's own option, not --counted: RPM rounded to 1 does not all fit the counts.
    synth::SynthOptions o;
    // Without --counted, and with rate choice 0 below, the recording keeps RPM values that no
    // count reproduces.
    ASSERT_TRUE(synth::parseSynthOptions(words("--layout kv2 --idle 2"), o));
    const synth::Synthesis s = synth::synthesize(o);
    const RecordingSource source =
        recordingSource(s.recording.header, s.recording.data, s.recording.channels, 0);
    std::string error;
    const std::optional<SegmentImage> image = segmentImage(source, 20, error);
    ASSERT_TRUE(image) << error;
    EXPECT_GT(image->inexactSamples, 0);
}

// An existing test of either generation, read from its files: the samples that cannot go over
// the wire are exactly the ones counted.
TEST(TestImage, ReadsBackExceptTheCountedSamples) {
    // Each example is copied into a temporary folder and read from there.
    testing::TempFolder folder;
    for (const char* name : {"KV1 Quarter Mile", "KV2 Road Course", "QB2 Quarter Mile"}) {
        SCOPED_TRACE(name);
        const std::string cfg = testing::copyExample(folder.path(), name);
        std::string error;
        const std::optional<RecordingSource> source = readRecordingSource(cfg, error);
        ASSERT_TRUE(source) << error;
        int inexact = -1;
        const std::optional<LoggerImage> image = loggerImageFromTest(cfg, 0, 20, inexact, error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(source->header.secondGeneration, image->secondGeneration());
        // The download uses the pulses and rate choice read from the files, the same ones the
        // image was built from.
        const RawChannelData got = downloadSegment(image->segments.at(0), source->header,
                                                   source->pulses, source->rateChoice);
        // RPM rounded to 1 does not all fit the counts (and the second generation's box power and
        // accelerometers sit on switch inputs); every sample that comes back wrong was counted.
        EXPECT_GT(inexact, 0);
        // Equality in both directions means every wrong sample was counted, and no counted sample
        // came back right.
        EXPECT_EQ(inexact, differences(recorded(source->data), got));
    }
}

TEST(TestImage, VersionComesFromTheRecording) {
    struct Case {
        const char* product;
        int whole, hundredths;
    } cases[] = {{"Korva-Log v2.38", 2, 38},
                 {"Korva-Log v1.1 ", 1, 10},
                 {"Korva-Log v22.1", 22, 10},
                 {"Korva-Log v2.05", 2, 5}};
    for (const Case& c : cases) {
        int whole = 0, hundredths = 0;
        // The digits after the point are read as hundredths when there are two and as tenths when
        // there is one. So "v1.1 " gives 1 and 10, with the trailing space ignored, and "v2.05"
        // gives 2 and 5.
        versionFromProduct(c.product, whole, hundredths);
        EXPECT_EQ(c.whole, whole) << c.product;
        EXPECT_EQ(c.hundredths, hundredths) << c.product;
    }
}

// A thermocouple the download repeats: one sample per group goes out, with a4 = 8, only when the
// rate choice repeats and the recording really holds equal groups.
TEST(ThermocoupleImage, SendsOneSamplePerRepeatedGroup) {
    struct Case {
        int rateChoice;
        int groupOf; // the recording's groups of equal samples
        int analogChannel;
        bool oneSamplePerGroup;
    } cases[] = {
        {0, 8, 3, true},  {1, 4, 3, true},
        {2, 2, 3, true},  {3, 8, 3, false}, // every 8th tick: nothing repeated
        {1, 3, 3, false},                   // groups that are not the repeat count
        {1, 4, 1, false}, // channel 1's thermocouple text would read as the engine
    };
    for (const Case& c : cases) {
        // Packs the three fields into one traced number; for example, rate choice 1, groups of 4
        // on channel 3 trace as 143.
        SCOPED_TRACE(c.rateChoice * 100 + c.groupOf * 10 + c.analogChannel);
        RecordingSource source;
        source.header.secondGeneration = true;
        source.header.v2.Product = "Korva-Log v2.38";
        source.rateChoice = c.rateChoice;
        // Analog channels are numbered from 1 in the cases and from 0 in the header arrays and
        // masks.
        const auto slot = static_cast<std::size_t>(c.analogChannel - 1);
        source.header.v2.analog.Clock[slot] = 2000000;
        source.header.v2.analog.Freq[slot] = 10000;
        source.thermocouple[slot] = true;
        std::vector<std::int16_t> samples;
        // Sixty groups of groupOf equal samples, each group's value 3 above the last so
        // neighbouring groups never merge. For example, groupOf 4 gives 240 samples, 700 700 700
        // 700 703 703 and so on.
        for (int g = 0; g < 60; ++g)
            samples.insert(samples.end(), static_cast<std::size_t>(c.groupOf),
                           static_cast<std::int16_t>(700 + 3 * g));
        // Channels below the tested slot are left as empty groups, so the recording holds only the
        // one thermocouple.
        source.data.analog.assign(slot + 1, {});
        source.data.analog[slot] = samples;

        std::string error;
        const std::optional<SegmentImage> image = segmentImage(source, 20, error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(0, image->inexactSamples);
        const WireChannel& wire = image->segment.channels.at(0);
        // Each analog channel has its own command, 0xB0 for channel 1 and counting up from there.
        EXPECT_EQ(0xB0 + c.analogChannel - 1, wire.command);
        const std::size_t sent = c.oneSamplePerGroup ? 60 : samples.size();
        // Two bytes per sample sent plus one extra sample. For example, 60 groups sent as one
        // sample each give 122 bytes, while 240 samples sent in full give 482.
        EXPECT_EQ((sent + 1) * 2, wire.data.size()); // and the skipped first one
        EXPECT_EQ(1u << slot, image->segment.analogMask);
        // No pulse settings are passed, since this recording has no RPM channels.
        const RawChannelData got = downloadSegment(image->segment, source.header, {}, c.rateChoice);
        // Whether or not the groups were collapsed, the download must rebuild every repeated
        // sample.
        EXPECT_EQ(0, differences(source.data.analog, got.analog));
    }
}

// A first-generation recording of engine, driveshaft and the lap channel the download builds from
// lap timer `records`; `turnFirst` turns the first mark, which no lap timer can produce.
RecordingSource lapRecording(const std::vector<double>& records, bool turnFirst) {
    // 3000 samples at 100 Hz, so 30 seconds of recording for lap marks to fall in.
    const std::size_t samples = 3000;
    const double rate = 100;
    RecordingSource source;
    DatHeaderV1& h = source.header.v1;
    h.FreqHz1 = static_cast<std::int16_t>(rate);
    h.FreqHz3 = -99;
    h.Clock1 = h.Clock2 = h.Clock3 = 1000000;
    h.EnginePPR = 4;
    h.PPR = {2, 0, 0};
    source.pulses.enginePPR = 4;
    source.pulses.channelPPR = {2, 0, 0, 0};
    // Numerators for a 1 MHz clock with 4 engine pulses and 2 driveshaft pulses per revolution,
    // matching EnginePPR and PPR above.
    const std::int64_t engineK = synth::rpmNumerator(1000000, 1, 4, false);
    const std::int64_t driveK = synth::rpmNumerator(1000000, 1, 2, false);
    std::vector<std::int16_t> engine, drive, lap(samples, 0);
    for (std::size_t i = 0; i < samples; ++i) {
        // Engine cycles through 2000 to 2699 and driveshaft through 900 to 1199. Both are passed
        // through countedRpm so they are values a count can give, which leaves the lap channel as
        // the only possible source of inexact samples.
        engine.push_back(synth::countedRpm(2000.0 + static_cast<double>(i % 700), engineK, false));
        drive.push_back(synth::countedRpm(900.0 + static_cast<double>(i % 300), driveK, false));
    }
    // The callback returns no value for any input. Each mark's value is written at its sample, and
    // every other lap sample stays 0.
    for (const LapMark& m :
         lapMarks(records, samples, rate, [](std::int64_t) { return std::nullopt; }))
        lap[static_cast<std::size_t>(m.sample)] = m.value;
    if (turnFirst) {
        // Negates the first nonzero lap sample, the one a lap timer's marks can never make.
        const auto first = std::find_if(lap.begin(), lap.end(), [](auto v) { return v != 0; });
        *first = static_cast<std::int16_t>(-*first);
    }
    // The header's lap count is the number of timer records.
    h.Laps = static_cast<std::int16_t>(records.size());
    source.data.blocks = {engine, drive, lap};
    return source;
}

// A lap channel as the download builds it from lap timer records comes back from the lap timer
// counts the image sends.
TEST(LapTimerImage, LapChannelComesBackFromTheTimerCounts) {
    struct Case {
        std::vector<double> records;
        bool exact;
    } cases[] = {
        {{-3.212345, 5.5432, 9.876543, 15.000901, 22.5071}, true},
        {{4.2537, -7.0081}, true},
        {{12.345678}, true},
        // The first two marks of the same sign: the download would have turned the first.
        {{-3.2041, -5.5077, 9.1234}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records.size());
        const RecordingSource source = lapRecording(c.records, !c.exact);
        std::string error;
        const std::optional<SegmentImage> image = segmentImage(source, 20, error);
        ASSERT_TRUE(image) << error;
        EXPECT_TRUE(image->lapTimer);
        // Engine and driveshaft go through the mask as 0x03, while the lap channel leaves it.
        EXPECT_EQ(0x03, image->channelMask); // the lap timer is asked for by model, not mask
        EXPECT_EQ(0xB0, image->segment.channels.back().command);
        // Four bytes per lap timer record, independent of the number of samples.
        EXPECT_EQ(4 * c.records.size(), image->segment.channels.back().data.size());
        const RawChannelData got = downloadSegment(image->segment, source.header, source.pulses, 0);
        // As in the other tests, the counted samples must be exactly the ones that come back
        // different.
        EXPECT_EQ(image->inexactSamples, differences(source.data.blocks, got.blocks));
        // Only the case with its first mark turned may have inexact samples.
        EXPECT_EQ(c.exact, image->inexactSamples == 0);
    }
}

// Read from a test's files, the lap channel makes the logger a lap-timer model.
TEST(LapTimerImage, TestWithALapChannelNeedsALapTimerModel) {
    testing::TempFolder folder;
    // The example is copied under the name Laps, and its data file is then replaced with a
    // recording holding a lap channel.
    const std::string cfg = testing::copyExample(folder.path(), "KV1 Quarter Mile", "Laps");
    RecordingSource source = lapRecording({-3.212345, 5.5432, 9.876543}, false);
    ASSERT_TRUE(writeRawDataFile(folder.file("Laps.DAT"), source.header, source.data));
    std::string error;
    int inexact = -1;
    // With no --model given, the lap channel picks model 66.
    const auto image = buildLoggerImage(parsed("--from " + cfg), inexact, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(66, image->model);
    EXPECT_EQ(0, inexact);
    EXPECT_EQ(0x03, image->channelMask);
    EXPECT_EQ(0xB0, image->segments.at(0).channels.back().command);
    EXPECT_TRUE(buildLoggerImage(parsed("--model 67 --from " + cfg), inexact, error));
    // A model without a lap timer is refused, and the error names the models that would do.
    EXPECT_FALSE(buildLoggerImage(parsed("--model 33 --from " + cfg), inexact, error));
    EXPECT_NE(std::string::npos, error.find("model 66 or 67")) << error;
}

TEST(CountedRpm, IsAValueACountGives) {
    // Checked against 3750000, the numerator for 250 kHz counting with 4 pulses a revolution.
    const std::int64_t k = synth::rpmNumerator(2000000, synth::countDivider(2000000), 4, true);
    EXPECT_EQ(3750000, k); // 250 kHz counting, 4 pulses a revolution
    // Each counted value must come back exact through rpmWord, and must sit near the asked RPM.
    // The allowed gap, rpm² / k + 1, grows with speed as counts get shorter; for 6543.2 it is
    // about 11.4 + 1.
    for (double rpm : {57.3, 800.0, 6543.2, 9999.0}) {
        const std::int16_t sample = synth::countedRpm(rpm, k, true);
        bool exact = false;
        rpmWord(sample, k, true, exact);
        EXPECT_TRUE(exact) << rpm;
        EXPECT_NEAR(rpm, sample, rpm * rpm / static_cast<double>(k) + 1) << rpm;
    }
    EXPECT_EQ(0, synth::countedRpm(50, k, true)); // slower than the widest count
    EXPECT_EQ(-99, synth::countedRpm(0, k, false));
}

// Options the image does not know stay in args in their order, even when they sit between image
// options.
TEST(ImageOptionsParsing, TakesItsOwnAndLeavesTheRest) {
    std::vector<std::string> args =
        words("--corrupt-every 5 --from A.cfg --synth --layout kv2 --laps 2 --scenario laps "
              "--baud 9600 --from B.cfg --last-segment 2 --max-analog 19 --config-size 984 "
              "--model 41 --version 2.05 --data /d --garbage");
    ImageOptions o;
    std::string error;
    ASSERT_TRUE(parseImageOptions(args, o, error)) << error;
    EXPECT_EQ(words("--corrupt-every 5 --baud 9600 --garbage"), args);
    // Each --synth starts a new source that takes the synthesizer options after it, and each
    // --from adds a test source. Sources keep the order of the line, giving A.cfg, the synthesis,
    // then B.cfg.
    ASSERT_EQ(3u, o.sources.size());
    EXPECT_EQ("A.cfg", o.sources[0].test);
    ASSERT_TRUE(o.sources[1].synth);
    EXPECT_EQ(synth::Layout::KorvalogII, o.sources[1].synth->recording.layout);
    EXPECT_EQ(2, o.sources[1].synth->laps);
    EXPECT_EQ("B.cfg", o.sources[2].test);
    EXPECT_EQ(2, o.lastSegment);
    EXPECT_EQ(19, o.maxAnalogChannels);
    EXPECT_EQ(984, o.configSize);
    EXPECT_EQ(41, o.model);
    EXPECT_EQ((std::pair{2, 5}), o.version);
    EXPECT_EQ("/d", o.dataFolder);

    // Each line must fail and leave an error message; a fresh ImageOptions is used each time so no
    // case sees another's results.
    for (const char* wrong : {"--max-analog 21", "--config-size 300", "--from", "--model x",
                              "--synth --layout kv9", "--synth --scenario fly", "--version v2"}) {
        std::vector<std::string> bad = words(wrong);
        ImageOptions ignored;
        error.clear();
        EXPECT_FALSE(parseImageOptions(bad, ignored, error)) << wrong;
        EXPECT_FALSE(error.empty()) << wrong;
    }
}

TEST(ImageOptionsBuild, SegmentsMasksAndConfiguration) {
    const std::string data = std::string(" --data ") + KORVALOG_DATA_DIR;
    std::string error;
    int inexact = -1;
    // Two synthesized recordings become two segments in the order given. The second asks for every
    // channel and a lap timer.
    const std::optional<LoggerImage> image = buildLoggerImage(
        parsed("--synth --layout kv2 --idle 2 --synth --layout kv2 --all-channels --idle 2"
               " --scenario laps --laps 1 --lap-timer --last-segment 1 --max-analog 20" +
               data),
        inexact, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(0, inexact);
    // Neither --model nor --version is given, so the values checked here are the ones the build
    // chooses for this second-generation image.
    EXPECT_EQ(42, image->model);
    EXPECT_EQ(2, image->versionWhole);
    EXPECT_EQ(38, image->versionHundredths);
    ASSERT_EQ(2u, image->segments.size());
    EXPECT_EQ(1, image->lastSegment);
    const Segment& few = image->segments[0];
    const Segment& all = image->segments[1];
    EXPECT_EQ(0x07, few.rpmMask);
    EXPECT_EQ(0x7Fu, few.analogMask); // rows 6 to 12
    EXPECT_EQ(0x0F, few.switchMask);  // rows 26 to 29
    EXPECT_EQ(0, few.timerMask);
    EXPECT_EQ(0x1F, all.rpmMask);
    EXPECT_EQ(0xFFFFFu, all.analogMask);
    EXPECT_EQ(0x01, all.timerMask);
    // The configuration is sized from the version when --config-size is absent.
    EXPECT_EQ(static_cast<std::size_t>(configSizeFor(2, 38)), image->config.size());

    // Channel 20 recorded, but the logger supports 19.
    EXPECT_FALSE(buildLoggerImage(
        parsed("--synth --layout kv2 --all-channels --max-analog 19" + data), inexact, error));
    EXPECT_NE(std::string::npos, error.find("analog channel 20")) << error;

    struct Wrong {
        const char* options;
        const char* says;
    } wrongs[] = {
        {"--synth --layout kv1-3 --synth --layout kv2", "other logger generation"},
        {"--synth --layout kv1-3 --synth --layout kv1-3", "one recording"},
        {"--synth --layout kv2 --last-segment 2", "only 1 segments"},
        {"--synth --layout kv1-3 --model 66", "lap timer"},
        {"--synth --layout kv2 --version 1.50", "generation"},
        {"--synth --layout kv2 --data /nonexistent", "KVLIIConfig.324"},
        {"--from /nonexistent/T.cfg", "could not read"},
    };
    for (const Wrong& w : wrongs) {
        error.clear();
        std::string line = w.options;
        // The data folder is appended unless the case gives its own --data, so the nonexistent
        // folder case is not overridden.
        if (line.find("--data") == std::string::npos && !line.empty()) line += data;
        EXPECT_FALSE(buildLoggerImage(parsed(line), inexact, error)) << w.options;
        EXPECT_NE(std::string::npos, error.find(w.says)) << w.options << ": " << error;
    }
}

TEST(ImageOptionsBuild, WithoutRecordingsTheLoggerHoldsNothing) {
    std::string error;
    int inexact = 0;
    // With no --from or --synth, only the version picks the generation; a first-generation version
    // gives no configuration.
    for (const char* version : {"2.05", "1.10"}) {
        const auto image = buildLoggerImage(
            parsed(std::string("--version ") + version + " --data " + KORVALOG_DATA_DIR), inexact,
            error);
        ASSERT_TRUE(image) << error;
        ASSERT_EQ(1u, image->segments.size());
        EXPECT_TRUE(image->segments[0].channels.empty());
        EXPECT_EQ(version[0] == '2', image->secondGeneration());
        // Only the second generation carries configuration bytes.
        EXPECT_EQ(version[0] == '2', !image->config.empty());
    }
}

TEST(ImageOptionsBuild, ConfigurationSizeFollowsTheVersionUnlessGiven) {
    const std::string data = std::string(" --data ") + KORVALOG_DATA_DIR;
    std::string error;
    int inexact = 0;
    // Every standard size given with --config-size is used as given.
    for (int size : kStandardConfigSizes) {
        const auto image =
            buildLoggerImage(parsed("--synth --layout ez --scenario dyno --config-size " +
                                    std::to_string(size) + data),
                             inexact, error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(static_cast<std::size_t>(size), image->config.size());
    }
    // A first-generation synthesis with no --model gives model 33.
    const auto first = buildLoggerImage(parsed("--synth --layout kv1-3" + data), inexact, error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(first->config.empty()); // no text menu on the first generation
    EXPECT_EQ(33, first->model);
}

} // namespace
} // namespace kvl::emulator
