#include "calc/rpm_bins.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl {
namespace {

TEST(RpmBins, LayoutFromTheRowCapacity) {
    struct Case {
        int maxRows, width, count;
    } cases[] = {{6666, 50, 1000}, {200, 250, 100}, {500, 100, 250}, {10, 50, 0}, {-4, 50, 0}};
    for (const Case& c : cases) {
        RpmBinLayout l = rpmBinLayout(c.maxRows);
        EXPECT_EQ(c.width, l.width) << c.maxRows;
        EXPECT_EQ(c.count, l.count) << c.maxRows;
    }
}

TEST(RpmBins, SamplesGoToTheNearestBin) {
    RpmBins bins(rpmBinLayout(6666));
    bins.add(2975, 1);   // bin 60 holds 2975 …
    bins.add(3024.9, 3); // … to just under 3025
    bins.add(3025, 100); // bin 61
    bins.add(-500, 7);   // bin 0
    bins.add(99999, 7);  // past the last bin: left out
    bins.add(NAN, 7);
    EXPECT_EQ(2, bins.counts()[60]);
    EXPECT_EQ(4, bins.sums()[60]);
    EXPECT_EQ(1, bins.counts()[61]);
    EXPECT_EQ(1, bins.counts()[0]);
    std::vector<double> means = binMeans(bins, 2);
    EXPECT_EQ(4, means[60]);
    EXPECT_EQ(0, means[0]); // bins below 5 are not used
}

// Bins 5 … 29 from a list of values starting at bin 10 (others empty).
std::vector<double> meansFrom(const std::vector<double>& values) {
    std::vector<double> v(30, 0);
    for (std::size_t k = 0; k < values.size(); ++k)
        v[10 + k] = values[k];
    return v;
}

TEST(RpmBins, ADropOutBelowTheThresholdIsBridgedAndAShallowDipKept) {
    // T = 100 for bins averaging 200.
    std::vector<double> v =
        meansFrom({150, 150, 90, 80, 150, 170, 200, 200, 120, 240, 250, 230, 250, 290, 300, 300});
    const double t = 100;
    bridgeDropOuts(v, curveStartBin(v, false), t, false);
    EXPECT_NEAR(150, v[12], 1e-9); // the drop-out 90, 80 → straight line from 150 to 150
    EXPECT_NEAR(150, v[13], 1e-9);
    EXPECT_EQ(120, v[18]); // 120 after 200 is above T: kept
    std::vector<double> w = meansFrom({150, 90, 250});
    bridgeDropOuts(w, 10, t, false);
    EXPECT_NEAR(200, w[11], 1e-9);
    // A drop-out reaching the last bin is left unchanged.
    std::vector<double> tail = meansFrom({150, 150, 150});
    tail.resize(13);
    tail[12] = 40;
    bridgeDropOuts(tail, 10, t, false);
    EXPECT_EQ(40, tail[12]);
}

TEST(RpmBins, TheThresholdAndStartBin) {
    std::vector<double> v = meansFrom({100, 300});
    EXPECT_EQ(100, dropOutThreshold(v, false));
    EXPECT_EQ(0.001, dropOutThreshold(v, true));
    EXPECT_EQ(0, dropOutThreshold(std::vector<double>(30, 0), false));
    std::vector<double> s(30, 0);
    s[7] = 1, s[12] = 1, s[13] = 1, s[14] = 1;
    EXPECT_EQ(12, curveStartBin(s, false));
    EXPECT_EQ(
        7, curveStartBin(std::vector<double>{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0}, true));
    EXPECT_EQ(-1, curveStartBin({}, false));
}

TEST(RpmBins, TheCurveIsCutToItsBinsAndBridged) {
    RpmBins bins(rpmBinLayout(6666)); // 50 RPM bins
    // Power rising from 3000 to 6000 RPM, a wheel drop-out empties 4000–4100.
    for (int rpm = 3000; rpm <= 6000; rpm += 10) {
        if (rpm >= 3980 && rpm <= 4120) continue;
        bins.add(rpm, rpm / 10.0);
    }
    bins.add(2000, -5); // a lone negative bin before the curve
    RpmCurve c = rpmCurve(bins, {});
    EXPECT_EQ(3000, c.xStart);
    EXPECT_EQ(50, c.xStep);
    ASSERT_EQ(61u, c.values.size());
    EXPECT_NEAR(400, c.values[20], 1.0); // the 4000 RPM bin, interpolated
    EXPECT_NEAR(410, c.values[22], 1.0);
    EXPECT_NEAR(600, c.values.back(), 1.0);

    RpmCurve none = rpmCurve(RpmBins(rpmBinLayout(6666)), {});
    EXPECT_TRUE(none.values.empty());
    RpmCurve noLayout = rpmCurve(RpmBins(rpmBinLayout(0)), {});
    EXPECT_TRUE(noLayout.values.empty());
}

TEST(RpmBins, ASlowingWheelsAccelerationRunsMirrored) {
    RpmBins bins(rpmBinLayout(6666));
    for (int rpm = 3000; rpm <= 5000; rpm += 10) {
        if (rpm >= 3980 && rpm <= 4120) continue; // drop-out reads 0 g
        bins.add(rpm, -0.5);
    }
    for (int rpm = 3980; rpm <= 4120; rpm += 10)
        bins.add(rpm, 0);
    RpmCurveOptions o;
    o.acceleration = true;
    RpmCurve c = rpmCurve(bins, o);
    EXPECT_EQ(3150, c.xStart); // three bins above the first run of three
    ASSERT_FALSE(c.values.empty());
    EXPECT_EQ(5000, c.xStart + c.xStep * (c.values.size() - 1));
    for (double v : c.values)
        EXPECT_NEAR(-0.5, v, 1e-9);
}

} // namespace
} // namespace kvl
