/*
 * Simulates a car's drive, and separately an engine on an inertia dyno, as a series of State
 * samples at a fixed rate. simulate integrates in small time steps. Each step asks the Driver for
 * a Command and picks the gear. It then derives engine RPM, flywheel torque and tire slip from the
 * clutch or converter, and balances drive force against the ForceTerms resistances. Finally it
 * stores a sample when one is due and advances speed and distance. forceTerms is computed once per
 * run from the car alone.
 */
#include "model.hpp"

#include "calc/weather.hpp"

#include <algorithm>
#include <cmath>

namespace kvl::synth {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kFeetPerSecondPerMph = 5280.0 / 3600.0;

double rpmOfWheel(double speedFtPerS, double radiusIn) {
    return speedFtPerS * 60.0 / (2 * kPi * radiusIn / 12.0);
}

} // namespace

// Linear interpolation over the curve, which needs at least one point and rising RPMs; outside the
// curve the end torque is held. At 4250 RPM the default curve gives 465 + 250/500 × (475 − 465) =
// 470 ft·lb.
double Engine::torqueAt(double rpm) const {
    if (rpm <= torqueCurve.front().first) return torqueCurve.front().second;
    for (std::size_t i = 1; i < torqueCurve.size(); ++i) {
        const auto& [r0, t0] = torqueCurve[i - 1];
        const auto& [r1, t1] = torqueCurve[i];
        if (rpm <= r1) return t0 + (rpm - r0) / (r1 - r0) * (t1 - t0);
    }
    return torqueCurve.back().second;
}

// Track pressure comes from the sea-level barometer and elevation, and vapor pressure from the dew
// point. Both go with the temperature into the program's density formula.
double Weather::airDensity() const {
    double pressure = pressureAtTrack(barometer, elevation);
    return kvl::airDensity(pressure, vaporPressure(dewPoint), temperature);
}

// The rotating term scales with displacement, is cut by 0.7 with a converter, and is divided by
// the undriven radius in feet squared. With the defaults, 0.02 × 355 × 0.7 = 4.97, and dividing by
// 1.033² gives 4.65. Effective weight is 3328 lb and rolling force 64 lb.
ForceTerms forceTerms(const Car& car) {
    const Vehicle& v = car.vehicle;
    double rotating = 0.02 * car.engine.displacementCi * (v.converter ? 0.7 : 1.0);
    double undrivenFt = v.undrivenTireRadiusIn / 12.0;
    return {1.04 * v.weightLb, rotating / (undrivenFt * undrivenFt), 0.02 * v.weightLb,
            v.frontalAreaFt2 * v.dragCoefficient * 0.5 * car.weather.airDensity() / 32.2};
}

