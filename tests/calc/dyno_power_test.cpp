/*
 * Unit tests for the dyno power calculations. The calculations covered are wheel section weight
 * and inertia with their text forms, the RPM limit, inertia factors including engine inertia, and
 * the coast-down quadratic. Also covered are the windowed rate of change with its pre-smoothing,
 * and torque and power from an inertia dyno, an absorber, combined dynos and an acceleration run.
 * Degenerate input (empty vectors, NaN, zero or negative periods, kNoPulse samples) is checked to
 * give finite or zero results. Messages are matched through noticesContain, or by comparing
 * against an empty Notices.
 */
#include "calc/dyno_power.hpp"

#include "support/notice_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kvl {
namespace {

// Returns false at the first NaN or infinity; an empty vector counts as finite.
bool allFinite(const std::vector<double>& v) {
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

// Section fields, as the later rows show, are inner diameter, outer diameter, width, material and
// typed weight. Steel works out to about 178 / (0.7854 × 400 × 2) ≈ 0.283 lb/in³. Inertia is ½ ×
// 178 × (10/12)² ≈ 61.8 lb·ft². Rows 1 and 2 stay default and add nothing, so the total is 2 ×
// 61.8 + 61.8 and row 0's share is 123.6 / 185.4 ≈ 66.7 %.
TEST(WheelInertia, ASolidSteelDiscAndTheMainWheelCount) {
    // 20 inches across, 2 inches wide: 178.0 lb and 61.8 lb·ft².
    std::vector<WheelSection> rows(4);
    rows[0] = {0, 20, 2, wheel_material::Steel, 0};
    rows[3] = {0, 20, 2, wheel_material::Steel, 0};
    WheelInertia w = wheelInertia(rows, 2);
    EXPECT_NEAR(178.0, w.weight[0], 0.05);
    EXPECT_NEAR(2 * 61.8, w.inertia[0], 0.1); // a main-wheel row counts every main wheel
    EXPECT_NEAR(61.8, w.inertia[3], 0.05);    // an extra section does not
    EXPECT_NEAR(3 * 61.8, w.total, 0.15);
    EXPECT_NEAR(100.0 * 2 / 3, w.share[0], 0.01);
    EXPECT_EQ(20, w.largestDiameter);
    EXPECT_EQ("178.00", weightText(w.weight[0]));
    // Below 1 the text has three decimals and no leading zero; from 1 up it has two decimals.
    EXPECT_EQ(".500", inertiaText(0.5));
    EXPECT_EQ("61.80", inertiaText(61.8));

    WheelSection ring{10, 20, 2, wheel_material::Aluminium, 0};
    // An aluminium ring with a 10-inch bore weighs 0.098 × 0.7854 × (20² − 10²) × 2 ≈ 46.2 lb.
    EXPECT_NEAR(0.098 * 0.7854 * 300 * 2, sectionWeight(ring), 1e-9);
    WheelSection given{0, 20, 2, wheel_material::UseWeight, 55};
    // With UseWeight, the typed weight (55) is returned as it stands.
    EXPECT_EQ(55, sectionWeight(given));
}

// Twelve rows give ten inertias, so rows after the tenth are dropped. Rows with zero or NaN
// diameters and a main-wheel count of 0 leave the total at 0, and the shares must still be finite.
TEST(WheelInertia, NoSectionsOrAbsurdRowsGiveZeroNotNaN) {
    EXPECT_EQ(0, wheelInertia({}, 1).total);
    std::vector<WheelSection> rows(12, WheelSection{0, 0, 2, 0, 0});
    rows[1].outerDiameter = std::numeric_limits<double>::quiet_NaN();
    WheelInertia w = wheelInertia(rows, 0);
    EXPECT_EQ(10u, w.inertia.size());
    EXPECT_EQ(0, w.total);
    EXPECT_TRUE(allFinite(w.share));
    EXPECT_EQ("RPM limit not yet determined.", wheelLimitText(wheelLimit(0, 0, true)));
}

// The expected limits match 40000 / D for a chassis roll and 53333 / D otherwise, rounded to
// nearest. With D = 30 that is 1333 and 1778; the screen tests' 2667 and 2222 fit 53333 / 20 and
// 53333 / 24.
TEST(WheelLimit, ChassisRollsAreLimitedTo120MphAndEnginesTo160) {
    WheelLimit chassis = wheelLimit(30, 30, true);
    EXPECT_EQ(1333, chassis.rpmLimit);
    EXPECT_NEAR(120, chassis.rollSpeedMph, 0.1);
    EXPECT_EQ("Max OD = 30.0, limit RPM to 1333 (120 mph)", wheelLimitText(chassis));
    WheelLimit engine = wheelLimit(30, 30, false);
    EXPECT_EQ(1778, engine.rpmLimit);
    EXPECT_EQ("Max OD = 30.0, limit RPM to 1778", wheelLimitText(engine));
}

TEST(InertiaFactor, EngineInertiaIsAddedThroughTheGearRatioSquared) {
    // Bore 4.0, stroke 3.48 and 8 cylinders. In the expected value below, 50 is multiplied by (1.2
    // × stroke)², 30 is multiplied by 49 (= 7²), and 14 is the last field.
    EngineInertiaSpecs e{4.0, 3.48, 8, 50, 30, 14};
    const double fi = inertiaFactor(100);
    // The factor is 2π × inertia / 32.17 / 60, so 100 gives about 0.3255.
    EXPECT_NEAR(2 * 3.14159 * 100 / 32.17 / 60, fi, 1e-12);
    const WithNotices<double> without = dynoInertiaFactor(100, false, 2, e);
    EXPECT_EQ(fi, without.value);
    EXPECT_EQ(Notices{}, without.notices);
    const WithNotices<double> withEngine = dynoInertiaFactor(100, true, 2, e);
    // The engine's inertia enters multiplied by the gear ratio squared: ratio 2 gives 4 ×
    // inertiaFactor(engineInertia).
    EXPECT_NEAR(fi + 4 * inertiaFactor(engineInertia(e)), withEngine.value, 1e-9);
    EXPECT_EQ(Notices{}, withEngine.notices);
    // d is displacement in cubic inches: 0.7854 × 16 × 3.48 × 8 ≈ 350.
    const double d = 0.7854 * 16 * 3.48 * 8;
    EXPECT_NEAR((0.5 * 50 * std::pow(1.2 * 3.48, 2) + 0.5 * 30 * 49) / 144 +
                    0.25 * (0.00002563 * d * d + 0.01157 * d),
                engineInertia(e), 1e-9);
}

// A zero or negative dyno inertia gives a factor of 1 with a notice. A zero gear ratio, or any
// zero engine spec, gives the factor without the engine term, also with a notice.
TEST(InertiaFactor, MissingSpecsAreToldAndTheEngineLeftOut) {
    EngineInertiaSpecs e{4.0, 3.48, 8, 50, 30, 14};
    struct Case {
        double inertia, ratio;
        EngineInertiaSpecs engine;
        const char* message;
        double expected;
    } cases[] = {
        {0, 2, e, "Inertia value = 0.  Inertia Dyno specs probably have not been set yet.", 1},
        {-5, 2, e, "Inertia value = 0.", 1},
        {100, 0, e, ", Dyno Gear Ratio must be entered.  Currently it is blank",
         inertiaFactor(100)},
        {100, 2, EngineInertiaSpecs{4.0, 3.48, 8, 0, 30, 14},
         "Currently, one or more of these specs is set to 0 in the Engine Specs menu, resulting",
         inertiaFactor(100)},
    };
    for (const Case& c : cases) {
        const WithNotices<double> fi = dynoInertiaFactor(c.inertia, true, c.ratio, c.engine);
        EXPECT_DOUBLE_EQ(c.expected, fi.value) << c.message;
        EXPECT_TRUE(testing::noticesContain(fi.notices, {c.message}));
    }
}

// The quadratic a + b·RPM + c·RPM² must reproduce the deceleration at each of the three readings.
// Each horsepower loss is RPM × deceleration × 100 / 5252, where 100 is the third argument. The
// first time is subtracted from the others, so 5 behaves like 0.
TEST(CoastDown, TheQuadraticPassesThroughTheThreeDecelerations) {
    const double rpm[3] = {3000, 2000, 1000};
    const double time[3] = {5, 16.5, 42.2}; // the first time is taken as 0
    CoastDownResult r = coastDownLosses(rpm, time, 100);
    ASSERT_TRUE(r.valid);
    // The slopes of RPM(t) through the pairs, at each pair.
    const double d01 = -1000 / 16.5, d12 = -1000 / 25.7, second = (d12 - d01) / 42.2;
    const double decel[3] = {-(d01 - second * 16.5), -(d01 + second * 16.5),
                             -(d01 + second * (42.2 + 25.7))};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(decel[k], r.a + r.b * rpm[k] + r.c * rpm[k] * rpm[k], 1e-9);
        EXPECT_NEAR(rpm[k] * decel[k] * 100 / 5252, r.hpLoss[k], 1e-6);
    }
    EXPECT_GT(decel[0], decel[1]);
    EXPECT_GT(decel[1], decel[2]);
    EXPECT_EQ(Notices{}, r.notices);
    // The example the program shows is usual data: no notice, though its a and c are negative.
    const double example[3] = {0, 16.5, 42.2};
    CoastDownResult shown = coastDownLosses(rpm, example, 100);
    EXPECT_TRUE(shown.valid);
    EXPECT_LT(shown.a, 0);
    EXPECT_EQ(Notices{}, shown.notices);
}

// RPM that rises, or times out of order, make the result invalid with a notice. A zero entry makes
// it invalid without any notice. Data whose fit gives a negative loss stays valid, but a notice is
// added.
TEST(CoastDown, WrongOrderIsRefusedAndAZeroEntryClears) {
    const double good[3] = {3000, 2000, 1000}, goodTime[3] = {0, 16.5, 42.2};
    const double rising[3] = {1000, 2000, 3000};
    const double backwards[3] = {0, 42.2, 16.5};
    const double zero[3] = {3000, 0, 1000};
    const CoastDownResult risingRpm = coastDownLosses(rising, goodTime, 100);
    EXPECT_FALSE(risingRpm.valid);
    EXPECT_TRUE(testing::noticesContain(risingRpm.notices,
                                        {"Your coastdown readings should be something like:\n"}));
    const CoastDownResult backwardsTime = coastDownLosses(good, backwards, 100);
    EXPECT_FALSE(backwardsTime.valid);
    EXPECT_TRUE(testing::noticesContain(backwardsTime.notices,
                                        {"\n  Your current inputs can NOT be used."}));
    const CoastDownResult cleared = coastDownLosses(zero, goodTime, 100);
    EXPECT_FALSE(cleared.valid);
    EXPECT_EQ(Notices{}, cleared.notices);
    // A wheel that slows faster at lower RPM: the fit gives a negative loss, which is told.
    const double odd[3] = {3000, 2000, 1000}, oddTime[3] = {0, 30, 40};
    const CoastDownResult unusual = coastDownLosses(odd, oddTime, 100);
    EXPECT_TRUE(unusual.valid);
    EXPECT_TRUE(testing::noticesContain(
        unusual.notices, {"Your Coastdown data looks unusual.  Usually readings look like:\n"}));
}

// The period-to-half-window cases are 0.01 → 10, 1.0 → 3 and 0.25 → 8, while zero and negative
// periods fall back to 3. A rise of 100 per sample at 0.01 s gives 10000 per second once a full
// window exists. Passing true as the third argument gives a half window of 3 even at 0.01 s.
TEST(RateOfChange, HalfWindowAndASteadyRise) {
    struct Case {
        double period;
        int n;
    } cases[] = {{0.01, 10}, {1.0, 3}, {0.25, 8}, {0, 3}, {-1, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(c.n, halfWindow(c.period)) << c.period;

    std::vector<double> trace;
    for (int i = 0; i < 100; ++i)
        trace.push_back(1000 + 100 * i);
    RateOfChange r = rateOfChange(trace, 0.01);
    ASSERT_EQ(10, r.halfWindow);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(0, r.rate[i]) << i; // left empty
    for (int i = 10; i < 100; ++i)
        EXPECT_NEAR(10000, r.rate[i], 1e-6) << i;

    RateOfChange slow = rateOfChange(trace, 1.0);
    EXPECT_EQ(3, slow.halfWindow);
    EXPECT_NEAR(100, slow.rate[50], 1e-9);
    EXPECT_EQ(3, rateOfChange(trace, 0.01, true).halfWindow);
}

// The slope changes at sample 30 from 10 to 50 per sample. The last N samples have no forward
// window, so they copy rate[35].
TEST(RateOfChange, TheLastSamplesTakeTheLastRate) {
    std::vector<double> trace;
    for (int i = 0; i < 40; ++i)
        trace.push_back(1000 + (i < 30 ? 10 * i : 300 + 50 * (i - 30)));
    RateOfChange r = rateOfChange(trace, 0.5); // N = 4
    ASSERT_EQ(4, r.halfWindow);
    for (int i = 36; i < 40; ++i)
        EXPECT_EQ(r.rate[35], r.rate[i]);
}

// firstOneEnd is the first sample whose forward window end reads 0 while its back end is still
// turning. Before it the rate is the full −100 / 0.5 = −200 RPM/s.
TEST(RateOfChange, AWindowReachingRestFallsToZeroWithoutAJump) {
    // A wheel slowing by 100 RPM per sample to rest, then standing.
    std::vector<double> trace;
    for (int i = 0; i < 40; ++i)
        trace.push_back(std::max(0, 2500 - 100 * i));
    trace.resize(70, 0);
    RateOfChange r = rateOfChange(trace, 0.5); // N = 4
    const int n = 4;
    int firstOneEnd = -1;
    for (int i = n; i + n < 70; ++i)
        if (trace[i + n] == 0 && trace[i - n] > 0) {
            firstOneEnd = i;
            break;
        }
    ASSERT_GT(firstOneEnd, 0);
    const double full = -100 / 0.5;
    EXPECT_NEAR(full, r.rate[firstOneEnd - 1], 1e-9);
    // Scaled by (N − c) / 2N while c ≤ N, then 0.
    for (int c = 1; c <= n; ++c) {
        EXPECT_LE(std::abs(r.rate[firstOneEnd + c - 1]), std::abs(full) * 0.5 + 1e-9);
        EXPECT_LE(std::abs(r.rate[firstOneEnd + c]), std::abs(r.rate[firstOneEnd + c - 1]) + 1e-9);
    }
    EXPECT_EQ(0, r.rate[firstOneEnd + n]);
    EXPECT_EQ(0, r.rate[60]); // standing: both ends 0
}

// While the window's back end is at rest the rate stays 0. By sample 45 the window is fully on the
// ramp, and the rate is 100 per sample / 0.5 s = 200.
TEST(RateOfChange, APullFromRestWaitsTheWindowThenTakesTheRate) {
    std::vector<double> trace(30, 0);
    for (int i = 0; i < 40; ++i)
        trace.push_back(100 + 100 * i);
    RateOfChange r = rateOfChange(trace, 0.5); // N = 4
    int firstOneEnd = -1;
    for (int i = 4; i + 4 < 70; ++i)
        if (trace[i + 4] > 0 && trace[i - 4] == 0) {
            firstOneEnd = i;
            break;
        }
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(0, r.rate[firstOneEnd + c - 1]);
    EXPECT_NEAR(200, r.rate[45], 1e-9);
}

// The missing sample's own rate is kNoPulse. Every sample within N = 4 of it gets 0, and a window
// clear of it (sample 40) gives 10 / 0.5 = 20.
TEST(RateOfChange, ANoPulseSampleClearsItsWindow) {
    std::vector<double> trace;
    for (int i = 0; i < 60; ++i)
        trace.push_back(1000 + 10 * i);
    trace[30] = kNoPulse;
    RateOfChange r = rateOfChange(trace, 0.5); // N = 4
    EXPECT_EQ(kNoPulse, r.rate[30]);
    for (int i : {26, 27, 28, 29, 31, 32, 33, 34})
        EXPECT_EQ(0, r.rate[i]) << i;
    EXPECT_NEAR(20, r.rate[40], 1e-9);
}

// Empty input gives an empty result. Fewer samples than a window gives all zeros. A zero or
// negative period must not produce infinities.
TEST(RateOfChange, BadInputStaysFinite) {
    EXPECT_TRUE(rateOfChange({}, 0.01).rate.empty());
    std::vector<double> few = {100, 200, 300};
    EXPECT_EQ(std::vector<double>(3, 0), rateOfChange(few, 0.01).rate);
    std::vector<double> trace(50, 1000);
    EXPECT_TRUE(allFinite(rateOfChange(trace, 0).rate));
    EXPECT_TRUE(allFinite(rateOfChange(trace, -1).rate));
}

// Each smoothed value is 0.333 × (previous smoothed value + own reading + next reading), and the
// last reading is left unchanged. For example, s1 = 0.333 × (0 + 300 + 0) = 99.9.
TEST(PreSmooth, WalksUpwardsOnSmoothedReadingsAndJumpsPastNoPulse) {
    std::vector<double> r = {0, 300, 0, 300, 0, 300};
    preSmooth(r);
    // Each reading blends the one already smoothed before it; the readings are not rounded.
    const double s1 = 0.333 * 300, s2 = 0.333 * (s1 + 300), s3 = 0.333 * (s2 + 300),
                 s4 = 0.333 * (s3 + 300);
    const std::vector<double> expected = {0, s1, s2, s3, s4, 300};
    for (std::size_t i = 0; i < r.size(); ++i)
        EXPECT_NEAR(expected[i], r[i], 1e-9) << i;

    std::vector<double> gap = {100, 200, kNoPulse, 400, 500, 600, 700};
    preSmooth(gap);
    // At the second reading the next one is missing: the walk resumes three readings on.
    EXPECT_EQ(200, gap[1]);
    EXPECT_EQ(kNoPulse, gap[2]);
    EXPECT_EQ(400, gap[3]);
    EXPECT_NEAR(0.333 * (400 + 500 + 600), gap[4], 1e-9);
    EXPECT_NEAR(0.333 * (gap[4] + 600 + 700), gap[5], 1e-9);
    std::vector<double> none;
    preSmooth(none);
}

// Wheel torque is factor / relativePower × (rate + a + b·wheel + c·wheel²) = 2 / 0.8 × (100 + 10 +
// 10) = 300. Power is 300 × 1000 / 5252 ≈ 57.1 hp. By default the reported torque is taken back at
// the engine: 5252 × power / 2000 ≈ 150.
TEST(InertiaDyno, TorqueAndPowerFromTheRateLossesAndRelativePower) {
    InertiaDynoSetup s;
    s.inertiaFactor = 2;
    s.a = 10, s.b = 0.01, s.c = 0;
    s.relativePower = 0.8;
    std::vector<double> wheel = {1000, 2000, kNoPulse}, rate = {100, 200, 300},
                        engine = {2000, 0, 1000};
    TorquePower tp = inertiaDynoPower(wheel, rate, engine, s);
    const double wheelTorque = 2 / 0.8 * (100 + 10 + 10);
    EXPECT_NEAR(wheelTorque * 1000 / 5252, tp.power[0], 1e-9);
    EXPECT_NEAR(5252 * tp.power[0] / 2000, tp.torque[0], 1e-9);
    EXPECT_EQ(0, tp.torque[1]); // engine at 0 RPM
    EXPECT_EQ(0, tp.power[2]);  // no pulse

    s.report = TorqueReport::WheelTorque;
    EXPECT_NEAR(wheelTorque, inertiaDynoPower(wheel, rate, engine, s).torque[0], 1e-9);
    s.report = TorqueReport::WheelOverSpeedFactor;
    s.speedFactor = 0;
    EXPECT_EQ(0, inertiaDynoPower(wheel, rate, {}, s).torque[0]);

    // The dyno RPM read through the engine channel: n and rate times the ratio.
    InertiaDynoSetup d;
    d.dynoFromEngine = true;
    d.wheelToEngine = 0.5;
    d.report = TorqueReport::WheelTorque;
    TorquePower viaEngine = inertiaDynoPower({4000}, {400}, {}, d);
    EXPECT_NEAR(200, viaEngine.torque[0], 1e-9);
    EXPECT_NEAR(200 * 2000 / 5252.0, viaEngine.power[0], 1e-9);
}

TEST(AbsorberDyno, TorqueFromTheConversionAndCombinedWithInertia) {
    // For a reading of 100, the expected torque is (5 + 2 × 100 + 0.01 × 100²) / 0.9 = 305 / 0.9 ≈
    // 338.9.
    AbsorberSetup s{5, 2, 0.01, 1, 0.9};
    TorquePower a = absorberPower({100, 0}, {3000}, s);
    const double torque = (5 + 200 + 100) / 0.9;
    EXPECT_NEAR(torque, a.torque[0], 1e-9);
    EXPECT_NEAR(torque * 3000 / 5252, a.power[0], 1e-9);
    EXPECT_EQ(0, a.power[1]); // no RPM sample
    // combinedPower adds torque to torque and power to power, sample by sample.
    TorquePower both = combinedPower(a, TorquePower{{10, 20}, {1, 2}});
    EXPECT_NEAR(torque + 10, both.torque[0], 1e-9);
    EXPECT_NEAR(a.power[1] + 2, both.power[1], 1e-9);
    EXPECT_TRUE(allFinite(absorberPower({1e300}, {1e300}, s).power));
}

// The cases show that with no absorber the wheel row alone is enough. An absorber needs a torque
// row, and in the combined setup it must sit on Channel 6. With neither row set, both help texts
// are expected.
TEST(AbsorberDyno, ChannelChecksTellWhatIsMissing) {
    struct Case {
        bool absorber, combined;
        int torqueRow, wheelRow;
        const char* message; // nullptr: usable
    } cases[] = {
        {false, false, 0, 2, nullptr},
        {true, false, 9, 0, nullptr},
        {true, true, 5, 2, nullptr},
        {true, false, 0, 2, "but do not have a 'Dyno Torque' channel specified"},
        {true, true, 9, 2, "the absorber 'DynoTq' channel must be on Channel 6"},
    };
    for (const Case& c : cases) {
        const Notices why = checkDynoChannels(c.absorber, c.combined, c.torqueRow, c.wheelRow);
        if (c.message)
            EXPECT_TRUE(testing::noticesContain(why, {c.message}));
        else
            EXPECT_EQ(Notices{}, why);
    }
    EXPECT_TRUE(testing::noticesContain(checkDynoChannels(false, false, 0, 0),
                                        {"No Korvalog channel set to 'Dyno Wheel RPM' or 'DynoTq'",
                                         "Click on 'Korvalog' at the top of the Main Screen"}));
}

// VehicleSpecs here is weight 3000, bore 4, stroke 3.48, 8 cylinders, automatic, radius 12,
// frontal area 20 and drag 0.4. The expected terms are 3000 × 1.04 = 3120, 0.02 × 350 × 0.7 ≈ 4.9,
// rolling force 0.02 × 3000 = 60, and area × drag × ½ × density / 32.2.
TEST(AccelerationRun, VehicleTerms) {
    VehicleSpecs v{3000, 4.0, 3.48, 8, true, 12, 20, 0.4};
    VehicleTerms t = vehicleTerms(v, 0.075);
    EXPECT_NEAR(3120, t.effectiveWeight, 1e-9);
    EXPECT_NEAR(0.02 * 0.7854 * 16 * 3.48 * 8 * 0.7, t.rotatingInertia, 1e-9);
    EXPECT_NEAR(t.rotatingInertia, t.rotatingWeight, 1e-9); // radius of one foot
    EXPECT_NEAR(60, t.rollingForce, 1e-9);
    EXPECT_NEAR(20 * 0.4 * 0.5 * 0.075 / 32.2, t.aeroCoefficient, 1e-12);

    VehicleSpecs bare{3000, 0, 0, 0, false, 0, 0, 0};
    VehicleTerms b = vehicleTerms(bare, 0.075);
    EXPECT_NEAR(0.0025 * 3120, b.rotatingInertia, 1e-9);
    EXPECT_EQ(0, b.rotatingWeight); // no radius
    VehicleTerms none = vehicleTerms(VehicleSpecs{}, std::nan(""));
    EXPECT_EQ(0, none.aeroCoefficient);
    EXPECT_EQ(0, none.effectiveWeight);
    // Air density from the weather at the track.
    WeatherInputs w;
    EXPECT_NEAR(20 * 0.4 * 0.5 * computeWeather(w).airDensity / 32.2,
                vehicleTerms(v, w).aeroCoefficient, 1e-12);
}

// The result is rate / perG limited to −3 … 5 g, so 600 / 100 gives 5. A perG of 0 gives 0 rather
// than a division by zero.
TEST(AccelerationRun, AccelerationIsLimitedToMinus3To5G) {
    struct Case {
        double rate, perG, g;
    } cases[] = {{600, 100, 5}, {-400, 100, -3}, {250, 100, 2.5}, {100, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.g, accelerationG(c.rate, c.perG)) << c.rate;
}

// The terms are effective weight 3000, rotating inertia 10, rotating weight 5, rolling force 60
// and aero 0.004. At 88 ft/s and 0.5 g the force is (1 + 0.88) × 60 + 0.5 × (3000 + 5² × 5) +
// 0.004 × 88² ≈ 1706 lb, giving 0.0019137 × 88 × 1706 ≈ 287 hp. The ratio is engine / drive = 5; a
// drive at 0 falls back to a ratio of 20.
TEST(AccelerationRun, ForceAndPowerUseFeetPerSecond) {
    VehicleTerms t{3000, 10, 5, 60, 0.004};
    const double mph = 60, fps = 88;
    std::vector<double> speed = {mph, mph, mph}, rate = {50, 50, 50}, engine = {5000, 0, 5000},
                        drive = {1000, 1000, 0};
    AccelRunResult full = accelerationRunPower(speed, rate, 100, engine, drive, t, false, 1);
    const double a = 0.5;
    const double force = (1 + 0.01 * fps) * 60 + a * (3000 + 25 * 5) + 0.004 * fps * fps;
    EXPECT_NEAR(0.0019137 * fps * force, full.power[0], 1e-9);
    EXPECT_NEAR(5252 * full.power[0] / 5000, full.torque[0], 1e-9);
    EXPECT_EQ(a, full.accel[0]);
    EXPECT_EQ(0, full.torque[1]); // engine at 0 RPM
    const double force20 = (1 + 0.01 * fps) * 60 + a * (3000 + 400 * 5) + 0.004 * fps * fps;
    EXPECT_NEAR(0.0019137 * fps * force20, full.power[2], 1e-9); // drive at 0: ratio 20

    // With true and 0.9, only the vehicle's own weight term and aero stay, and the product is
    // divided by 0.9.
    AccelRunResult reduced = accelerationRunPower(speed, rate, 100, engine, drive, t, true, 0.9);
    EXPECT_NEAR(0.0019137 / 0.9 * fps * (a * 3000 + 0.004 * fps * fps), reduced.power[0], 1e-9);

    AccelRunResult bad =
        accelerationRunPower({1e308, kNoPulse}, {1e308, kNoPulse}, 0, {0, 0}, {0, 0}, t, false, 0);
    EXPECT_TRUE(allFinite(bad.power) && allFinite(bad.torque) && allFinite(bad.accel));
    EXPECT_TRUE(accelerationRunPower({}, {}, 100, {}, {}, t, false, 1).power.empty());
}

} // namespace
} // namespace kvl
