/*
 * Integrates a drag pass in half-millisecond steps. Each step sets throttle, gear and engine speed
 * for its phase (waiting, racing, or braking after the finish), turns converter-multiplied torque
 * into tire force, subtracts air drag and rolling resistance, then advances speed and distance.
 * Samples are taken on a fixed 1/rate grid, and the truth is filled in as marks are crossed.
 */
#include "drag_model.hpp"

#include <algorithm>
#include <cmath>

namespace kvl::synth {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kGravity = 32.174;        // ft/s²
constexpr double kStandardAir = 0.0023769; // slug/ft³
constexpr double kFtPerSecPerMph = 5280.0 / 3600.0;
// Inflates the mass to stand for the inertia of the rotating parts.
constexpr double kRotatingMassFactor = 1.08;

// Engine torque (ft·lb) at full throttle; a small-block V8 curve.
double engineTorque(double rpm) {
    // Torque is linear between points and flat beyond the ends. For example, 2500 RPM lies halfway
    // between 2000 and 3000 and gives 365; below 800 the result is 250, and above 7000 it is 320.
    const double points[][2] = {{800, 250},  {2000, 330}, {3000, 400}, {4000, 440},
                                {5000, 450}, {5800, 420}, {6500, 370}, {7000, 320}};
    if (rpm <= points[0][0]) return points[0][1];
    for (std::size_t i = 1; i < std::size(points); ++i) {
        if (rpm <= points[i][0]) {
            double f = (rpm - points[i - 1][0]) / (points[i][0] - points[i - 1][0]);
            return points[i - 1][1] + f * (points[i][1] - points[i - 1][1]);
        }
    }
    return points[std::size(points) - 1][1];
}

double wheelRpm(double speedFtPerSec, double radiusIn) {
    // Feet per second over the tire circumference in feet, times 60. A 13.6 in radius is 7.12 ft
    // around, so 88 ft/s gives about 741 RPM.
    return speedFtPerSec / (2 * kPi * radiusIn / 12.0) * 60.0;
}

} // namespace

std::vector<DragState> simulateDragPass(const DragCar& car, double rate, double launchTime,
                                        double trackFt, double coastSeconds, DragTruth& truth) {
    const double dt = 0.0005;
    const double mass = car.weightLb / kGravity * kRotatingMassFactor;
    const double rearRadiusFt = car.rearTireRadiusIn / 12.0;
    std::vector<DragState> samples;
    DragState s;
    s.gear = 0;
    s.engineRpm = car.idleRpm;
    s.transBrake = true;
    double speed = 0; // ft/s
    double finishTime = -1;
    double nextSample = 0;
    truth = {};
    truth.launchTime = launchTime;
    for (double t = 0;; t += dt) {
        if (t + 1e-9 >= nextSample) {
            s.time = nextSample;
            s.speedMph = speed / kFtPerSecPerMph;
            s.frontWheelRpm = wheelRpm(speed, car.frontTireRadiusIn);
            s.driveshaftRpm = wheelRpm(speed, car.rearTireRadiusIn) * car.finalDrive;
            samples.push_back(s);
            // The next sample time is derived from the sample count rather than by adding 1/rate,
            // so sample times do not drift. Each sample holds the state from before this step's
            // update.
            nextSample = static_cast<double>(samples.size()) / rate;
            if (finishTime >= 0 && t >= finishTime + coastSeconds) break;
        }
        bool racing = t >= launchTime && finishTime < 0;
        double force = 0;
        if (racing) {
            s.transBrake = false;
            s.throttle = 1;
            if (s.gear == 0) s.gear = 1;
            double ratio = car.gearRatios[s.gear - 1] * car.finalDrive;
            double turbineRpm = wheelRpm(speed, car.rearTireRadiusIn) * ratio;
            // Shifts when the engine at 5% converter slip would pass shiftRpm, at most one gear
            // per step.
            if (turbineRpm / 0.95 > car.shiftRpm && s.gear < 3) {
                ++s.gear;
                ratio = car.gearRatios[s.gear - 1] * car.finalDrive;
                turbineRpm = wheelRpm(speed, car.rearTireRadiusIn) * ratio;
            }
            // The converter holds the engine at stall until the turbine catches up; its torque
            // multiplication falls from 2 at stall to 1 at the coupling point.
            s.engineRpm = std::max(car.stallRpm, turbineRpm / 0.95);
            double speedRatio = turbineRpm / s.engineRpm;
            // For example, an engine at 3200 RPM with the turbine at 1600 gives a speed ratio of
            // 0.5 and a multiplication of about 1.41.
            double multiplication = speedRatio < 0.85 ? 2.0 - speedRatio / 0.85 : 1.0;
            force = engineTorque(s.engineRpm) * multiplication * ratio * car.drivelineEfficiency /
                    rearRadiusFt;
        } else if (finishTime >= 0) {
            s.throttle = 0;
            // After the finish the engine falls 4000 RPM per second until it reaches idle.
            s.engineRpm = std::max(car.idleRpm, s.engineRpm - 4000 * dt);
            force = -0.5 * car.weightLb; // braking at half a g
        } else {
            s.engineRpm = car.idleRpm;
        }
        double drag = 0.5 * kStandardAir * car.airDensityRatio * car.dragCoefficient *
                      car.frontalAreaFt2 * speed * speed;
        double rolling = speed > 0 ? car.rollingCoefficient * car.weightLb : 0;
        double accel = (force - drag - rolling) / mass;
        double before = s.distanceFt;
        // Speed is kept from going negative, so braking stops the car instead of reversing it.
        // Distance then advances with the updated speed.
        speed = std::max(0.0, speed + accel * dt);
        s.distanceFt += speed * dt;
        if (racing && before < 60 && s.distanceFt >= 60) truth.sixtyFootTime = t + dt - launchTime;
        // Once finishTime is set, racing turns false, so the elapsed time and trap speed are
        // recorded once.
        if (racing && s.distanceFt >= trackFt) {
            finishTime = t + dt;
            truth.elapsedTime = finishTime - launchTime;
            truth.trapSpeedMph = speed / kFtPerSecPerMph;
        }
    }
    return samples;
}

} // namespace kvl::synth