// The Driver is asked for a command before each step's physics, and is told of the new state after
// integration through observe. It is then asked whether the distance just covered passes a beacon.
// Each sample is taken before its step is integrated, so it pairs that instant's command, gear,
// RPM and acceleration with the speed and distance reached so far.
std::vector<State> simulate(const Car& car, Driver& driver, double rate, double seconds,
                            double dt) {
    const Vehicle& veh = car.vehicle;
    const Engine& eng = car.engine;
    const ForceTerms terms = forceTerms(car);
    std::vector<State> samples;
    samples.reserve(static_cast<std::size_t>(seconds * rate) + 2);
    State s;
    s.speed = driver.initialSpeed();
    s.gear = driver.initialGear();
    s.engineRpm = eng.idleRpm;
    double engineRpm = eng.idleRpm;
    // A drive that starts rolling counts as launched with the clutch already locked, so it never
    // slips from the launch RPM.
    bool launched = s.speed > 0;
    bool clutchLocked = s.speed > 0;
    for (long step = 0;; ++step) {
        const double t = step * dt;
        const std::size_t due = samples.size();
        // The tolerance keeps rounding in step × dt from making a due sample wait one step more.
        const bool sampleNow = t + 1e-9 >= static_cast<double>(due) / rate;
        Command c = driver.command(s);
        s.transBrake = c.holdTransBrake;
        s.throttle = c.throttle;
        s.brake = c.brake;

        const double mph = s.speed / kFeetPerSecondPerMph;
        const double driveRadiusIn =
            veh.driveTireRadiusIn * (1 + veh.tireGrowthPer100Mph * (mph / 100) * (mph / 100));
        const double groundRpm = rpmOfWheel(s.speed, driveRadiusIn);
        // Up-shifts at the shift point, down-shifts when the engine would lug.
        double ratio = veh.gears[static_cast<std::size_t>(s.gear - 1)] * veh.finalDrive;
        // A held gear overrides the automatic choice, clamped to the top gear. Otherwise the gear
        // moves by at most one per step. It goes up when the current gear would put the engine
        // past shiftRpm. It goes down, under throttle, when the next lower gear would stay under
        // 80 % of it (5040 RPM with the default 6300).
        if (c.holdGear > 0) {
            s.gear = std::min(c.holdGear, static_cast<int>(veh.gears.size()));
        } else if (groundRpm * ratio > veh.shiftRpm &&
                   s.gear < static_cast<int>(veh.gears.size())) {
            ++s.gear;
        } else if (s.gear > 1 && c.throttle > 0 &&
                   groundRpm * veh.gears[static_cast<std::size_t>(s.gear - 2)] * veh.finalDrive <
                       veh.shiftRpm * 0.8) {
            --s.gear;
        }
        // Recomputed so the rest of the step uses the gear just chosen.
        ratio = veh.gears[static_cast<std::size_t>(s.gear - 1)] * veh.finalDrive;

        double wheelForce = 0;
        double slip = 0; // fraction the drive tires turn faster than the ground
        const double turbineRpm = groundRpm * ratio;
        // The engine climbs 3000 RPM per second toward 85 % of stall, which is 2890 RPM with the
        // defaults, while no force reaches the wheels.
        if (c.holdTransBrake) {
            // Held on the trans brake: the engine revs against the stalled converter.
            engineRpm = std::min(veh.stallRpm * 0.85, engineRpm + 3000 * dt);
            s.flywheelTorque = 0;
        } else if (c.throttle > 0) {
            launched = true;
            double torque = eng.torqueAt(engineRpm) * c.throttle;
            double multiplication = 1;
            if (veh.converter) {
                // The converter holds the engine near stall until the turbine catches up, and
                // multiplies torque from 2 at stall to 1 at the coupling point.
                engineRpm = std::max(veh.stallRpm * c.throttle + eng.idleRpm * (1 - c.throttle),
                                     turbineRpm / 0.96);
                torque = eng.torqueAt(engineRpm) * c.throttle;
                // A turbine at 1700 RPM against an engine at 3400 gives a speed ratio of 0.5 and a
                // multiplication of 2 − 0.5/0.85 ≈ 1.41. From a ratio of 0.85 up, the
                // multiplication is exactly 1.
                double speedRatio = turbineRpm / engineRpm;
                multiplication = speedRatio < 0.85 ? 2.0 - speedRatio / 0.85 : 1.0;
            } else {
                // Launching, the clutch slips at the launch RPM until the gearbox catches up;
                // from then on it is locked.
                double launch = veh.clutchLaunchRpm * c.throttle + eng.idleRpm * (1 - c.throttle);
                // Once locked, the clutch stays locked until the car rests off throttle. From then
                // on the engine follows the gearbox, never below idle.
                if (turbineRpm >= launch) clutchLocked = true;
                engineRpm = clutchLocked ? std::max(turbineRpm, eng.idleRpm) : launch;
            }
            // The cap comes after torque was read: the converter path read it at the RPM above,
            // the clutch path at the previous step's RPM.
            engineRpm = std::min(engineRpm, eng.redlineRpm);
            s.flywheelTorque = torque;
            wheelForce =
                torque * multiplication * ratio * kDrivelineEfficiency / (driveRadiusIn / 12.0);
            // The tires spin when asked for more than they can give; the spin dies as the car
            // gains speed and weight moves onto them.
            double grip = veh.launchGrip * veh.weightLb * (1 + std::min(1.0, mph / 60));
            // Grip is launchGrip × weight at rest and doubles by 60 MPH: 0.9 × 3200 = 2880 lb with
            // the defaults. A default launch at 3400 RPM asks for 438 × 2 × 9.25 × 0.95 / 1.133 ≈
            // 6790 lb, so the force is cut to grip.
            if (wheelForce > grip) {
                // The launch above slips 0.08 + 0.3 × 3910 / 2880 ≈ 0.49. Within grip, slip rises
                // linearly to 3 % at the limit.
                slip = std::min(0.6, 0.08 + 0.3 * (wheelForce - grip) / grip);
                wheelForce = grip;
            } else {
                slip = 0.03 * wheelForce / grip;
            }
        } else {
            // Off throttle, RPM is set 2500 RPM/s × dt below the lesser of itself and the gearbox
            // speed, floored at idle.
            engineRpm = std::max(eng.idleRpm, std::min(engineRpm, turbineRpm) - 2500 * dt);
            if (s.speed <= 0) clutchLocked = false;
            s.flywheelTorque = 0;
        }
        s.engineRpm = engineRpm;

        const double moving = s.speed > 0 ? 1 : 0;
        // Rolling resistance acts only while moving and rises 1 % per ft/s. Full brake adds a
        // force equal to the car's weight.
        const double resist = moving * (1 + 0.01 * s.speed) * terms.rollingForce +
                              terms.aeroCoefficient * s.speed * s.speed +
                              c.brake * 1.0 * veh.weightLb;
        // Weights stand in for masses, so force over weight is acceleration in g. In first gear
        // the ratio is 2.48 × 3.73 = 9.25, so the defaults add 4.65 × 85.6 ≈ 398 lb to 3328.
        const double mass = terms.effectiveWeight + ratio * ratio * terms.rotatingWeight;
        double accelG = (wheelForce - resist) / mass;
        // A stopped car is never pushed backward by resistance or brake.
        if (s.speed <= 0 && accelG < 0) accelG = 0;
        s.accelG = accelG;
        s.lateralG = s.speed * s.speed * c.curvature / 32.174;
        s.steering = std::atan(108.0 / 12.0 * c.curvature) * 180 / kPi * 16; // 16:1 steering
        // The drive wheels read zero at rest until the first throttle. After that they carry slip
        // on top of the ground RPM of the grown tire.
        s.driveWheelRpm = groundRpm * (1 + slip) * (launched || s.speed > 0 ? 1 : 0);
        s.undrivenWheelRpm = rpmOfWheel(s.speed, veh.undrivenTireRadiusIn);

        if (sampleNow) {
            s.time = static_cast<double>(due) / rate;
            samples.push_back(s);
            samples.back().beacon = false;
            // Stops once the sample count passes seconds × rate, so a run holds seconds × rate
            // (rounded down) + 1 samples.
            if (samples.size() > static_cast<std::size_t>(seconds * rate)) break;
        }
        const double before = s.distance;
        // Speed is advanced first and distance uses the new speed. Speed is floored at zero.
        s.speed = std::max(0.0, s.speed + accelG * 32.174 * dt);
        s.distance += s.speed * dt;
        s.time = t + dt;
        driver.observe(t + dt, s);
        // The newest sample is at or before t + dt, so the offset is never negative.
        if (driver.passesBeacon(before, s.distance) && !samples.empty()) {
            // The pass belongs to the sample period it falls in.
            State& last = samples.back();
            last.beacon = true;
            last.beaconOffset = t + dt - last.time;
        }
    }
    return samples;
}

