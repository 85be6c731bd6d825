// What a channel's preamble says and how its bytes become stored samples, for both logger
// generations.

#include "logger/channel_preamble.hpp"
#include "logger/sample_conversion.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kvl {
namespace {

// A preamble text with its generation and channel number, and the kind, slot and thermocouple flag
// that parsing is expected to give.
struct PreambleCase {
    const char* text;
    bool secondGeneration;
    int channel;
    PreambleKind kind;
    int slot;
    bool thermocouple;
};

// The same word can give different kinds depending on the channel number. First-generation kinds
// get a slot, second-generation kinds get kNoSlot, and "EGT" in an analog kind marks a
// thermocouple.
TEST(Preamble, TheKindWordDecidesTheChannelKind) {
    const PreambleCase cases[] = {
        {"4000, 2, 1, 1, 1, CYL 8", true, 1, PreambleKind::EngineRpm, kNoSlot, false},
        // "CYL" names the engine only on channel 1; "RPM" a pulse channel only above it.
        {"4000, 2, 1, 1, 1, CYL 8 RPM", true, 2, PreambleKind::Rpm, kNoSlot, false},
        {"4000, 2, 1, 1, 1, RPM", true, 1, PreambleKind::None, kNoSlot, false},
        {"1000, 1, 5, 1, 8, ANALOG_A/D EGT CYL #3", true, 7, PreambleKind::Analog, kNoSlot, true},
        {"1000, 1, 5, 1, 1, ANALOG_A/D", true, 6, PreambleKind::Analog, kNoSlot, false},
        {"1000, 1, 5, 1, 1, SWITCH", true, 21, PreambleKind::Switch, kNoSlot, false},
        {"1000, 1, 5, 1, 1, Lap Timer", true, 1, PreambleKind::Timer, kNoSlot, false},
        {"1000, 1, 5, 1, 1, NOTHING", true, 3, PreambleKind::None, kNoSlot, false},
        {"2000000, 100.0, LAP32", false, 8, PreambleKind::LapTimer, kNoSlot, false},
        {"2000000, 100.0, AXLE_RPM", false, 2, PreambleKind::Rpm, kAxleSlot, false},
        {"2000000, 100.0, WHEEL_RPM", false, 3, PreambleKind::Rpm, kWheelSlot, false},
        {"2000000, 100.0, CYL", false, 1, PreambleKind::EngineRpm, kEngineSlot, false},
        {"2000000, 100.0, ANALOG_FREQ", false, 4, PreambleKind::Analog, kAnalogSlot, false},
        {"2000000, 100.0, ANALOG_A/D", false, 4, PreambleKind::Analog, kAnalogSlot, false},
        {"2000000, 100.0, ???", false, 4, PreambleKind::None, kNoSlot, false},
    };
    for (const PreambleCase& c : cases) {
        const ChannelPreamble p = parsePreamble(c.text, c.secondGeneration, c.channel);
        EXPECT_EQ(c.kind, p.kind) << c.text;
        EXPECT_EQ(c.slot, p.slot) << c.text;
        EXPECT_EQ(c.thermocouple, p.thermocouple) << c.text;
    }
}

TEST(Preamble, SecondGenerationRatesAndCorruption) {
    // The clock is the first field, and the text after it is kept as the sample.
    const ChannelPreamble p = parsePreamble("4000, 2, 3, 1, 5, RPM", true, 2);
    EXPECT_EQ(4000, p.clock);
    EXPECT_EQ(30, p.tickRate);    // 2 * 3 * 5
    EXPECT_EQ(2000, p.countRate); // 4000 / 2 / 1
    EXPECT_FALSE(p.corrupted);
    EXPECT_EQ("2, 3, 1, 5, RPM", p.sample);

    // Each of these texts is expected to be marked corrupted with a countRate of 0: a zero in the
    // second field, too few fields, a clock alone, or an empty text.
    for (const char* text : {"4000, 0, 3, 1, 5, RPM", "4000, 2, 3, 1", "4000", ""}) {
        const ChannelPreamble bad = parsePreamble(text, true, 2);
        EXPECT_TRUE(bad.corrupted) << text;
        EXPECT_EQ(0, bad.countRate) << text;
    }
}

TEST(Preamble, FirstGenerationRateStandsBeforeTheNextComma) {
    // The rate is read from the characters after "SPS " up to the next comma.
    EXPECT_EQ(200, parsePreamble("2000000, SPS 200, CYL", false, 1).samplesPerSecond);
    EXPECT_EQ(2000000, parsePreamble("2000000, SPS 200, CYL", false, 1).clock);
    // Fewer than four characters before the comma: read from the start.
    EXPECT_EQ(50, parsePreamble("1000,50, CYL", false, 1).samplesPerSecond);
}

TEST(ConversionNumerator, FromTheCountingRateOrTheClockAndThePulses) {
    const ChannelPreamble rpm = parsePreamble("4000, 2, 1, 1, 1, RPM", true, 2);
    // 2000 counts a second × 60 / 2 pulses per revolution gives 60000.
    EXPECT_EQ(60000, conversionNumerator(rpm, true, 2));
    EXPECT_EQ(2000, conversionNumerator(rpm, true, 0)); // no pulse count: the rate itself
    // A switch channel has no numerator, so the result is 0.
    EXPECT_EQ(0, conversionNumerator(parsePreamble("4000, 2, 1, 1, 1, SWITCH", true, 21), true, 2));

    const ChannelPreamble axle = parsePreamble("2000000, 100.0, AXLE_RPM", false, 2);
    // The first generation uses the clock: 2000000 × 60 / 2 gives 60000000.
    EXPECT_EQ(60000000, conversionNumerator(axle, false, 2));
    EXPECT_EQ(2000000, conversionNumerator(axle, false, 0)); // never infinite
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(2, roundHalfEven(2.5));
    EXPECT_EQ(4, roundHalfEven(3.5));
    // Negative halves also go to the even neighbour, so -2.5 gives -2 rather than -3.
    EXPECT_EQ(-2, roundHalfEven(-2.5));
    EXPECT_EQ(3, roundHalfEven(2.6));
    EXPECT_EQ(2, roundHalfEven(2.4));
}

// The two bytes of a count, high byte first, whether the channel counts pulses, its generation and
// numerator, and the sample expected to be stored.
struct WordCase {
    std::uint8_t high, low;
    bool rpm, secondGeneration;
    std::int64_t numerator;
    std::int16_t stored;
};

// The count is read unsigned as high × 256 + low. For example, 0x8000 is 32768 counts, and
// 65536000 / 32768 gives 2000. Likewise 60000 / 12 gives 5000, and the first-generation analog
// value 100 / 3 gives 33.
TEST(StoredWord, CountsBecomeSamples) {
    const WordCase cases[] = {
        {0, 12, true, true, 60000, 5000},         // RPM: numerator / count
        {0xFF, 0xFF, true, true, 60000, 0},       // no count
        {0xFF, 0xFE, false, false, 60000, 0},     // no count
        {0, 0, true, true, 60000, 0},             // second generation: 0 is 0
        {0, 0, true, false, 60000, -99},          // first generation: 0 is missing
        {0, 0, false, false, 60000, -99},         // every first-generation slot
        {0x80, 0x00, true, true, 65536000, 2000}, // 32768 counts: unsigned
        {0x01, 0x00, false, true, 0, 256},        // analog: the value itself
        {0xFF, 0xFD, false, true, 0, 32767},      // 65533 is beyond a sample: held at the end
        {0, 1, true, true, 60000, 32767},         // 60000 RPM cannot be stored: held
        {0, 3, false, false, 100, 33},            // first-generation analog divides too
    };
    for (const WordCase& c : cases)
        EXPECT_EQ(c.stored, storedWord(c.high, c.low, c.rpm, c.secondGeneration, c.numerator))
            << int(c.high) << "," << int(c.low);
}

TEST(StoredSwitch, EachChannelTestsItsOwnBit) {
    // Channel 21 tests 0x01, channel 22 tests 0x02 (set in 0x0A) and channel 24 tests 0x08.
    // Channel 25 gives 0 even when every bit is set.
    EXPECT_EQ(1, storedSwitch(0x01, 21));
    EXPECT_EQ(0, storedSwitch(0x01, 22));
    EXPECT_EQ(1, storedSwitch(0x0A, 22));
    EXPECT_EQ(1, storedSwitch(0x08, 24));
    EXPECT_EQ(0, storedSwitch(0xFF, 25));
}

TEST(TimerSamples, CountsAddUpToSecondsSinceTheStart) {
    // The rate is in counts per second, and each next() adds its counts: 1000 gives 1.0 s, and
    // another 1000 gives 2.0 s. A rate of 0 gives 0 rather than a division by zero.
    TimerSamples timer(1000);
    EXPECT_FLOAT_EQ(1.0f, timer.next(1000));
    EXPECT_FLOAT_EQ(2.0f, timer.next(1000));
    EXPECT_FLOAT_EQ(0.0f, TimerSamples(0).next(1000));
}

} // namespace
} // namespace kvl
