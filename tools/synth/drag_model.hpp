#pragma once
// A drag pass from first principles: engine torque curve, torque converter, gears, final drive,
// tire radius, weight, rolling resistance and aerodynamic drag, integrated in small time steps.

#include <vector>

namespace kvl::synth {

struct DragCar {
    double weightLb = 3200;
    double gearRatios[3] = {2.48, 1.48, 1.00};
    double finalDrive = 3.73;
    double rearTireRadiusIn = 13.6;
    double frontTireRadiusIn = 12.4;
    double shiftRpm = 6000;
    double stallRpm = 3200;
    double idleRpm = 900;
    double drivelineEfficiency = 0.90;
    double dragCoefficient = 0.35;
    double frontalAreaFt2 = 22;
    double rollingCoefficient = 0.015;
    double airDensityRatio = 0.96; // of standard air, 29.92 inHg and 59 °F dry
};

// One instant of the pass.
struct DragState {
    double time = 0; // seconds from the start of the recording
    double engineRpm = 0;
    double driveshaftRpm = 0;
    double frontWheelRpm = 0;
    double speedMph = 0;
    double distanceFt = 0;
    double throttle = 0;     // 0..1
    int gear = 0;            // 1-based, 0 before launch
    bool transBrake = false; // held until launch
};

struct DragTruth {
    double launchTime = 0;  // seconds from the start of the recording
    double elapsedTime = 0; // launch to the finish line
    double sixtyFootTime = 0;
    double trapSpeedMph = 0;
};

// Samples the pass every 1/rate seconds: idle until launchTime, full throttle to trackFt, then
// coasting and braking for coastSeconds.
std::vector<DragState> simulateDragPass(const DragCar& car, double rate, double launchTime,
                                        double trackFt, double coastSeconds, DragTruth& truth);

} // namespace kvl::synth
