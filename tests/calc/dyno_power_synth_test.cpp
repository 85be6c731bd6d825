// A synthesized pull whose flywheel torque is known: the recorded undriven-wheel and engine RPM,
// through the rate of change and the acceleration-run force balance, give the engine's curve.

#include "calc/dyno_power.hpp"

#include "drivers.hpp"
#include "recording.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kvl {
namespace {

// The tests below compare the computed curves against the simulated engine's own torqueAt, so a
// pass means the calc functions recover a curve that is known in advance.
constexpr double kPi = 3.14159265358979;

// Copies each recorded 16-bit reading into a double, because the calc functions below take double
// vectors.
std::vector<double> asDoubles(const std::vector<int16_t>& v) {
    return {v.begin(), v.end()};
}

// The pull is checked in third gear only: the loop further down skips every sample whose simulated
// gear is not 3. With no torque converter, engine and driveshaft RPM stay locked together.
TEST(AccelerationRunSynth, AGearPullGivesTheEnginesTorqueCurve) {
    synth::Car car;
    car.vehicle.converter = false;
    car.vehicle.gears = {2.88, 1.91, 1.33, 1.00};
    const double startRpm = 2500, endRpm = 6800;
    synth::PullDriver driver(car, 3, startRpm, endRpm, 2.0);
    synth::RecordingOptions o;
    o.layout = synth::Layout::KorvalogII;
    // At 50 samples per second the window spans 0.32 s, so whole-RPM readings of a wheel gaining
    // about 100 RPM/s in third gear stay well inside the tolerance.
    o.rate = 50;
    const std::vector<synth::State> states = synth::simulate(car, driver, o.rate, 15);
    const synth::Recording rec = synth::record(car, states, o);
    // Channel order as used below: rpm[0] is the engine, rpm[1] the driveshaft and rpm[2] the
    // undriven wheel. The assert guards those three indexes.
    ASSERT_EQ(3u, rec.data.rpm.size());
    const double period = 1.0 / rec.rate;
    const std::vector<double> engine = asDoubles(rec.data.rpm[0]);
    const std::vector<double> driveshaft = asDoubles(rec.data.rpm[1]);
    std::vector<double> wheel = asDoubles(rec.data.rpm[2]);

    // The undriven wheel's speed and its RPM per second per g.
    const double feetPerSecPerRpm = 2 * kPi * car.vehicle.undrivenTireRadiusIn / 12 / 60;
    const double rpmPerSecPerG = 32.17 / feetPerSecPerRpm;
    std::vector<double> speedMph, driveWheel;
    for (std::size_t i = 0; i < wheel.size(); ++i) {
        // Speed comes from the raw wheel readings, before preSmooth changes them. The driven
        // wheel's RPM is the driveshaft RPM divided by the final drive.
        speedMph.push_back(wheel[i] * feetPerSecPerRpm * 3600 / 5280);
        driveWheel.push_back(driveshaft[i] / car.vehicle.finalDrive);
    }
    // Only the undriven wheel trace is smoothed, and only that smoothed trace feeds the rate of
    // change.
    preSmooth(wheel);
    const RateOfChange rate = rateOfChange(wheel, period);
    // At 50 samples per second the period is 0.02 s, and halfWindow gives 10 samples for it.
    EXPECT_EQ(10, rate.halfWindow);

    VehicleSpecs vehicle;
    vehicle.weight = car.vehicle.weightLb;
    vehicle.bore = 4.0;
    vehicle.cylinders = car.engine.cylinders;
    // Stroke is solved back from displacement = 0.7854 × bore² × stroke × cylinders, with bore² =
    // 16. For example, 350 ci over 8 cylinders gives 350 / 100.53 ≈ 3.48 inches.
    vehicle.stroke = car.engine.displacementCi / (0.7854 * 16 * vehicle.cylinders);
    vehicle.automatic = car.vehicle.converter;
    vehicle.undrivenTireRadius = car.vehicle.undrivenTireRadiusIn;
    vehicle.frontalArea = car.vehicle.frontalAreaFt2;
    vehicle.dragCoefficient = car.vehicle.dragCoefficient;
    const WeatherInputs weather{car.weather.barometer, car.weather.temperature,
                                car.weather.dewPoint, car.weather.elevation};
    const VehicleTerms terms = vehicleTerms(vehicle, weather);

    // Passes false and 1 for the last two arguments, the same pair ForceAndPowerUseFeetPerSecond
    // uses for its full force balance.
    const AccelRunResult run = accelerationRunPower(speedMph, rate.rate, rpmPerSecPerG, engine,
                                                    driveWheel, terms, false, 1);

    // Checks only from 20 % to 95 % of the pull. With 2500 to 6800 RPM that band is 3360 to 6585
    // RPM.
    const double low = startRpm + 0.2 * (endRpm - startRpm);
    const double high = startRpm + 0.95 * (endRpm - startRpm);
    int checked = 0;
    double lowest = 1e9, highest = 0;
    // Each sample at full throttle, in third gear and inside the band must be within 2 % of the
    // true torque. Its power must also be within 2 % of torque × RPM / 5252.
    for (std::size_t i = 1; i < states.size() && i < run.torque.size(); ++i) {
        if (states[i].throttle < 1 || states[i].gear != 3) continue;
        if (engine[i] < low || engine[i] > high) continue;
        const double truth = car.engine.torqueAt(states[i].engineRpm);
        EXPECT_NEAR(truth, run.torque[i], 0.02 * truth) << engine[i] << " RPM";
        const double truthPower = truth * states[i].engineRpm / 5252;
        EXPECT_NEAR(truthPower, run.power[i], 0.02 * truthPower) << engine[i] << " RPM";
        lowest = std::min(lowest, engine[i]);
        highest = std::max(highest, engine[i]);
        ++checked;
    }
    EXPECT_GT(checked, 100);
    // The lowest and highest checked RPM must each fall within 100 RPM of the band's edges, so the
    // comparison spans the band and not just part of it.
    EXPECT_LT(lowest, low + 100); // the whole band was covered
    EXPECT_GT(highest, high - 100);
}

// The same check on an inertia dyno. Here rpm[1] is the drum. The setup carries only the inertia
// factor of the dyno's inertia, so losses and relative power keep their defaults.
TEST(InertiaDynoSynth, AnEnginePullOnTheWheelGivesTheEnginesTorqueCurve) {
    synth::Engine engine;
    synth::InertiaDyno dyno; // direct drive
    synth::Car car;
    car.engine = engine;
    synth::RecordingOptions o;
    o.layout = synth::Layout::KorvalogII;
    o.dyno = true;
    o.rate = 50;
    const std::vector<synth::State> states = synth::simulateDyno(engine, dyno, o.rate, 20);
    const synth::Recording rec = synth::record(car, states, o);
    ASSERT_GE(rec.data.rpm.size(), 2u);
    const std::vector<double> engineRpm = asDoubles(rec.data.rpm[0]);
    std::vector<double> wheel = asDoubles(rec.data.rpm[1]);
    preSmooth(wheel);
    const RateOfChange rate = rateOfChange(wheel, 1.0 / rec.rate);
    InertiaDynoSetup setup;
    setup.inertiaFactor = inertiaFactor(dyno.inertia);
    const TorquePower tp = inertiaDynoPower(wheel, rate.rate, engineRpm, setup);

    const double low = dyno.startRpm + 0.2 * (dyno.endRpm - dyno.startRpm);
    const double high = dyno.startRpm + 0.95 * (dyno.endRpm - dyno.startRpm);
    int checked = 0;
    // The loop stops one sample before the end, so the last reading is never compared.
    for (std::size_t i = 1; i + 1 < states.size(); ++i) {
        if (states[i].throttle < 1 || engineRpm[i] < low || engineRpm[i] > high) continue;
        const double truth = engine.torqueAt(states[i].engineRpm);
        EXPECT_NEAR(truth, tp.torque[i], 0.02 * truth) << engineRpm[i] << " RPM";
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

} // namespace
} // namespace kvl
