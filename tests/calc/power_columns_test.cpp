// The torque, power and acceleration columns of whole runs, from a test's specs and channels:
// synthesized acceleration pulls and dyno pulls held to the model's own engine curve, the
// absorber's torque channel, and the columns that cannot be computed.

#include "calc/power_columns.hpp"

#include "drivers.hpp"
#include "recording.hpp"
#include "support/notice_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace kvl {
namespace {

// The values of a column that has nothing to tell.
std::vector<double> quietly(WithNotices<std::vector<double>> column) {
    // Fails the test if the column carries any notice, then hands back only the values.
    EXPECT_EQ(Notices{}, column.notices);
    return std::move(column.value);
}

// Assigns channel roles the way the code under test does and requires that the assignment raise no
// notice.
SpeedChannels quietRoles(const TestRecord& test, const Preferences& prefs, ApplicationType type) {
    SpeedChannels roles = assignChannelRoles(test, prefs, type);
    EXPECT_EQ(Notices{}, roles.notices);
    return roles;
}

std::vector<double> asDoubles(const std::vector<int16_t>& v) {
    return {v.begin(), v.end()};
}

// std::to_string writes six decimals, so spec values travel as text rounded to 1e-6.
std::string text(double v) {
    return std::to_string(v);
}

bool allFinite(const std::vector<double>& v) {
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

// Means of the computed column and of the truth in 100-RPM bins.
struct BinnedComparison {
    // Running sums are kept per bin, and each bin's mean is taken only when checking.
    std::map<int, std::pair<double, double>> sums; // bin → (column, truth)
    std::map<int, int> counts;
    void add(double rpm, double value, double truth) {
        // Rounds to the nearest hundred: 2449 RPM falls in bin 24, while 2450 rounds half away
        // from zero into bin 25.
        const int bin = static_cast<int>(std::lround(rpm / 100));
        sums[bin].first += value;
        sums[bin].second += truth;
        ++counts[bin];
    }
    // Every bin's mean within `tolerance` of the truth's; returns the bins checked.
    int expectWithin(double tolerance, const std::string& what) const {
        int checked = 0;
        for (const auto& [bin, sum] : sums) {
            const int n = counts.at(bin);
            const double value = sum.first / n, truth = sum.second / n;
            // The tolerance is relative, so 0.02 around a truth of 400 lb·ft allows ±8.
            EXPECT_NEAR(truth, value, tolerance * truth) << what << " at " << bin * 100 << " RPM";
            ++checked;
        }
        return checked;
    }
};

// ---- Acceleration runs ----

struct AccelPull {
    synth::Car car;
    std::vector<synth::State> states;
    synth::Recording rec;
    TestRecord test;
    Preferences prefs;
    SpeedChannels roles;
    PowerInputs in;

    explicit AccelPull(bool tireGrowth = true) {
        // The pull is simulated without a torque converter.
        car.vehicle.converter = false;
        if (!tireGrowth) car.vehicle.tireGrowthPer100Mph = 0;
        car.vehicle.gears = {2.88, 1.91, 1.33, 1.00};
        // The pull runs in gear 3 between 2500 and 6800 RPM. The filters below select samples on
        // the same gear and range.
        synth::PullDriver driver(car, 3, 2500, 6800, 2.0);
        synth::RecordingOptions o;
        o.layout = synth::Layout::KorvalogII;
        // 50 samples per second, giving a sample period of 0.02 s below.
        o.rate = 50;
        states = synth::simulate(car, driver, o.rate, 15);
        rec = synth::record(car, states, o);

        test.channels = rec.channels;
        test.rawHeader = rec.header;
        test.setSpecValue(section::Logger, 0, "2");
        test.setSpecValue(section::Vehicle, 0, text(car.vehicle.weightLb));
        test.setSpecValue(section::Vehicle, 1, text(car.vehicle.finalDrive));
        test.setSpecValue(section::Vehicle, 2, text(car.vehicle.driveTireRadiusIn));
        test.setSpecValue(section::Vehicle, 3, text(car.vehicle.undrivenTireRadiusIn));
        test.setSpecValue(section::Vehicle, 4, "0");
        test.setSpecValue(section::Vehicle, 6, text(car.vehicle.dragCoefficient));
        test.setSpecValue(section::Vehicle, 7, text(car.vehicle.frontalAreaFt2));
        test.setSpecValue(section::Vehicle, 9, "0");
        test.setSpecValue(section::Engine, 1, "4");
        test.setSpecValue(section::Engine, 2, text(car.engine.cylinders));
        test.setSpecValue(section::Engine, 3,
                          text(car.engine.displacementCi / (0.7854 * 16 * car.engine.cylinders)));
        test.setSpecValue(section::TestConditions, 0, "1"); // sea-level barometer, dew point
        test.setSpecValue(section::TestConditions, 1, text(car.weather.barometer));
        test.setSpecValue(section::TestConditions, 2, text(car.weather.temperature));
        test.setSpecValue(section::TestConditions, 3, text(car.weather.dewPoint));
        test.setSpecValue(section::TestConditions, 4, text(car.weather.elevation));

        // Roles come from the channels of the recording and the specs entered above, so all specs
        // must be set before this call.
        roles = quietRoles(test, prefs, ApplicationType::DragRacing);
        in.samplePeriod = 1.0 / rec.rate;
        // Data row k pairs with channel row k + 1, which is consistent with the drive and undriven
        // roles asserted as rows 2 and 3.
        in.engineRpm = asDoubles(rec.data.rpm.at(0));
        in.driveRpm = asDoubles(rec.data.rpm.at(1));
        in.wheelRpm = asDoubles(rec.data.rpm.at(2));
    }

    // Extra arguments to powerColumn: the multiplier scales the column, and the relative power
    // divides the corrected columns.
    std::vector<double> column(int code, double multiplier = 1, double relativePower = 1) {
        return quietly(powerColumn(code, in, test, prefs, ApplicationType::DragRacing, roles,
                                   multiplier, relativePower));
    }
};

TEST(PowerColumnsAccelRun, APullGivesTheEnginesTorqueAndPowerAgainstRpm) {
    AccelPull pull;
    ASSERT_EQ(2, pull.roles.driveRow);
    ASSERT_EQ(3, pull.roles.otherWheelRow);
    const std::vector<double> torque = pull.column(calc_code::Torque);
    const std::vector<double> power = pull.column(calc_code::Power);
    ASSERT_EQ(pull.states.size(), torque.size());
    EXPECT_TRUE(allFinite(torque));
    EXPECT_TRUE(allFinite(power));

    // Checks 20 % to 95 % of the sweep, here 3360 to 6585 RPM, to avoid the start and end of the
    // pull.
    const double low = 2500 + 0.2 * (6800 - 2500), high = 2500 + 0.95 * (6800 - 2500);
    BinnedComparison tq, hp;
    for (std::size_t i = 0; i < pull.states.size(); ++i) {
        const synth::State& s = pull.states[i];
        const double rpm = pull.in.engineRpm[i];
        if (s.throttle < 1 || s.gear != 3 || rpm < low || rpm > high) continue;
        // The truth uses the simulated engine speed, while binning uses the recorded speed, which
        // is what the column sees.
        const double truth = pull.car.engine.torqueAt(s.engineRpm);
        tq.add(rpm, torque[i], truth);
        // Power in hp is torque × RPM / 5252.
        hp.add(rpm, power[i], truth * s.engineRpm / 5252);
    }
    // The range spans about 33 bins of 100 RPM, so requiring more than 30 means almost every bin
    // must hold samples.
    EXPECT_GT(tq.expectWithin(0.02, "torque"), 30);
    EXPECT_GT(hp.expectWithin(0.02, "power"), 30);
}

TEST(PowerColumnsAccelRun, CorrectedReducedScaledAndAccelerationColumnsFollowTheForceBalance) {
    AccelPull pull;
    const std::vector<double> power = pull.column(calc_code::Power);
    // With a relative power of 1.25, the corrected power must be the plain power divided by 1.25.
    const std::vector<double> corrected = pull.column(calc_code::CorrectedPower, 1, 1.25);
    const std::vector<double> reduced = pull.column(calc_code::ReducedPower);
    const std::vector<double> reducedTorque =
        pull.column(calc_code::ReducedCorrectedTorque, 2, 0.5);
    const std::vector<double> torque = pull.column(calc_code::Torque);
    const std::vector<double> accel = pull.column(calc_code::AccelGs);
    const std::vector<double> uncorrectedTorque = pull.column(calc_code::Torque, 1, 1.25);
    int checked = 0;
    for (std::size_t i = 0; i < power.size(); ++i) {
        const synth::State& s = pull.states[i];
        // Well inside the pull, where the window sees full throttle only.
        const double rpm = pull.in.engineRpm[i];
        if (s.throttle < 1 || s.gear != 3 || rpm < 4000 || rpm > 6300) continue;
        EXPECT_NEAR(power[i] / 1.25, corrected[i], 1e-9);
        EXPECT_EQ(torque[i], uncorrectedTorque[i]); // the relative power is for 16, 17, 20, 21
        // Without the rolling and rotating terms the force is smaller.
        EXPECT_LT(reduced[i], 0.97 * power[i]);
        EXPECT_GT(reduced[i], 0.5 * power[i]);
        // Converts the reduced power back to torque at the recorded engine speed, to compare it
        // with the reduced-torque column.
        const double reducedTq = 5252 * reduced[i] / pull.in.engineRpm[i];
        EXPECT_NEAR(2 * reducedTq / 0.5, reducedTorque[i], 1e-6 * reducedTorque[i]);
        // The acceleration column must stay within 0.02 g of the simulation's own value.
        EXPECT_NEAR(s.accelG, accel[i], 0.02) << i;
        ++checked;
    }
    // Fewer than 100 checked samples would mean the filter had emptied the comparison.
    EXPECT_GT(checked, 100);
}

TEST(PowerColumnsAccelRun, TheDriveRowServesWithoutAnUndrivenWheel) {
    // A growing drive tire reads slow against the ground; the row's scaling is what is held here.
    AccelPull pull(false);
    // Switching off channel row 3 leaves no undriven wheel. The roles are then reassigned, and a
    // row of 0 stands for none.
    pull.test.channels[3].used = 0;
    pull.roles = quietRoles(pull.test, pull.prefs, ApplicationType::DragRacing);
    ASSERT_EQ(0, pull.roles.otherWheelRow);
    // An empty wheel column makes the computation rely on the drive row alone.
    pull.in.wheelRpm.clear();
    const std::vector<double> power = pull.column(calc_code::Power);
    BinnedComparison hp;
    for (std::size_t i = 0; i < pull.states.size(); ++i) {
        const synth::State& s = pull.states[i];
        // Filtered on the simulated speed. 3500 to 6500 RPM covers about 31 bins, and more than 20
        // must pass.
        if (s.throttle < 1 || s.gear != 3 || s.engineRpm < 3500 || s.engineRpm > 6500) continue;
        hp.add(s.engineRpm, power[i], pull.car.engine.torqueAt(s.engineRpm) * s.engineRpm / 5252);
    }
    EXPECT_GT(hp.expectWithin(0.02, "power from the drive row"), 20);
}

TEST(PowerColumnsAccelRun, MissingReadingsAndMissingSpecsNeverGiveNaN) {
    // A steady ramp with one missing reading.
    PowerInputs in;
    in.samplePeriod = 0.02;
    for (int i = 0; i < 300; ++i) {
        // The wheel ramps 4 RPM per 0.02 s sample, a steady 200 RPM/s.
        in.wheelRpm.push_back(500 + 4 * i);
        in.engineRpm.push_back(3000 + 10 * i);
        in.driveRpm.push_back(1500 + 5 * i);
    }
    in.wheelRpm[150] = kNoPulse;
    // Every spec is zero, so any division by weight, radius or ratio must be guarded for the
    // columns to stay finite.
    TestRecord test; // every spec 0: no weight, no tires, no engine
    Preferences prefs;
    SpeedChannels roles;
    roles.driveRow = 2;
    roles.otherWheelRow = 3;
    roles.driveRatio = 0;
    // A relative power of 0 is passed as well, so the corrected codes divide by zero unless
    // guarded.
    for (int code : {5, 6, 7, 16, 17, 18, 19, 20, 21}) {
        const std::vector<double> column =
            quietly(powerColumn(code, in, test, prefs, ApplicationType::RoadRacing, roles, 1, 0));
        ASSERT_EQ(300u, column.size()) << code;
        EXPECT_TRUE(allFinite(column)) << code;
        // The missing sample keeps its marker in every column.
        EXPECT_EQ(kNoPulse, column[150]) << code;
        // Samples near the gap, here five before it, are set to 0 rather than computed from a
        // window holding the gap.
        EXPECT_EQ(0, column[145]) << code; // the window around the gap is cleared
    }

    // Roles as assigned for a test without specs: the replaced tire radius gives a real rate.
    test.setSpecValue(section::Logger, 0, "2");
    test.channels[2] = {static_cast<int>(ChannelKind::Frequency), 1, "Driveshaft",
                        "Driveshaft RPM, 2 Magnets"};
    test.channels[3] = {static_cast<int>(ChannelKind::Frequency), 1, "Front", "Front Wheel RPM"};
    // Not the quiet helper: this assignment is expected to raise the missing-specs notice.
    roles = assignChannelRoles(test, prefs, ApplicationType::DragRacing);
    EXPECT_TRUE(testing::noticesContain(roles.notices,
                                        {"Some critical Vehicle Specs may not have been set yet"}));
    const std::vector<double> accel =
        quietly(powerColumn(5, in, test, prefs, ApplicationType::DragRacing, roles, 1, 1));
    EXPECT_TRUE(allFinite(accel));
    // Positive on the rising ramp, which shows that the replaced tire radius turns wheel RPM into
    // a real rate.
    EXPECT_GT(accel[100], 0);
    const std::vector<double> power =
        quietly(powerColumn(7, in, test, prefs, ApplicationType::DragRacing, roles, 1, 1));
    EXPECT_TRUE(allFinite(power));
    // Without weight or drag, the force balance has no term to give power.
    EXPECT_EQ(0, power[100]); // no weight, no drag: no force
}

TEST(PowerColumnsAccelRun, WithoutAWheelTheColumnIsZeroAndToldOnce) {
    PowerInputs in;
    in.samplePeriod = 0.02;
    in.engineRpm.assign(100, 4000);
    TestRecord test;
    Preferences prefs;
    // Default roles name no drive row and no undriven row.
    SpeedChannels roles; // neither a drive nor an undriven wheel
    const WithNotices<std::vector<double>> column =
        powerColumn(7, in, test, prefs, ApplicationType::DragRacing, roles, 1, 1);
    EXPECT_EQ(std::vector<double>(100, 0.0), column.value);
    // Exactly one notice for the whole column, naming the plot code.
    EXPECT_EQ(Notices{{"No Drive RPM recorded.  Plot Type #7 not possible."}}, column.notices);
}

// ---- Specs of the test ----

TEST(PowerColumnsSpecs, VehicleEngineAndWheelSectionsComeFromTheirSpecPositions) {
    TestRecord test(ApplicationType::Dyno);
    test.setSpecValue(section::Vehicle, 0, "3100");
    test.setSpecValue(section::Vehicle, 2, "14");
    test.setSpecValue(section::Vehicle, 3, "12");
    test.setSpecValue(section::Vehicle, 6, ".4");
    test.setSpecValue(section::Vehicle, 7, "20");
    // Vehicle position 9 set to 1 reads back as an automatic.
    test.setSpecValue(section::Vehicle, 9, "1");
    test.setSpecValue(section::Engine, 1, "4.03");
    test.setSpecValue(section::Engine, 2, "8");
    test.setSpecValue(section::Engine, 3, "3.48");
    test.setSpecValue(section::Engine, 8, "50");
    test.setSpecValue(section::Engine, 10, "30");
    test.setSpecValue(section::Engine, 11, "14");
    VehicleSpecs v = vehicleSpecsOf(test);
    EXPECT_EQ(3100, v.weight);
    EXPECT_EQ(4.03, v.bore);
    EXPECT_EQ(3.48, v.stroke);
    EXPECT_EQ(8, v.cylinders);
    EXPECT_TRUE(v.automatic);
    EXPECT_EQ(12, v.undrivenTireRadius); // rear drive: the front tire is undriven
    EXPECT_EQ(20, v.frontalArea);
    EXPECT_EQ(.4, v.dragCoefficient);
    // Vehicle position 4 set to 1 makes the undriven radius come from position 2 instead of
    // position 3.
    test.setSpecValue(section::Vehicle, 4, "1");
    EXPECT_EQ(14, vehicleSpecsOf(test).undrivenTireRadius);
    const EngineInertiaSpecs e = engineInertiaSpecsOf(test);
    EXPECT_EQ(50, e.crankWeight);
    EXPECT_EQ(30, e.flywheelWeight);
    EXPECT_EQ(14, e.flywheelDiameter);

    // A 20-inch steel disc, 2 inches wide, as section 1 of two main wheels, and an aluminium
    // ring as section 4.
    test.setSpecValue(section::Dyno, 10, "20");
    test.setSpecValue(section::Dyno, 20, "2");
    test.setSpecValue(section::Dyno, 40, "0");
    test.setSpecValue(section::Dyno, 3, "10");
    test.setSpecValue(section::Dyno, 13, "20");
    test.setSpecValue(section::Dyno, 23, "2");
    test.setSpecValue(section::Dyno, 43, "1");
    test.setSpecValue(section::Dyno, 50, "2");
    const std::vector<WheelSection> rows = wheelSectionsOf(test);
    // Ten rows come back, and rows[3] is the section described by the positions ending in 3.
    ASSERT_EQ(10u, rows.size());
    EXPECT_EQ(wheel_material::Aluminium, rows[3].material);
    const WheelInertia w = dynoWheelInertiaOf(test);
    // Two main wheels (position 50), each the 20-inch steel disc of about 61.8 lb·ft².
    EXPECT_NEAR(2 * 61.8, w.inertia[0], 0.1);
    // The total is the sum of the section inertias; only sections 1 and 4 are filled.
    EXPECT_NEAR(w.inertia[0] + w.inertia[3], w.total, 1e-9);
    EXPECT_GT(w.inertia[3], 0);
}

// ---- Inertia dyno ----

struct DynoCase {
    const char* name;
    int dynoType;
    double gearRatio;
    // When false, channel row 2 is switched off and the engine channel stands in as the dyno.
    bool wheelRow;       // the dyno wheel has a channel of its own
    bool engineRecorded; // the engine RPM column is handed over
};

TEST(PowerColumnsInertiaDyno, APullGivesTheEnginesTorqueByDynoType) {
    const DynoCase cases[] = {
        {"direct drive", dyno_type::DirectDrive, 1, true, true},
        {"geared, engine recorded", dyno_type::WithClutch, 2, true, true},
        {"geared, engine not recorded", dyno_type::WithClutch, 2, true, false},
        {"geared, engine channel is the dyno", dyno_type::NoClutch, 2, false, true},
    };
    for (const DynoCase& c : cases) {
        SCOPED_TRACE(c.name);
        synth::Engine engine;
        synth::InertiaDyno dyno;
        dyno.gearRatio = c.gearRatio;
        // A geared dyno carries a wheel that the engine sees as the direct one.
        dyno.inertia *= c.gearRatio * c.gearRatio;
        synth::Car car;
        car.engine = engine;
        synth::RecordingOptions o;
        o.layout = synth::Layout::KorvalogII;
        o.dyno = true;
        o.rate = 50;
        const std::vector<synth::State> states = synth::simulateDyno(engine, dyno, o.rate, 20);
        const synth::Recording rec = synth::record(car, states, o);

        TestRecord test(ApplicationType::Dyno);
        test.channels = rec.channels;
        test.rawHeader = rec.header;
        if (!c.wheelRow) test.channels[2].used = 0;
        test.setSpecValue(section::Logger, 0, "2");
        // One solid main wheel of given weight: 36 inches across, I = W × 0.5 × 18² / 144.
        test.setSpecValue(section::Dyno, 10, "36");
        test.setSpecValue(section::Dyno, 40, "2");
        // From the formula above, 0.5 × 18² / 144 = 1.125, so the weight is the inertia divided by
        // 1.125.
        test.setSpecValue(section::Dyno, 30, text(dyno.inertia / 1.125));
        test.setSpecValue(section::Dyno, 50, "1");
        // Position 61 holds the dyno type and position 62 the gear ratio.
        test.setSpecValue(section::Dyno, 61, std::to_string(c.dynoType));
        test.setSpecValue(section::Dyno, 62, text(c.gearRatio));
        Preferences prefs;
        const SpeedChannels roles = quietRoles(test, prefs, ApplicationType::Dyno);
        // Without its own wheel channel, the dyno role falls to channel row 1.
        ASSERT_EQ(c.wheelRow ? 2 : 1, roles.driveRow);

        PowerInputs in;
        in.samplePeriod = 1.0 / rec.rate;
        // Data row 1 is channel row 2, the dyno wheel. Otherwise the engine data row 0 is used.
        in.wheelRpm = asDoubles(rec.data.rpm.at(c.wheelRow ? 1 : 0));
        if (c.engineRecorded) in.engineRpm = asDoubles(rec.data.rpm.at(0));
        in.dynoRatio = c.gearRatio;
        const std::vector<double> torque = quietly(
            powerColumn(calc_code::Torque, in, test, prefs, ApplicationType::Dyno, roles, 1, 1));
        const std::vector<double> power = quietly(
            powerColumn(calc_code::Power, in, test, prefs, ApplicationType::Dyno, roles, 1, 1));
        const std::vector<double> corrected = quietly(powerColumn(
            calc_code::CorrectedTorque, in, test, prefs, ApplicationType::Dyno, roles, 1, 1.1));
        ASSERT_EQ(states.size(), torque.size());
        EXPECT_TRUE(allFinite(torque));

        const double low = dyno.startRpm + 0.2 * (dyno.endRpm - dyno.startRpm);
        const double high = dyno.startRpm + 0.95 * (dyno.endRpm - dyno.startRpm);
        BinnedComparison tq, hp;
        for (std::size_t i = 0; i < states.size(); ++i) {
            const synth::State& s = states[i];
            if (s.throttle < 1 || s.engineRpm < low || s.engineRpm > high) continue;
            const double truth = engine.torqueAt(s.engineRpm);
            tq.add(s.engineRpm, torque[i], truth);
            hp.add(s.engineRpm, power[i], truth * s.engineRpm / 5252);
            // Corrected torque is the plain torque divided by the relative power of 1.1.
            EXPECT_NEAR(torque[i] / 1.1, corrected[i], 1e-9);
        }
        EXPECT_GT(tq.expectWithin(0.02, "torque"), 20);
        EXPECT_GT(hp.expectWithin(0.02, "power"), 20);
    }
}

// A dyno test whose wheel row 2 rises steadily, for the cases built by hand.
struct HandDyno {
    TestRecord test{ApplicationType::Dyno};
    Preferences prefs;
    PowerInputs in;

    HandDyno() {
        test.setSpecValue(section::Logger, 0, "2");
        // The engine channel is present but marked unused (0), while the dyno wheel on row 2 is
        // used.
        test.channels[1] = {static_cast<int>(ChannelKind::EngineRpm), 0, "EngRPM", ""};
        test.channels[2] = {static_cast<int>(ChannelKind::Frequency), 1, "Dyno Wheel",
                            "Dyno Wheel RPM, 1 Magnet"};
        // Rows 6 to 25 are marked unused analog channels, so no torque row exists until torqueArm
        // switches one on.
        for (int row = 6; row <= 25; ++row)
            test.channels[static_cast<std::size_t>(row)] = {static_cast<int>(ChannelKind::Analog),
                                                            0, "", "Not Being Used"};
        in.samplePeriod = 0.02;
        // Five RPM per 0.02 s sample is 250 RPM/s, rising from 2000 to 3995 over the 400 samples.
        for (int i = 0; i < 400; ++i)
            in.wheelRpm.push_back(2000 + 5 * i); // 250 RPM/s
    }
    void wheelSection() { // I = 100 lb·ft²: 36-inch disc of 88.89 lb
        test.setSpecValue(section::Dyno, 10, "36");
        test.setSpecValue(section::Dyno, 40, "2");
        test.setSpecValue(section::Dyno, 30, text(100 / 1.125));
        test.setSpecValue(section::Dyno, 50, "1");
    }
    void torqueArm(int row, const std::string& sensor) {
        // Position 54 set to -97 is the setting that the absorber-without-torque-channel message
        // answers.
        test.setSpecValue(section::Dyno, 54, "-97");
        test.channels[static_cast<std::size_t>(row)].used = 1;
        test.channels[static_cast<std::size_t>(row)].sensorCalibration = sensor;
    }
    // Reassigned on each call, so specs and channels changed after construction are taken into
    // account.
    SpeedChannels roles() const { return quietRoles(test, prefs, ApplicationType::Dyno); }
    // Like column, but keeps the notices for the test to compare.
    WithNotices<std::vector<double>> told(int code) const {
        return powerColumn(code, in, test, prefs, ApplicationType::Dyno, roles(), 1, 1);
    }
    std::vector<double> column(int code, double multiplier = 1, double relativePower = 1) const {
        return quietly(powerColumn(code, in, test, prefs, ApplicationType::Dyno, roles(),
                                   multiplier, relativePower));
    }
};

TEST(PowerColumnsInertiaDyno, AccelerationIsTheEnginesRpmPerSecond) {
    HandDyno d;
    d.test.setSpecValue(section::Dyno, 61, "1");
    d.in.dynoRatio = 2;
    // A constant engine column would give zero acceleration, so the expected 500 shows the rate
    // comes from the wheel times the dyno ratio of 2.
    d.in.engineRpm.assign(400, 5000);
    d.in.engineRpm[200] = kNoPulse;
    const std::vector<double> accel = d.column(calc_code::AccelGs, 1);
    ASSERT_EQ(400u, accel.size());
    EXPECT_EQ(accel[1], accel[0]); // the first sample takes the next one's value
    for (std::size_t i : {std::size_t{50}, std::size_t{300}})
        EXPECT_NEAR(500, accel[i], 2); // 250 RPM/s at the wheel, twice that at the engine
    // A missing engine reading still marks that sample's acceleration.
    EXPECT_EQ(kNoPulse, accel[200]);
}

TEST(PowerColumnsInertiaDyno, EngineInertiaMessagesAndAMissingInertiaAreToldOncePerColumn) {
    HandDyno d;
    // The engine-inertia correction is asked for while no dyno gear ratio is set, which must raise
    // the long notice once.
    d.in.engineInertia = true; // without a dyno gear ratio
    d.wheelSection();
    const WithNotices<std::vector<double>> torque = d.told(calc_code::Torque);
    EXPECT_EQ(Notices{{"To accurately estimate engine inertia, Dyno Gear Ratio must be entered.  "
                       "Currently it is blank in the Dyno Specs menu, resulting in an inaccurate "
                       "estimation of the Engine Inertia effect on performance.To correct this, "
                       "either set 'Correct for Eng Inertia Effects' to No in the Test Options, or "
                       "enter a value for Dyno Gear Ratio in the Dyno Specs menu."}},
              torque.notices);
    // Fi of 100 lb·ft² at 250 RPM/s: the wheel torque, the engine RPM not being recorded.
    EXPECT_NEAR(2 * 3.14159 * 100 / 32.17 / 60 * 250, torque.value[200], 0.5);

    // No wheel section at all, so the inertia is 0, which must give a notice and finite values.
    HandDyno bare; // no sections at all
    const WithNotices<std::vector<double>> power = bare.told(calc_code::Power);
    EXPECT_EQ(Notices{{"Inertia value = 0.  Inertia Dyno specs probably have not been set yet.  "
                       "Calculations not accurate."}},
              power.notices);
    EXPECT_TRUE(allFinite(power.value));
}

TEST(PowerColumnsInertiaDyno, AChassisDynoReportsTheEngineOrTheRollerTorque) {
    // The same 81.4 lb·ft inertia torque that the wheel ramp and 100 lb·ft² section give.
    const double wheelTorque = 2 * 3.14159 * 100 / 32.17 / 60 * 250;
    struct Case {
        int dynoType;
        int rollerPreference;
        double ratio;
        bool engineRecorded;
        double expected;
    } cases[] = {
        {dyno_type::Chassis, 0, 3, true, wheelTorque / 3}, // engine RPM is no measure here
        {dyno_type::ChassisNoEngineRpm, 0, 3, false, wheelTorque / 3},
        {dyno_type::Chassis, 1, 1, true, wheelTorque},
        {dyno_type::DirectDrive, 1, 1, false, wheelTorque}, // the preference is for chassis dynos
    };
    for (const Case& c : cases) {
        HandDyno d;
        d.wheelSection();
        d.test.setSpecValue(section::Dyno, 61, std::to_string(c.dynoType));
        // Preference slot 22 is the one these cases vary.
        d.prefs.values[22] = c.rollerPreference;
        d.in.dynoRatio = c.ratio;
        // 9999 is far from anything a ratio could give, so a chassis result that used it would
        // miss the expected value.
        if (c.engineRecorded) d.in.engineRpm.assign(400, 9999);
        const std::vector<double> torque = d.column(calc_code::Torque);
        // With a ratio of 3, the engine torque is 81.4 / 3 ≈ 27.1 lb·ft.
        EXPECT_NEAR(c.expected, torque[200], 0.01 * c.expected) << c.dynoType << " " << c.ratio;
    }
}

TEST(PowerColumnsInertiaDyno, AMissingWheelReadingIsMarkedAndItsWindowCleared) {
    HandDyno d;
    d.wheelSection();
    d.in.wheelRpm[200] = kNoPulse;
    for (int code : {6, 7, 17}) {
        const std::vector<double> column = d.column(code, 1, 0.9);
        EXPECT_TRUE(allFinite(column)) << code;
        EXPECT_EQ(kNoPulse, column[200]) << code;
        // Five samples before the gap lies inside the cleared window.
        EXPECT_EQ(0, column[195]) << code;
        // Samples well clear of the gap on either side are still computed.
        EXPECT_GT(column[150], 0) << code;
        EXPECT_GT(column[250], 0) << code;
    }
}

TEST(PowerColumnsInertiaDyno, CoastDownLossesAddToTheTorque) {
    HandDyno d;
    d.wheelSection();
    const std::vector<double> plain = d.column(calc_code::Torque);
    // 3000 → 2000 → 1000 RPM in 16.5 and 42.2 s.
    const char* pairs[] = {"3000", "0", "2000", "16.5", "1000", "42.2"};
    for (int k = 0; k < 6; ++k)
        d.test.setSpecValue(section::Dyno, 55 + k, pairs[k]);
    const std::vector<double> withLosses = d.column(calc_code::Torque);
    for (std::size_t i = 100; i < 300; i += 50)
        EXPECT_GT(withLosses[i], plain[i] + 0.1) << i;
}

// ---- Absorber dyno ----

TEST(PowerColumnsAbsorber, ALinearTorqueChannelGivesTorqueAndPowerAtEverySample) {
    HandDyno d;
    d.torqueArm(6, "DynoTq 0-4000=0-800 FtLbs"); // 0.2 lb·ft per count
    // The used analog row 6 becomes the dyno torque row.
    ASSERT_EQ(6, d.roles().dynoTorqueRow);
    for (int i = 0; i < 400; ++i)
        d.in.torqueCounts.push_back(1000 + i);
    // Power uses this RPM. Setting it equal to the wheel keeps the expected hp simple.
    d.in.engineRpm = d.in.wheelRpm;
    d.in.torqueCounts[10] = kNoPulse;
    d.in.fuelFlow.assign(400, 30);
    const std::vector<double> torque = d.column(calc_code::Torque, 2);
    const std::vector<double> power = d.column(calc_code::CorrectedPower, 1, 0.8);
    const std::vector<double> bsfc = d.column(calc_code::BrakeSpecificFuel);
    for (std::size_t i : {std::size_t{0}, std::size_t{5}, std::size_t{200}, std::size_t{399}}) {
        const double tq = 0.2 * (1000 + static_cast<double>(i));
        // Counts × 0.2 × multiplier 2. Example at i = 200: 0.2 × 1200 = 240, doubled to 480.
        EXPECT_NEAR(2 * tq, torque[i], 1e-6) << i; // no window: the first samples too
        // At i = 200: 240 × 3000 / 5252 ≈ 137.1 hp, and the corrected column is that divided by
        // 0.8.
        const double hp = tq * d.in.wheelRpm[i] / 5252;
        EXPECT_NEAR(hp / 0.8, power[i], 1e-6) << i;
        // Sample 0 is left out of the brake-specific fuel check.
        if (i > 0) {
            // Fuel flow over hp: at i = 200, 30 / 137.1 ≈ 0.219, checked to a relative 0.2 %.
            EXPECT_NEAR(30 / hp, bsfc[i], 2e-3 * 30 / hp) << i;
        }
    }
    EXPECT_EQ(kNoPulse, torque[10]);
    EXPECT_EQ(kNoPulse, power[10]);
}

TEST(PowerColumnsAbsorber, WithAnInertiaTermTheTorquesAreAdded) {
    HandDyno d;
    d.wheelSection();
    d.torqueArm(5, "DynoTq 0-1000=0-500 FtLbs"); // 0.5 lb·ft per count on a frequency row
    d.test.channels[5].kind = static_cast<int>(ChannelKind::Frequency);
    // 200 counts × 0.5 lb·ft per count = 100 lb·ft.
    d.in.torqueCounts.assign(400, 200); // 100 lb·ft
    const std::vector<double> torque = d.column(calc_code::Torque);
    const double inertiaTorque = 2 * 3.14159 * 100 / 32.17 / 60 * 250;
    // Arm torque plus the wheel's inertia torque: 100 + 81.4 ≈ 181.4 lb·ft.
    EXPECT_NEAR(100 + inertiaTorque, torque[200], 0.5);
    EXPECT_NEAR(100, torque[2], 1e-9); // before the window fits only the arm counts

    // Combined measurement needs the torque channel on row 6 or lower.
    HandDyno far;
    far.wheelSection();
    // Row 7 is beyond the limit the notice states, so the combined measurement is refused.
    far.torqueArm(7, "DynoTq 0-1000=0-500 FtLbs");
    far.in.torqueCounts.assign(400, 200);
    const WithNotices<std::vector<double>> power = far.told(calc_code::Power);
    EXPECT_EQ(std::vector<double>(400, 0.0), power.value);
    EXPECT_TRUE(testing::noticesContain(
        power.notices, {"must be on Channel 6 (first analog channel for Korvalog II) or less"}));
}

TEST(PowerColumnsAbsorber, MissingChannelsGiveTheirMessagesAndZeroColumns) {
    // An absorber without a torque channel.
    HandDyno arm;
    // The absorber setting is made without switching on any torque row.
    arm.test.setSpecValue(section::Dyno, 54, "-97");
    const WithNotices<std::vector<double>> torque = arm.told(calc_code::Torque);
    EXPECT_EQ(Notices{{"You have specified an 'Absorber Dyno with Torque Arm' in the Dyno Specs, "
                       "but do not have a 'Dyno Torque' channel specified in the Korvalog specs.  "
                       "Torque and HP calculations are not possible."}},
              torque.notices);
    EXPECT_EQ(std::vector<double>(400, 0.0), torque.value);

    // Neither a dyno wheel nor a torque channel: both messages once, for any code.
    for (int code : {5, 7, 23}) {
        HandDyno none;
        // With the dyno wheel off and no torque row, nothing can measure torque. Both notices must
        // come for each code tried, fuel-flow code 23 included.
        none.test.channels[2].used = 0;
        none.in.fuelFlow.assign(400, 30);
        const WithNotices<std::vector<double>> column = none.told(code);
        EXPECT_EQ(std::vector<double>(400, 0.0), column.value) << code;
        EXPECT_EQ((Notices{{"No Korvalog channel set to 'Dyno Wheel RPM' or 'DynoTq', therefore "
                            "measuring Tq and HP is NOT possible."},
                           {"Click on 'Korvalog' at the top of the Main Screen and select the RPM "
                            "channel which is reading the Inertia Wheel RPM."}}),
                  column.notices)
            << code;
    }
}

TEST(PowerColumns, OtherCodesGiveAZeroColumnOfTheRunsLength) {
    HandDyno d;
    // The run length of 400 comes from the wheel column, because the engine column is empty here.
    for (int code : {0, 4, 8, 15, 22, 24, -3})
        EXPECT_EQ(std::vector<double>(400, 0.0), d.column(code)) << code;
    // Codes 22 and 23 lie on either side of the power-code boundary, and 19 and 20 on either side
    // of the corrected-code boundary.
    EXPECT_FALSE(isPowerCode(22));
    EXPECT_TRUE(isPowerCode(23));
    EXPECT_TRUE(isCorrectedPowerCode(20));
    EXPECT_FALSE(isCorrectedPowerCode(19));
}

} // namespace
} // namespace kvl
