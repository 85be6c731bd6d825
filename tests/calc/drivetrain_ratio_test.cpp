#include "calc/drivetrain_ratio.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl {
namespace {

DrivetrainSpecs threeSpeed() {
    DrivetrainSpecs s;
    s.gearRatios = {2.5, 1.5, 1.0};
    s.driveConversion = 4.0; // a wheel pickup behind a 4.0 final drive
    return s;
}

TEST(DrivetrainRatio, ExpectedRatiosAndWindow) {
    DrivetrainSpecs s = threeSpeed();
    EXPECT_EQ(std::vector<double>({10, 6, 4}), expectedRatios(s));
    s.extraReduction = 2;
    EXPECT_EQ(std::vector<double>({20, 12, 8}), expectedRatios(s));
    s.extraReduction = -1; // not set
    s.automatic = true;
    std::vector<double> automatic = expectedRatios(s);
    EXPECT_NEAR(10.4, automatic[0], 1e-12);
    s.dynoBuild = true;
    EXPECT_EQ(std::vector<double>({4}), expectedRatios(s));
    EXPECT_EQ(20, gearWindow(0.01));
    EXPECT_EQ(1, gearWindow(0.5));
    EXPECT_EQ(1, gearWindow(0));
}

// Engine at `ratio` × drive for every sample, drive at 1000 RPM.
std::vector<double> engineAt(std::vector<double> ratios) {
    std::vector<double> e;
    for (double r : ratios)
        e.push_back(1000 * r);
    return e;
}

TEST(DrivetrainRatio, ASmallDifferenceKeepsTheGearALargeOneFindsTheNext) {
    const double period = 0.1; // window of 2 samples
    // 3 % above first gear's ratio, then steady in second.
    std::vector<double> ratios(6, 10.3);
    ratios.insert(ratios.end(), 10, 6.0);
    const std::vector<double> drive(ratios.size(), 1000);
    DrivetrainColumns c = drivetrainRatios(engineAt(ratios), drive, period, threeSpeed());
    EXPECT_EQ(1, c.gear[5]);
    // Slip against first gear on the mean of three readings (× 0.333).
    EXPECT_NEAR(100 * (1 - 10 / (3 * 10.3 * 0.333)), c.slipPercent[5], 1e-9);
    EXPECT_NEAR(3 * 10.3 * 0.333, c.overallRatio[5], 1e-9);
    EXPECT_EQ(2, c.gear.back());
    EXPECT_NEAR(100 * (1 - 6 / (6 * 0.999)), c.slipPercent.back(), 1e-9);
    // A reading 10 % off that does not last is no shift.
    std::vector<double> blip(10, 10.0);
    blip[4] = blip[5] = blip[6] = 11.0;
    const std::vector<double> drive10(blip.size(), 1000);
    for (double g : drivetrainRatios(engineAt(blip), drive10, period, threeSpeed()).gear)
        EXPECT_EQ(1, g);
}

TEST(DrivetrainRatio, ColumnsAreLimitedAndMissingSamplesStayMissing) {
    const std::vector<double> engine = {4000, 4000, 4000, 4000, 4000, -99, 4000};
    const std::vector<double> drive = {50, 50, 50, 0, 0, 1000, -99};
    DrivetrainColumns c = drivetrainRatios(engine, drive, 0.01, threeSpeed(), 10, 1, 1);
    EXPECT_EQ(400, c.overallRatio[2]); // 40 at most, then the factor
    EXPECT_EQ(-99, c.overallRatio[5]);
    EXPECT_EQ(-99, c.slipPercent[6]);
    EXPECT_EQ(-99, c.gear[6]);
    // Standing still: ratio 0, slip not a division by zero.
    const std::vector<double> zeros(5, 0.0), idle(5, 800.0);
    DrivetrainColumns still = drivetrainRatios(idle, zeros, 0.01, threeSpeed());
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(0, still.overallRatio[i]);
        EXPECT_TRUE(std::isfinite(still.slipPercent[i]));
    }
    // Far below the expected ratio: slip at least -50.
    const std::vector<double> low(5, 2000.0), fast(5, 1000.0);
    EXPECT_EQ(-50, drivetrainRatios(low, fast, 0.01, threeSpeed()).slipPercent[4]);
    // Half-rate ignition doubles the measured ratio.
    DrivetrainSpecs half = threeSpeed();
    half.halfRateIgnition = true;
    EXPECT_NEAR(4 * 0.999, drivetrainRatios(low, fast, 0.01, half).overallRatio[4], 1e-9);
    // No gears entered: ratio still measured, gear 0.
    DrivetrainSpecs none;
    DrivetrainColumns n = drivetrainRatios(low, fast, 0.01, none);
    EXPECT_EQ(0, n.gear[4]);
    EXPECT_EQ(0, n.slipPercent[4]);
    EXPECT_TRUE(drivetrainRatios({}, {}, 0.01, none).gear.empty());
}

} // namespace
} // namespace kvl
