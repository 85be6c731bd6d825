// The wire values an image sends for stored samples, and the download's conversion of them.

#include "recording_image.hpp"
#include "wire_decoder.hpp"
#include "wire_samples.hpp"

#include "logger/channel_preamble.hpp"
#include "logger/sample_conversion.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kvl::emulator {
namespace {

template <typename T> void put(std::vector<std::vector<T>>& groups, std::size_t at, T value) {
    if (groups.size() <= at) groups.resize(at + 1);
    groups[at].push_back(value);
}

} // namespace

RawChannelData decode(const Segment& segment, bool secondGeneration, const PulseSetup& pulses,
                      int rateChoice) {
    RawChannelData d;
    for (const WireChannel& c : segment.channels) {
        const int n = c.command & 0x0F;
        const bool timer = secondGeneration && c.command >= 0xD0;
        const bool isSwitch = secondGeneration && c.command >= 0xC8 && c.command < 0xD0;
        const bool analog = secondGeneration && c.command >= 0xB0 && c.command < 0xC8;
        const int channel = isSwitch ? 21 + c.command - 0xC8
                            : analog ? c.command - 0xB0 + 1
                            : timer  ? c.command - 0xD0 + 1
                                     : n + 1;
        const ChannelPreamble p = parsePreamble(c.preamble, secondGeneration, channel);
        const bool rpm = isRpmKind(p.kind) || !secondGeneration;
        const int pulseChannel = secondGeneration ? channel : p.slot;
        const double ppr =
            pulseChannel == 1
                ? pulses.enginePPR
                : pulses.channelPPR[static_cast<std::size_t>(std::max(0, pulseChannel - 2))];
        const std::int64_t k = rpm ? conversionNumerator(p, secondGeneration, ppr) : 0;
        const auto& data = c.data;
        if (timer) {
            TimerSamples samples(p.countRate);
            for (std::size_t i = 0; i + 3 < data.size(); i += 4) {
                std::uint32_t count = 0;
                for (int b = 3; b >= 0; --b)
                    count = count << 8 | static_cast<std::uint8_t>(data[i + b]);
                put(d.timers, static_cast<std::size_t>(channel - 1), samples.next(count));
            }
            continue;
        }
        const std::size_t width = isSwitch ? 1 : 2;
        const std::size_t firstPacket = std::min<std::size_t>(kDataPacketBytes, data.size());
        const double skipUpTo = secondGeneration ? 0 : p.samplesPerSecond;
        int copies = 1;
        if (analog && p.thermocouple && p.a4 == 8 && rateChoice >= 0 && rateChoice <= 2)
            copies = 8 >> rateChoice;
        for (std::size_t i = 0; i + width <= data.size(); i += width) {
            if (i < firstPacket && static_cast<double>(i / 2) <= skipUpTo &&
                (!secondGeneration || i == 0))
                continue;
            const auto high = static_cast<std::uint8_t>(data[i]);
            const std::int16_t v = isSwitch
                                       ? storedSwitch(high, channel)
                                       : storedWord(high, static_cast<std::uint8_t>(data[i + 1]),
                                                    rpm, secondGeneration, k);
            for (int r = 0; r < copies; ++r) {
                if (!secondGeneration)
                    put(d.blocks, static_cast<std::size_t>(n), v);
                else if (analog || isSwitch)
                    put(d.analog, static_cast<std::size_t>(channel - 1), v);
                else
                    put(d.rpm, static_cast<std::size_t>(channel - 1), v);
            }
        }
    }
    for (std::size_t b = 1; b < d.blocks.size(); ++b)
        if (!d.blocks[b].empty()) d.blocks[b].resize(d.blocks[0].size(), d.blocks[b].back());
    return d;
}

namespace {

TEST(WireSamples, EachKindGoesBackToItsSample) {
    bool exact = false;
    // RPM: no count reads 0; a first-generation missing sample is a zero count.
    EXPECT_EQ(0xFFFF, rpmWord(0, 60000, true, exact));
    EXPECT_TRUE(exact);
    EXPECT_EQ(0, rpmWord(-99, 60000, false, exact));
    EXPECT_TRUE(exact);
    EXPECT_EQ(12, rpmWord(5000, 60000, true, exact));
    EXPECT_TRUE(exact);
    // Counts above 32767 go as the high unsigned values.
    const std::uint16_t slow = rpmWord(1, 50000, true, exact);
    EXPECT_TRUE(exact);
    EXPECT_EQ(1, storedWord(slow >> 8, slow & 0xFF, true, true, 50000));
    // Too slow for the count, or between two counts: the nearest, marked.
    rpmWord(1, 1000000, true, exact);
    EXPECT_FALSE(exact);
    // Counts 375 and 376 give 10000 and 9973.
    const std::uint16_t between = rpmWord(9999, 3750000, true, exact);
    EXPECT_FALSE(exact);
    EXPECT_EQ(10000, storedWord(between >> 8, between & 0xFF, true, true, 3750000));
    // Negative values cannot be sent as analog counts or RPM.
    analogWord(-5, exact);
    EXPECT_FALSE(exact);
    rpmWord(-5, 60000, true, exact);
    EXPECT_FALSE(exact);
    // Switches: each channel its own bit.
    EXPECT_EQ(8, switchByte(1, 24, exact));
    EXPECT_TRUE(exact);
    switchByte(2, 21, exact);
    EXPECT_FALSE(exact);
}

TEST(WireSamples, TimerCountsSumToTheFloatStamps) {
    TimerCounts counts(2000000);
    TimerSamples back(2000000);
    for (float stamp : {0.0f, 12.3456789f, 12.3456789f, 95.000123f, 1234.5678f}) {
        bool exact = false;
        EXPECT_EQ(stamp, back.next(counts.next(stamp, exact))) << stamp;
        EXPECT_TRUE(exact) << stamp;
    }
    // Time does not run backwards on a counter.
    bool exact = true;
    counts.next(10.0f, exact);
    EXPECT_FALSE(exact);
}

} // namespace
} // namespace kvl::emulator
