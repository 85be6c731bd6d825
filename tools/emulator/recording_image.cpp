/*
 * Turns a recorded test back into the wire channels a logger would send for it. For each channel
 * it picks the preamble numbers and sample encodings that the download's own preamble parsing and
 * conversion map back to the recorded values. segmentImage chooses the generation from the header.
 * SegmentBuilder then walks the RPM, analog, switch and timer arrays (second generation) or the
 * numbered blocks (first generation), adding one WireChannel for each non-empty channel and
 * counting samples it could only approximate. Finally every non-timer channel is checked against
 * the download's shortest length.
 */
#include "recording_image.hpp"

#include "lap_timer_image.hpp"
#include "wire_samples.hpp"

#include "logger/channel_preamble.hpp"
#include "logger/sample_conversion.hpp"
#include "rpm_counting.hpp"

#include <algorithm>
#include <cstdio>
#include <set>

namespace kvl::emulator {
namespace {

// Timers have no clock in the header; a fast one keeps their stamps exact.
constexpr std::int32_t kDefaultClock = 2000000;
// Second-generation channel counts. A recorded channel beyond them is an error, not something to
// drop.
constexpr int kRpmChannels = 5, kAnalogChannels = 20, kSwitchChannels = 4, kTimerChannels = 2;
constexpr int kFirstGenerationChannels = 4;
constexpr std::int16_t kLapChannelRate = -99; // FreqHz3 of a file whose channel 3 is laps
constexpr std::size_t kLapBlock = 2;
constexpr std::uint8_t kLapTimerCommand = 0xB0;
constexpr std::size_t kShortestChannelBytes = 80; // the download refuses shorter channels

// Most significant byte first: 0x1234 goes out as 0x12, then 0x34.
void putWord(std::string& bytes, std::uint16_t word) {
    bytes.push_back(static_cast<char>(word >> 8));
    bytes.push_back(static_cast<char>(word & 0xFF));
}

// For example, (2000000, 1, 4, 8, 1, "RPM Data") gives "2000000, 1, 4, 8, 1, RPM Data".
std::string preambleText(std::int32_t clock, int a1, int a2, int a3, int a4,
                         const std::string& kind) {
    return std::to_string(clock) + ", " + std::to_string(a1) + ", " + std::to_string(a2) + ", " +
           std::to_string(a3) + ", " + std::to_string(a4) + ", " + kind;
}

struct Slot {
    std::int32_t clock = kDefaultClock;
    int ticks = 1; // clock ticks per sample
};

// A clock of 0 or below falls back to kDefaultClock, and a Freq below 1 becomes one tick per
// sample.
template <std::size_t N> Slot slotOf(const SlotArrays<N>& group, std::size_t k) {
    Slot s;
    if (group.Clock[k] > 0) s.clock = group.Clock[k];
    s.ticks = std::max(1, group.Freq[k]);
    return s;
}

// The second generation skips the first sample of a channel's first packet.
std::string withLeadingCopy(std::string words, std::size_t width) {
    // Repeats the first sample so the download's skip drops the copy: "AB CD" with width 2 becomes
    // "AB AB CD". Data shorter than one sample is left as it is.
    if (words.size() >= width) words.insert(0, words.substr(0, width));
    return words;
}

class SegmentBuilder {
  public:
    SegmentBuilder(const RecordingSource& source, SegmentImage& out) : source_(source), out_(out) {}

    bool secondGeneration(int maxAnalogChannels, std::string& error);
    bool firstGeneration(std::string& error);

  private:
    // Channel 1 takes the engine's pulses. Channels 2 and up index channelPPR from 0, so channel 2
    // reads channelPPR[0].
    double pulsesOf(int channel) const {
        return channel == 1 ? source_.pulses.enginePPR
                            : source_.pulses.channelPPR[static_cast<std::size_t>(channel - 2)];
    }
    void rpmChannel(const std::vector<std::int16_t>& samples, int channel, Slot slot);
    void analogChannel(const std::vector<std::int16_t>& samples, int channel, Slot slot);
    void switchChannel(const std::vector<std::int16_t>& samples, int channel, Slot slot);
    void timerChannel(const std::vector<float>& stamps, int channel);
    void add(std::uint8_t command, std::string preamble, std::string data) {
        out_.segment.channels.push_back({command, std::move(preamble), std::move(data)});
    }

