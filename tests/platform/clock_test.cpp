/*
 * Checks that the test clock advances by a fixed step on every read and wraps at midnight, and
 * that the system clock gives a time of day in range.
 */
#include "support/test_clock.hpp"

#include <gtest/gtest.h>

namespace kvl {
namespace {

TEST(TestClock, MovesOnEveryReadAndWrapsAtMidnight) {
    testing::TestClock clock(86399.5, 0.25);
    // The step is added before the value is returned: 86399.5 + 0.25 reads as 86399.75, and the
    // next read reaches 86400 and wraps to 0.
    double first = clock.secondsSinceMidnight();
    EXPECT_DOUBLE_EQ(86399.75, first);
    EXPECT_DOUBLE_EQ(0.0, clock.secondsSinceMidnight());
    clock.pause(3661);
    // pause(3661) moves one hour, one minute and one second on from midnight, which reads back as
    // 01:01:01.
    DateTime t = clock.now();
    EXPECT_EQ(14, t.day);
    EXPECT_EQ(1, t.hour);
    EXPECT_EQ(1, t.minute);
    EXPECT_EQ(1, t.second);
}

TEST(SystemClock, ReadsTheTimeOfDay) {
    auto clock = makeSystemClock();
    double s = clock->secondsSinceMidnight();
    EXPECT_GE(s, 0.0);
    EXPECT_LT(s, 86400.0);
    DateTime t = clock->now();
    EXPECT_GE(t.year, 2024);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12);
}

} // namespace
} // namespace kvl
