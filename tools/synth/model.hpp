#pragma once
// The physics behind a synthesized recording: an engine with a torque curve and inertia, a clutch
// or torque converter, gears with shift points, final drive, tires that grow with speed and spin
// at launch, and the vehicle's weight, rolling resistance and air drag. The vehicle force balance
// is the one the program's acceleration-run power uses (effective weight 1.04 W, rotating inertia
// referred through the gear ratio, rolling 0.02 W (1 + 0.01 v), air drag, 95 % driveline), so the
// power the program computes from the recording can be held to the truth.

#include <vector>

namespace kvl::synth {

struct Engine {
    double displacementCi = 355;
    int cylinders = 8;
    // Full-throttle flywheel torque (ft·lb) at RPM points, linear between them.
    std::vector<std::pair<double, double>> torqueCurve = {
        {1000, 300}, {2000, 360}, {3000, 420}, {4000, 465}, {4500, 475},
        {5000, 470}, {5500, 455}, {6000, 430}, {6500, 395}, {7000, 350}};
    double idleRpm = 900;
    double redlineRpm = 7000;
    double torqueAt(double rpm) const;
};

struct Weather {
    double barometer = 29.92;  // corrected to sea level, inHg
    double temperature = 75;   // °F
    double dewPoint = 50;      // °F
    double elevation = 600;    // feet
    double airDensity() const; // lb/ft³, the program's formula
};

struct Vehicle {
    double weightLb = 3200;
    std::vector<double> gears = {2.48, 1.48, 1.00};
    double finalDrive = 3.73;
    double driveTireRadiusIn = 13.6;   // at rest
    double tireGrowthPer100Mph = 0.02; // drive tire radius grows by this fraction at 100 MPH, ∝ v²
    double undrivenTireRadiusIn = 12.4;
    bool converter = true; // else a clutch
    double stallRpm = 3400;
    double clutchLaunchRpm = 5000;
    double shiftRpm = 6300;
    double dragCoefficient = 0.36;
    double frontalAreaFt2 = 21;
    double launchGrip = 0.9; // drive force limit at launch, in units of the weight
};

// One instant of a drive.
struct State {
    double time = 0;     // seconds from the start of the recording
    double distance = 0; // feet from the start of the recording
    double speed = 0;    // ft/s
    double accelG = 0;   // longitudinal acceleration, g
    double lateralG = 0;
    double engineRpm = 0;
    double driveWheelRpm = 0;    // the driven tires, slip and growth included
    double undrivenWheelRpm = 0; // true ground speed
    double flywheelTorque = 0;   // ft·lb delivered by the engine
    double throttle = 0;         // 0..1
    double brake = 0;            // 0..1
    double steering = 0;         // degrees at the wheel, positive right
    int gear = 1;
    bool transBrake = false;
    bool beacon = false;     // a lap beacon passed during this sample
    double beaconOffset = 0; // seconds from the sample's time to the pass
};

// What the driver asks for at a moment: throttle, brake, the lateral curvature of the road.
struct Command {
    double throttle = 0;
    double brake = 0;
    double curvature = 0; // 1/ft, positive turning right
    bool holdTransBrake = false;
    int holdGear = 0; // 0: the transmission shifts by itself
};

class Driver {
  public:
    virtual ~Driver() = default;
    virtual Command command(const State& s) = 0;
    // The beacon positions along the course (feet), for lap marks.
    virtual bool passesBeacon(double from, double to) const {
        (void)from, (void)to;
        return false;
    }
    // Called after every integration step with the exact time, for the truth.
    virtual void observe(double time, const State& s) { (void)time, (void)s; }
    // The speed (ft/s) and gear the drive starts with.
    virtual double initialSpeed() const { return 0; }
    virtual int initialGear() const { return 1; }
};

struct Car {
    Engine engine;
    Vehicle vehicle;
    Weather weather;
};

// Integrates the drive in steps of dt and keeps a state every 1/rate seconds for `seconds`.
std::vector<State> simulate(const Car& car, Driver& driver, double rate, double seconds,
                            double dt = 0.0005);

// An engine on an inertia dyno: the absorber holds the engine at `startRpm` until `pullTime`,
// then the engine accelerates the wheel at full throttle up to `endRpm` (wheel RPM/s = torque ×
// gearRatio / Fi, Fi = 2π I / 32.17 / 60 torque per RPM/s of the wheel, I in lb·ft²), and the
// absorber brings it back down. The wheel turns at engine RPM / gearRatio (kept in
// undrivenWheelRpm).
struct InertiaDyno {
    double inertia = 390; // lb·ft² of the wheel
    double gearRatio = 1; // engine revolutions per dyno revolution
    double startRpm = 3000, endRpm = 7000, pullTime = 3;
};
std::vector<State> simulateDyno(const Engine& engine, const InertiaDyno& dyno, double rate,
                                double seconds);

// The program's vehicle terms, shared by the simulation and the truth.
struct ForceTerms {
    double effectiveWeight; // 1.04 W
    double rotatingWeight;  // Wr per gear ratio²
    double rollingForce;    // Fr = 0.02 W
    double aeroCoefficient; // Ka, lb per (ft/s)²
};
ForceTerms forceTerms(const Car& car);

constexpr double kDrivelineEfficiency = 0.95;

} // namespace kvl::synth