    const RecordingSource& source_;
    SegmentImage& out_;
};

// Of the counting rates the clock can be divided to, the one that carries the most samples
// exactly, the finest of those.
void SegmentBuilder::rpmChannel(const std::vector<std::int16_t>& samples, int channel, Slot slot) {
    const std::string kind = channel == 1 ? "Engine CYL RPM Data" : "RPM Data";
    // The candidates are countDivider's choice plus every power of two up to both the clock and
    // 2^24. The set sorts them and drops duplicates; with a 2000000 clock the powers stop at
    // 1048576.
    std::set<int> dividers = {synth::countDivider(slot.clock)};
    for (int d = 1; d <= slot.clock && d <= (1 << 24); d *= 2)
        dividers.insert(d);
    std::string best;
    int bestMisses = -1, bestDivider = 1;
    // For each divider the preamble is built, the numerator is derived exactly as the download
    // would, and every sample is encoded. The fewest misses wins, and a tie keeps the earlier,
    // smaller divider.
    for (int divider : dividers) {
        const std::string text = preambleText(slot.clock, 1, slot.ticks, divider, 1, kind);
        const std::int64_t k =
            conversionNumerator(parsePreamble(text, true, channel), true, pulsesOf(channel));
        std::string words;
        int misses = 0;
        for (std::int16_t sample : samples) {
            bool exact = true;
            putWord(words, rpmWord(sample, k, true, exact));
            misses += exact ? 0 : 1;
        }
        if (bestMisses < 0 || misses < bestMisses)
            best = std::move(words), bestMisses = misses, bestDivider = divider;
        if (misses == 0) break; // the dividers ascend, so this numerator is the finest exact one
    }
    out_.inexactSamples += bestMisses;
    // Commands run from 0xA0 for channel 1 to 0xA4 for channel 5.
    add(static_cast<std::uint8_t>(0xA0 + channel - 1),
        preambleText(slot.clock, 1, slot.ticks, bestDivider, 1, kind), withLeadingCopy(best, 2));
}

// A thermocouple the logger samples every 8 ticks is stored 8 / divisor times over by the
// download; such a recording goes out one sample per group.
void SegmentBuilder::analogChannel(const std::vector<std::int16_t>& samples, int channel,
                                   Slot slot) {
    const bool thermo = source_.thermocouple[static_cast<std::size_t>(channel - 1)];
    // The group is 8 >> rateChoice: choice 0 gives 8, 1 gives 4 and 2 gives 2. Choices 3 and 4
    // give 0, which turns collapsing off.
    const std::size_t group =
        source_.rateChoice >= 0 && source_.rateChoice <= 2 ? 8u >> source_.rateChoice : 0;
    // Each sample must equal the first of its group: with a group of 4, 5,5,5,5,7,7,7,7 collapses
    // to 5,7. Since ticks % 8 == 0, ticks / 8 divides exactly.
    bool repeats = thermo && group > 0 && slot.ticks % 8 == 0 && !samples.empty() &&
                   samples.size() % group == 0;
    for (std::size_t i = 0; repeats && i < samples.size(); ++i)
        repeats = samples[i] == samples[i - i % group];
    std::string kind = thermo ? "ANALOG_A/D EGT CYL #" + std::to_string(channel) : "ANALOG_A/D";
    // With repeats the fourth number is 8 and the per-sample ticks are divided by it, so 16 ticks
    // give "…, 1, 2, 1, 8, …". Without repeats the text carries the ticks unchanged.
    const int a4 = repeats ? 8 : 1;
    std::string text = preambleText(slot.clock, 1, slot.ticks / a4, 1, a4, kind);
    const ChannelPreamble parsed = parsePreamble(text, true, channel);
    // Channel 1's thermocouple text would read as the engine.
    if (parsed.kind != PreambleKind::Analog) {
        repeats = false;
        text = preambleText(slot.clock, 1, slot.ticks, 1, 1, "ANALOG_A/D");
    }
    // When collapsing, only the first sample of each group goes out.
    const std::size_t step = repeats ? group : 1;
    std::string words;
    for (std::size_t i = 0; i < samples.size(); i += step) {
        bool exact = true;
        putWord(words, analogWord(samples[i], exact));
        out_.inexactSamples += exact ? 0 : 1;
    }
    add(static_cast<std::uint8_t>(0xB0 + channel - 1), text, withLeadingCopy(words, 2));
}

void SegmentBuilder::switchChannel(const std::vector<std::int16_t>& samples, int channel,
                                   Slot slot) {
    // One byte per sample. Slots 21 to 24 map to commands 0xC8 to 0xCB.
    std::string bytes;
    for (std::int16_t sample : samples) {
        bool exact = true;
        bytes.push_back(static_cast<char>(switchByte(sample, channel, exact)));
        out_.inexactSamples += exact ? 0 : 1;
    }
    add(static_cast<std::uint8_t>(0xC8 + channel - 21),
        preambleText(slot.clock, 1, slot.ticks, 1, 1, "SWITCH Data"), withLeadingCopy(bytes, 1));
}

// Each stamp becomes a 32-bit count at the rate parsed from a fixed preamble, sent least
// significant byte first. No leading copy is added, unlike the other kinds.
void SegmentBuilder::timerChannel(const std::vector<float>& stamps, int channel) {
    const std::string text = preambleText(kDefaultClock, 1, 1, 1, 1, "Timer Data");
    TimerCounts counts(parsePreamble(text, true, channel).countRate);
    std::string bytes;
    for (float stamp : stamps) {
        bool exact = true;
        const std::uint32_t count = counts.next(stamp, exact);
        out_.inexactSamples += exact ? 0 : 1;
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>((count >> shift) & 0xFF));
    }
    add(static_cast<std::uint8_t>(0xD0 + channel - 1), text, bytes);
}

bool SegmentBuilder::secondGeneration(int maxAnalogChannels, std::string& error) {
    const DatHeaderV2& h = source_.header.v2;
    const RawChannelData& d = source_.data;
    Segment& segment = out_.segment;
    // Array index k is channel k + 1 and mask bit k. Empty arrays are skipped, so an unused slot
    // beyond the logger's count is no error.
    for (std::size_t k = 0; k < d.rpm.size(); ++k) {
        if (d.rpm[k].empty()) continue;
        if (k >= kRpmChannels) {
            error = "RPM channel " + std::to_string(k + 1) + " is recorded; the logger has " +
                    std::to_string(kRpmChannels);
            return false;
        }
        rpmChannel(d.rpm[k], static_cast<int>(k) + 1, slotOf(h.rpm, k));
        segment.rpmMask |= static_cast<std::uint8_t>(1u << k);
    }
    for (std::size_t k = 0; k < d.analog.size(); ++k) {
        if (d.analog[k].empty()) continue;
        const int slot = static_cast<int>(k) + 1;
        // Slots 1 to 20 within maxAnalogChannels go out as analog, and slots 21 to 24 as switches.
        // Anything else is refused, including a slot of 20 or below that lies above
        // maxAnalogChannels: with 8 allowed, a recorded slot 10 fails.
        if (k < kAnalogChannels && slot <= maxAnalogChannels) {
            analogChannel(d.analog[k], slot, slotOf(h.analog, k));
            segment.analogMask |= 1u << k;
        } else if (k >= kAnalogChannels && k < kAnalogChannels + kSwitchChannels) {
            switchChannel(d.analog[k], slot, slotOf(h.analog, k));
            segment.switchMask |= static_cast<std::uint8_t>(1u << (k - kAnalogChannels));
        } else {
            error = "analog channel " + std::to_string(slot) + " is recorded; the logger has " +
                    std::to_string(maxAnalogChannels);
            return false;
        }
    }
    for (std::size_t k = 0; k < d.timers.size(); ++k) {
        if (d.timers[k].empty()) continue;
        if (k >= kTimerChannels) {
            error = "timer channel " + std::to_string(k + 1) + " is recorded; the logger has " +
                    std::to_string(kTimerChannels);
            return false;
        }
        timerChannel(d.timers[k], static_cast<int>(k) + 1);
        segment.timerMask |= static_cast<std::uint8_t>(1u << k);
    }
    return true;
}

// The download skips the samples of the first data packet up to the sampling rate (its first
// second and one more), so that many go out ahead of the recording.
bool SegmentBuilder::firstGeneration(std::string& error) {
    const DatHeaderV1& h = source_.header.v1;
    static const char* const words[] = {"CYL Engine Data", "AXLE_RPM Data", "WHEEL_RPM Data",
                                        "ANALOG_A/D Data"};
    const std::vector<std::vector<std::int16_t>>& blocks = source_.data.blocks;
    // A lap channel in the last block, where the download writes it, came from a lap timer.
    const bool lapTimer = h.FreqHz3 == kLapChannelRate && blocks.size() == kLapBlock + 1 &&
                          !blocks[kLapBlock].empty() && !blocks[0].empty();
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::vector<std::int16_t>& samples = blocks[b];
        if (samples.empty() || (lapTimer && b == kLapBlock)) continue;
        const int channel = static_cast<int>(b) + 1;
        if (channel > kFirstGenerationChannels) {
            error = "channel " + std::to_string(channel) + " is recorded; the logger sends " +
                    std::to_string(kFirstGenerationChannels);
            return false;
        }
        // Channel 1 uses Clock1, channel 3 uses Clock3, and channels 2 and 4 use Clock2. Rates
        // fall back to FreqHz1 when not positive and are clamped to four digits, so 50 becomes
        // "RATE 0050".
        const std::int32_t clock = channel == 1 ? h.Clock1 : channel == 3 ? h.Clock3 : h.Clock2;
        const int ownRate = channel == 3 ? h.FreqHz3 : channel == 1 ? 0 : h.FreqHz2;
        const int rate = std::clamp(ownRate > 0 ? ownRate : static_cast<int>(h.FreqHz1), 1, 9999);
        char rateText[8];
        std::snprintf(rateText, sizeof rateText, "%04d", rate);
        const std::string text = std::to_string(clock) + ", RATE " + rateText + ", " +
                                 words[static_cast<std::size_t>(channel - 1)];
        const ChannelPreamble parsed = parsePreamble(text, false, channel);
        // Every first-generation channel, analog included, is encoded through rpmWord with the
        // numerator of its own parsed preamble.
        const std::int64_t k = conversionNumerator(parsed, false, pulsesOf(channel));
        std::string data;
        for (std::int16_t sample : samples) {
            bool exact = true;
            putWord(data, rpmWord(sample, k, false, exact));
            out_.inexactSamples += exact ? 0 : 1;
        }
        // samplesPerSecond + 1 copies of the first sample, at most 256 (half of kDataPacketBytes).
        // A rate of 50 puts 51 copies ahead.
        const std::size_t leading = std::min<std::size_t>(
            static_cast<std::size_t>(parsed.samplesPerSecond) + 1, kDataPacketBytes / 2);
        std::string lead;
        for (std::size_t i = 0; i < leading; ++i)
            lead += data.substr(0, 2);
        add(static_cast<std::uint8_t>(0xA0 + b), text, lead + data);
        // Bit b stands for channel b + 1, and its command is 0xA0 + b.
        out_.channelMask |= static_cast<std::uint8_t>(1u << b);
    }
    // Asked for after the other channels, since it is built against the engine's samples.
    if (lapTimer) {
        // Clock2 when it is positive, else Clock1.
        const double clock = h.Clock2 > 0 ? h.Clock2 : h.Clock1;
        LapTimerData lap = lapTimerData(blocks[kLapBlock], h.FreqHz1, clock);
        out_.inexactSamples += lap.inexactSamples;
        add(kLapTimerCommand, std::to_string(static_cast<long long>(clock)) + ", LAP32 Data",
            std::move(lap.bytes));
        out_.lapTimer = true;
    }
    return true;
}

} // namespace

std::optional<SegmentImage> segmentImage(const RecordingSource& source, int maxAnalogChannels,
                                         std::string& error) {
    SegmentImage out;
    SegmentBuilder builder(source, out);
    const bool ok = source.header.secondGeneration
                        ? builder.secondGeneration(maxAnalogChannels, error)
                        : builder.firstGeneration(error);
    if (!ok) return std::nullopt;
    // Timer channels are exempt: commands from 0xD0 in the second generation, the lap command in
    // the first. The length includes the leading copies, so an RPM channel of 30 samples plus one
    // copy (62 bytes) is refused.
    for (const WireChannel& c : out.segment.channels) {
        const bool timer =
            source.header.secondGeneration ? c.command >= 0xD0 : c.command == kLapTimerCommand;
        if (!timer && c.data.size() < kShortestChannelBytes) {
            error = "the channel of command " + std::to_string(c.command) + " holds " +
                    std::to_string(c.data.size()) + " bytes; the download refuses fewer than " +
                    std::to_string(kShortestChannelBytes);
            return std::nullopt;
        }
    }
    return out;
}

} // namespace kvl::emulator
