// Bringing traces onto an x axis, and the launch ramp of the drive trace.

#include "calc/launch_smoothing.hpp"
#include "calc/resampling.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl {
namespace {

TEST(Resampling, SmoothingLeavesMissingSamplesOutOfEveryMean) {
    Series s{{10, 20, -99, 40, 50}, 0.01, 0};
    Series out = smoothed(s, 0.02); // one sample each side
    EXPECT_EQ((std::vector<double>{15, 15, -99, 45, 45}), out.values);
    EXPECT_EQ(s.values, smoothed(s, 0).values); // no filtering
}

TEST(Resampling, TheTimeGridFitsTheCapacityInWholeSamplePeriods) {
    TimeGrid fine = timeGrid(-2, 10, 0.005, 30000);
    EXPECT_EQ(2401, fine.rows);
    EXPECT_DOUBLE_EQ(0.005, fine.step);
    TimeGrid coarse = timeGrid(0, 3600, 0.005, 6666);
    EXPECT_LE(coarse.rows, 6666);
    const double periods = coarse.step / 0.005;
    EXPECT_DOUBLE_EQ(std::round(periods), periods);
    EXPECT_EQ(0, timeGrid(0, 10, 0, 100).rows); // no period, no rows
}

TEST(Resampling, GridRowsAverageFastTracesAndHoldSlowOnes) {
    const TimeGrid grid{0, 0.04, 3};
    Series fast{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0.01, 0};
    // Row 0 takes samples within half a step of 0 (0 and 0.01), row 1 those of 0.02 … 0.05.
    EXPECT_EQ((std::vector<double>{1.5, 4.5, 8.5}), onGrid(fast, grid, false));
    Series missing{{-99, -99, -99, -99, 5, 5, 5, 5, 5, 5, 5, 5}, 0.01, 0};
    EXPECT_EQ(-99, onGrid(missing, grid, false)[0]);
    Series slow{{100, 200}, 0.1, 0.02};
    EXPECT_EQ((std::vector<double>{0, 100, 100}), onGrid(slow, grid, false)); // 0 before it begins
    Series sw{{0, 0, 0, 0, 100, 100, 100, 100, 100, 100, 100, 100}, 0.01, 0};
    EXPECT_EQ((std::vector<double>{0, 100, 100}), onGrid(sw, grid, true)); // a state, not a mean
}

// Every sample of a graph: a grid on the trace's own samples, before, inside and past the trace.
TEST(Resampling, GridOnTheTracesOwnSamplesTakesThemAsTheyAre) {
    const Series trace{{10, -99, 30, 40}, 0.005, 1.0};
    struct Case {
        double start;
        int rows;
        std::vector<double> expected;
    } cases[] = {
        {1.0, 4, {10, -99, 30, 40}},
        {0.99, 4, {0, 0, 10, -99}},  // two rows before the first sample
        {1.01, 4, {30, 40, 40, 40}}, // the last sample holds past the end
        {1.0025, 3, {10, -99, 30}},  // between samples: the one last before
    };
    for (const Case& c : cases) {
        const TimeGrid grid{c.start, 0.005, c.rows};
        EXPECT_EQ(c.expected, onGrid(trace, grid, false)) << c.start;
    }
}

TEST(Resampling, ReportRowsAverageMaximumMinimumAndSwitches) {
    const std::vector<double> x = {0, 0.4, 0.6, 1.0, 1.4, 1.6};
    const std::vector<double> v = {1, 3, 10, -99, 20, 7};
    const ReportRows rows{0, 1, 3}; // [-0.5, 0.5), [0.5, 1.5), [1.5, 2.5)
    EXPECT_EQ((std::vector<double>{2, 15, 7}), aggregateRows(v, x, rows, 1, false));
    EXPECT_EQ((std::vector<double>{3, 20, 7}), aggregateRows(v, x, rows, 2, false));
    EXPECT_EQ((std::vector<double>{1, 10, 7}), aggregateRows(v, x, rows, 3, false));
    EXPECT_EQ((std::vector<double>{1, 20, 7}), aggregateRows(v, x, rows, 1, true)); // nearest
    const ReportRows empty{5, 1, 2};
    EXPECT_EQ((std::vector<double>{0, 0}), aggregateRows(v, x, empty, 1, false));
}

TEST(Resampling, ReportRangeComesFromTheDataWhenNotGiven) {
    const std::vector<double> rpm = {2130, -99, 6480, 4000};
    ReportRows r = reportRows(0, 0, 500, rpm, 1000);
    EXPECT_EQ(2000, r.first);
    EXPECT_EQ(10, r.rows); // 2000 … 6500
    EXPECT_EQ(0, reportRows(0, 1000, 0, rpm, 1000).rows);
    EXPECT_EQ(0, reportRows(1000, 500, 100, rpm, 1000).rows); // end below start
    EXPECT_EQ(5, reportRows(0, 1e9, 1, rpm, 5).rows);         // bounded by the capacity
}

TEST(LaunchSmoothing, TheSpinBecomesARampToTheHookUp) {
    // 0.01 s samples: 1.5 s skipped, then the tire spins up to 650 and hooks up at sample 160.
    std::vector<double> drive(200, 0), undriven(200, 0);
    for (std::size_t i = 150; i < 200; ++i)
        undriven[i] = 10.0 * (i - 149);
    for (std::size_t i = 151; i < 160; ++i)
        drive[i] = 600 + (i % 2) * 50.0;
    for (std::size_t i = 160; i < 200; ++i)
        drive[i] = 900 + 20.0 * (i - 160);
    const LaunchSpin spin = findLaunchSpin(drive, undriven, 0.01);
    ASSERT_TRUE(spin.found);
    EXPECT_EQ(150u, spin.start);
    EXPECT_GT(spin.end, 150u);
    std::vector<double> ramp = drive;
    smoothLaunch(ramp, spin);
    EXPECT_EQ(0, ramp[spin.start]);
    EXPECT_EQ(drive[spin.end], ramp[spin.end]);
    for (std::size_t i = spin.start + 1; i <= spin.end; ++i)
        EXPECT_GE(ramp[i], ramp[i - 1]);
    EXPECT_FALSE(findLaunchSpin(drive, std::vector<double>(200, 0), 0.01).found); // never rolls
}

} // namespace
} // namespace kvl