std::vector<State> simulateDyno(const Engine& engine, const InertiaDyno& dyno, double rate,
                                double seconds) {
    const double dt = 0.0005;
    // Torque per RPM/s of the wheel; through the gears the engine sees it divided by ratio².
    const double fi = 2 * kPi * dyno.inertia / 32.17 / 60;
    // Engine RPM/s is torque × ratio² / fi. With 390 lb·ft², fi ≈ 1.27, so 420 ft·lb at a 1:1
    // ratio adds about 331 RPM per second.
    const double ratioSquared = dyno.gearRatio * dyno.gearRatio;
    std::vector<State> samples;
    State s;
    s.engineRpm = dyno.startRpm;
    bool pulled = false;
    // Runs until seconds × rate + 1 samples exist. Each sample is taken before its step's update.
    for (long step = 0; samples.size() <= static_cast<std::size_t>(seconds * rate); ++step) {
        const double t = step * dt;
        if (t + 1e-9 >= static_cast<double>(samples.size()) / rate) {
            s.time = static_cast<double>(samples.size()) / rate;
            s.undrivenWheelRpm = s.engineRpm / dyno.gearRatio;
            samples.push_back(s);
        }
        // There are three phases. Before pullTime the engine holds startRpm on light throttle with
        // no torque. It then pulls at full throttle until endRpm. After that, RPM falls 1500 per
        // second back to startRpm, and the pulled flag keeps the pull from repeating.
        const bool pulling = t >= dyno.pullTime && !pulled;
        s.throttle = pulling ? 1 : 0.15;
        s.flywheelTorque = pulling ? engine.torqueAt(s.engineRpm) : 0;
        if (pulling) {
            s.engineRpm += s.flywheelTorque * ratioSquared / fi * dt;
            if (s.engineRpm >= dyno.endRpm) pulled = true;
        } else if (pulled) {
            s.engineRpm = std::max(dyno.startRpm, s.engineRpm - 1500 * dt);
        }
    }
    return samples;
}

} // namespace kvl::synth
