#include "calc/histogram.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl {
namespace {

TEST(Histogram, BandWidthsByKind) {
    struct Case {
        int kind, index;
        double width;
    } cases[] = {{1, 0, 100}, {3, 2, 250}, {2, 5, 1000}, {1, 9, 1000}, {1, -1, 100},
                 {5, 1, 2},   {6, 5, 24},  {5, 0, 1},    {5, 7, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.width, histogramBandWidth(c.kind, c.index)) << c.kind << " " << c.index;
}

TEST(Histogram, SecondsPerBandAndCoverage) {
    // 11 samples at 0.1 s: sample 0 is not counted, 1500 is below the range.
    std::vector<double> rpm = {3000, 2050, 2100, 2240, 2250, 2260, 6990, 7000, 7100, 1500, 2000};
    HistogramSettings s{1, 2, 2000, 7000};
    Histogram h = computeHistogram(rpm, {}, 0.1, s, "Millbrook");
    ASSERT_EQ(21u, h.x.size()); // 250 RPM bands from 2000 to 7000
    EXPECT_EQ(2000, h.x[0]);
    EXPECT_EQ(7000, h.x[20]);
    // Band k holds values above its lower edge up to its upper edge.
    EXPECT_NEAR(0.5, h.value[0], 1e-12);  // 2050, 2100, 2240, 2250 and 2000 itself
    EXPECT_NEAR(0.1, h.value[1], 1e-12);  // 2260
    EXPECT_NEAR(0.2, h.value[19], 1e-12); // 6990, 7000
    EXPECT_NEAR(0.1, h.value[20], 1e-12); // 7100
    EXPECT_EQ(9, h.counted);
    EXPECT_EQ(90, h.coverage); // 0.9 s of 1.0 s
    EXPECT_EQ("Time at Engine RPMs, at Track Millbrook", h.title);
    EXPECT_EQ("Time, sec", h.heading);
    EXPECT_FALSE(h.chart.empty());
    EXPECT_EQ("SECONDS", h.chart.back());
    EXPECT_EQ(0u, h.chart[h.chart.size() - 2].find("       0"));
}

TEST(Histogram, PercentOfAcceleratingSamples) {
    std::vector<double> rpm = {3000, 3100, 3200, 3150, 3000, 3100, 3300};
    HistogramSettings s{4, 0, 3000, 3400};
    Histogram h = computeHistogram(rpm, rpm, 0.05, s, "");
    // Samples 1, 2 and 5 rise to the next sample (3 and 4 fall; 6 has no next sample).
    EXPECT_EQ(3, h.counted);
    double total = 0;
    for (double v : h.value)
        total += v;
    EXPECT_NEAR(100, total, 1e-9);
    EXPECT_EQ("Time at Engine RPMs%   (Accels only)", h.title);
    EXPECT_EQ("Time, %", h.heading);
    EXPECT_EQ("Percent time", h.chart.back());
}

TEST(Histogram, OutsideTheRangeAndBadSettingsGiveZeros) {
    std::vector<double> rpm(50, 1500);
    Histogram h = computeHistogram(rpm, {}, 0.01, HistogramSettings{1, 0, 2000, 3000}, "");
    ASSERT_EQ(11u, h.x.size());
    for (double v : h.value)
        EXPECT_EQ(0, v);
    EXPECT_EQ(0, h.coverage);
    EXPECT_TRUE(h.chart.empty());
    struct Case {
        double start, end, period;
    } bad[] = {{3000, 2000, 0.01}, {2000, 3000, 0}, {NAN, 3000, 0.01}, {0, 1e300, 0.01}};
    for (const Case& c : bad) {
        Histogram b =
            computeHistogram(rpm, {}, c.period, HistogramSettings{3, 0, c.start, c.end}, "");
        EXPECT_LE(b.x.size(), 10000u);
        for (double v : b.value)
            EXPECT_TRUE(std::isfinite(v));
    }
    EXPECT_TRUE(computeHistogram({}, {}, 0.01, HistogramSettings{1, 0, 2000, 3000}, "").counted ==
                0);
}

TEST(Histogram, ShockVelocityKindsAndTheChartBars) {
    std::vector<double> velocity = {0, -3, 1, 2, 3, 5, 5, 5, 5};
    Histogram h = computeHistogram(velocity, {}, 0.5, HistogramSettings{5, 1, -4, 6}, "");
    EXPECT_EQ("Time at Shock Velocities ", h.title);
    ASSERT_EQ(6u, h.x.size());           // −4 … 6 in steps of 2
    EXPECT_NEAR(2.0, h.value[4], 1e-12); // four samples of 5 in (4, 6]
    // The largest band fills all 70 positions; an empty band shows only the scale marks.
    const std::string bar = "\u2580";
    const std::string& full = h.chart[4];
    EXPECT_NE(std::string::npos, full.find(bar));
    EXPECT_EQ(std::string::npos, h.chart[5].find(bar));
    EXPECT_NE(std::string::npos, h.chart[5].find("\u2502"));
}

} // namespace
} // namespace kvl
