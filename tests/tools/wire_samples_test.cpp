// The wire values an image sends for stored samples go back to them through the download's
// conversion.

#include "wire_samples.hpp"

#include "logger/channel_preamble.hpp"
#include "logger/sample_conversion.hpp"

#include <gtest/gtest.h>

namespace kvl::emulator {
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
