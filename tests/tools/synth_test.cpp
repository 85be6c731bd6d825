// The synthesized recordings must carry their truth: what a logger would record, integrated the
// way the program does, gives back the distances, speeds and power the model produced.

#include "drivers.hpp"
#include "recording.hpp"

#include "processing/sensor_calibration.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl::synth {
namespace {

constexpr double kPi = 3.14159265358979;

// Keeps the car and driver alive next to the states and recording, since the tests read the
// driver's truth and the car's tire radius after the run.
struct DragRecording {
    Car car;
    DragDriver driver{DragPlan{}};
    std::vector<State> states;
    Recording recording;
};

// 25 seconds of a default drag pass at the layout's usual rate, recorded with every option but the
// layout left as it is.
DragRecording quarterMile(Layout layout) {
    DragRecording d;
    RecordingOptions o;
    o.layout = layout;
    d.states = simulate(d.car, d.driver, usualRate(layout), 25);
    d.recording = record(d.car, d.states, o);
    return d;
}

TEST(Synth, TheUndrivenWheelReproducesTheDistanceTimesAndTrapSpeed) {
    DragRecording d = quarterMile(Layout::FirstGen3);
    const PassTruth& truth = d.driver.truth().at(0);
    ASSERT_GT(truth.finishTime, 0);
    const auto& wheel = d.recording.data.blocks.at(2); // front wheel RPM, -99 at rest
    const double rate = d.recording.rate;
    // Inches of circumference to feet: a 13-inch radius gives 2π·13/12 ≈ 6.81 ft per revolution.
    const double feetPerRev = 2 * kPi * d.car.vehicle.undrivenTireRadiusIn / 12;
    double distance = 0, previous = 0;
    std::size_t next = 0;
    std::vector<std::pair<double, double>> crossings; // feet → s after first movement
    std::vector<double> trapTimes;
    // Stops once every truth mark has been crossed, so the trap lines past the last mark are only
    // seen if a mark lies beyond them.
    for (std::size_t i = 1; i < wheel.size() && next < truth.distanceTimes.size(); ++i) {
        // -99 means no pulse, so it counts as a wheel at rest and adds no distance.
        double a = wheel[i - 1] < 0 ? 0 : wheel[i - 1], b = wheel[i] < 0 ? 0 : wheel[i];
        previous = distance;
        // Two samples at 600 RPM at 100 Hz add 600/60 = 10 revolutions per second, times
        // feetPerRev, over 1/100 s.
        distance += (a + b) / 2 / 60 * feetPerRev / rate; // trapezoid of revolutions
        const double mark = truth.distanceTimes[next].first;
        if (previous < mark && distance >= mark) {
            // Linear interpolation inside the sample: previous 59 ft, distance 61 ft, mark 60 ft
            // at i = 500 and 100 Hz gives (499 + 0.5)/100 = 4.995 s.
            double t = (i - 1 + (mark - previous) / (distance - previous)) / rate;
            crossings.push_back({mark, t - truth.firstMovementTime});
            ++next;
        }
        // 1254 and 1320 ft bound the last 66 feet, the speed trap used below.
        for (double line : {1254.0, 1320.0})
            if (previous < line && distance >= line)
                trapTimes.push_back((i - 1 + (line - previous) / (distance - previous)) / rate);
    }
    ASSERT_EQ(truth.distanceTimes.size(), crossings.size());
    for (std::size_t k = 0; k < crossings.size(); ++k)
        EXPECT_NEAR(truth.distanceTimes[k].second, crossings[k].second, 1.5 / rate)
            << crossings[k].first << " ft";
    ASSERT_EQ(2u, trapTimes.size());
    // 66 ft over the interval is ft/s, and dividing by 5280/3600 gives MPH: 66 ft in 0.4 s is 165
    // ft/s, or 112.5 MPH.
    double trap = 66 / (trapTimes[1] - trapTimes[0]) / (5280.0 / 3600);
    EXPECT_NEAR(truth.trapSpeed1320, trap, 0.3);
    // A plausible street car: 11 to 13 seconds at 110 to 130 MPH.
    EXPECT_GT(truth.slipEt, 10.5);
    EXPECT_LT(truth.slipEt, 13.5);
}

TEST(Synth, APullsPowerFromTheProgramsForceBalanceIsTheFlywheelPower) {
    Car car;
    // Without a converter, engine speed follows wheel speed through the gear, so the force balance
    // sees all of the engine's power.
    car.vehicle.converter = false;
    car.vehicle.gears = {2.88, 1.91, 1.33, 1.00};
    PullDriver driver(car, 3, 2500, 6800, 2.0);
    const double rate = 200;
    std::vector<State> states = simulate(car, driver, rate, 15);
    const ForceTerms terms = forceTerms(car);
    // The 1.33 gear times the final drive scales the rotating weight by the ratio squared in the
    // force below.
    const double ratio = car.vehicle.gears[2] * car.vehicle.finalDrive;
    int checked = 0;
    for (std::size_t i = 1; i + 1 < states.size(); ++i) {
        const State& s = states[i];
        // Only full-throttle samples inside 3000 to 6500 RPM count, clear of the pull's 2500 and
        // 6800 RPM ends.
        if (s.throttle < 1 || s.engineRpm < 3000 || s.engineRpm > 6500) continue;
        // The program: a from the wheel's rate of change, then F and 0.0019137 × v × F.
        double accel = (states[i + 1].speed - states[i - 1].speed) * rate / 2 / 32.174;
        double force = (1 + 0.01 * s.speed) * terms.rollingForce +
                       accel * (terms.effectiveWeight + ratio * ratio * terms.rotatingWeight) +
                       terms.aeroCoefficient * s.speed * s.speed;
        double power = 0.0019137 * s.speed * force;
        // Torque times RPM over 5252 gives horsepower from pound-feet.
        double flywheel = car.engine.torqueAt(s.engineRpm) * s.engineRpm / 5252;
        EXPECT_NEAR(flywheel, power, 0.01 * flywheel) << s.engineRpm << " RPM";
        ++checked;
    }
    // Guards against a filter that skips every sample and so passes vacuously.
    EXPECT_GT(checked, 100);
    EXPECT_GT(driver.truth().peakPower, 400);
}

TEST(Synth, AnInertiaDynoWheelAcceleratesAsTheEnginesTorqueOverItsInertia) {
    Engine engine;
    InertiaDyno dyno;
    dyno.gearRatio = 2;
    const double rate = 200;
    std::vector<State> states = simulateDyno(engine, dyno, rate, 20);
    // 2π/60 turns the wheel's RPM per second into radians per second squared; 32.17 is the same g
    // as in the force balance.
    const double fi = 2 * kPi * dyno.inertia / 32.17 / 60;
    int checked = 0;
    for (std::size_t i = 1; i + 1 < states.size(); ++i) {
        const State& s = states[i];
        // The central difference spans both neighbours, so both must be at full throttle.
        if (states[i - 1].throttle < 1 || states[i + 1].throttle < 1) continue;
        double wheelRate =
            (states[i + 1].undrivenWheelRpm - states[i - 1].undrivenWheelRpm) * rate / 2;
        // The wheel takes the engine's torque times the ratio: torque = Fi × wheel RPM/s / ratio.
        double torque = fi * wheelRate / dyno.gearRatio;
        EXPECT_NEAR(engine.torqueAt(s.engineRpm), torque, 0.01 * torque) << s.engineRpm;
        ++checked;
    }
    EXPECT_GT(checked, 200);
    PullTruth truth = engineCurve(engine, dyno.startRpm, dyno.endRpm);
    EXPECT_EQ(4500, truth.peakTorqueRpm);
    EXPECT_NEAR(475, truth.peakTorque, 1e-9);
}

TEST(Synth, TheSameOptionsGiveTheSameSamplesAndTheSeedChangesTheNoise) {
    // Everything but the seed is fixed, and a spike rate of 0.01 makes noise the seed can change.
    auto noisy = [](unsigned seed) {
        Car car;
        DragDriver driver{DragPlan{}};
        RecordingOptions o;
        o.layout = Layout::KorvalogII;
        o.spikeRate = 0.01;
        o.seed = seed;
        return record(car, simulate(car, driver, 200, 20), o).data.rpm;
    };
    EXPECT_EQ(noisy(7), noisy(7));
    EXPECT_NE(noisy(7), noisy(8));
}

TEST(Synth, AFirstGenerationShaftAtRestReadsNoPulse) {
    DragRecording d = quarterMile(Layout::FirstGen3);
    EXPECT_EQ(-99, d.recording.data.blocks[1][0]); // driveshaft before the launch
    EXPECT_EQ(-99, d.recording.data.blocks[2][0]);
    EXPECT_GT(d.recording.data.blocks[0][0], 800); // the engine idles
    DragRecording two = quarterMile(Layout::KorvalogII);
    // The second generation reads a shaft at rest as 0 where the first reads -99.
    EXPECT_EQ(0, two.recording.data.rpm[1][0]);
}

TEST(Synth, AnalogCountsAreMadeWithTheProgramsOwnCalibrations) {
    for (Layout layout : {Layout::KorvalogII, Layout::QuellboxII}) {
        for (const AnalogSensor& a : analogSensors(layout)) {
            SensorContext context;
            context.dataRow = a.row;
            // Only QuellboxII is marked as the second-generation layout.
            context.secondGenLayout = layout == Layout::QuellboxII ? 1 : 0;
            SensorCalibration c = interpretSensor(a.sensor, context);
            // The tolerance is relative, with a floor of 1 so an offset near zero gets an absolute
            // 1e-9.
            EXPECT_NEAR(a.a0, c.a0, 1e-9 * std::max(1.0, std::abs(a.a0))) << a.sensor;
            EXPECT_NEAR(a.a1, c.a1, 1e-12) << a.sensor;
            // Every synthesized sensor is linear, so the program must find no square term.
            EXPECT_EQ(0.0, c.a2) << a.sensor;
        }
    }
}

TEST(Synth, LapBeaconsMarkEveryPassOfTheLine) {
    Car car;
    car.vehicle.converter = false;
    car.vehicle.gears = {2.88, 1.91, 1.33, 1.00};
    LapDriver driver({{1500, 0}, {400, 150}, {1200, 0}, {400, 150}}, 2, 1.0, 1.1);
    RecordingOptions o;
    o.layout = Layout::FirstGen4;
    o.marker = MarkerKind::LapBeacon;
    std::vector<State> states = simulate(car, driver, 100, 150);
    Recording r = record(car, states, o);
    const auto& marks = r.data.blocks.at(2);
    int passes = 0;
    // Each nonzero mark is one beacon pass, so the count must equal the driver's beacon times.
    for (int16_t m : marks)
        passes += m != 0;
    EXPECT_EQ(static_cast<int>(driver.beaconTimes().size()), passes);
    ASSERT_EQ(2u, driver.truth().size());
    EXPECT_EQ(-99, r.header.v1.FreqHz3);
    // The lap time recovered from the marks as the lap finder does: samples and the offsets.
    std::vector<double> passTimes;
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i] != 0) passTimes.push_back(i / 100.0 + std::abs(marks[i]) / 10000.0);
    ASSERT_GE(passTimes.size(), 2u);
    // Two thousandths allows for the offsets' resolution plus the interpolation in the model.
    EXPECT_NEAR(driver.truth()[0].lapTime, passTimes[1] - passTimes[0], 0.002);
}

} // namespace
} // namespace kvl::synth
