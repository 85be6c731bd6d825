#pragma once
// Torque and power three ways: the angular acceleration of a known inertia (inertia dyno), a
// torque-arm load cell (absorber dyno), and a car's acceleration against its weight and drag
// (acceleration runs). Plain functions on sample arrays; every result is finite on any input.

#include "base/notices.hpp"
#include "calc/flywheel_warning.hpp"
#include "calc/weather.hpp"

#include <string>
#include <vector>

namespace kvl {

// ---- Wheel sections, inertia and the safe-speed limit ----

namespace wheel_material {
inline constexpr int Steel = 0, Aluminium = 1, UseWeight = 2;
}

struct WheelSection {
    double innerDiameter = 0; // inches, 0 for a solid disc
    double outerDiameter = 0; // inches
    double width = 0;         // inches
    int material = wheel_material::Steel;
    double weight = 0; // pounds; used as given for "Use wt"
};

// Weight (lb) of a section: given for "Use wt", else from its volume and material.
double sectionWeight(const WheelSection& section);

struct WheelInertia {
    std::vector<double> weight;  // per row, pounds
    std::vector<double> inertia; // per row, lb·ft² (rows 0 to 2 times the main wheels)
    std::vector<double> share;   // per row, % of the total
    double total = 0;
    double largestDiameter = 0; // inches
};

// Up to 10 rows are used; rows 0 to 2 belong to the main wheel (1 to 5 of them).
WheelInertia wheelInertia(const std::vector<WheelSection>& sections, int mainWheels);

// "####.00" for a weight; inertia "####.000" between 0 and 1, else "####.00"; share "####.0".
std::string weightText(double weight);
std::string inertiaText(double inertia);
std::string shareText(double share);

// The limit for the largest diameter; `rollDiameter` is section 1 of the main wheel (spec 10).
WheelLimit wheelLimit(double largestDiameter, double rollDiameter, bool chassisDyno);
// "Max OD = …, limit RPM to …" (with the roll speed for chassis dynos), or
// "RPM limit not yet determined." without sections.
std::string wheelLimitText(const WheelLimit& limit);

// ---- Inertia factor ----

// Torque (lb·ft) per RPM/s of a wheel of inertia I (lb·ft²).
double inertiaFactor(double inertia);

struct EngineInertiaSpecs {
    double bore = 0, stroke = 0; // inches
    int cylinders = 0;
    double crankWeight = 0, flywheelWeight = 0; // pounds
    double flywheelDiameter = 0;                // inches
};

double displacementOf(double bore, double stroke, int cylinders);

// The engine's own inertia (lb·ft²) at the crank.
double engineInertia(const EngineInertiaSpecs& engine);

// Fi of the dyno, with the engine's inertia referred through the dyno gear ratio when
// `withEngine`. A missing ratio or missing engine specs give a notice and leave the engine out; a
// total inertia of 0 or less gives a notice and Fi = 1.
WithNotices<double> dynoInertiaFactor(double totalInertia, bool withEngine, double gearRatio,
                                      const EngineInertiaSpecs& engine);

// ---- Coast-down losses ----

struct CoastDownResult {
    bool valid = false;         // false: cleared (a zero entry) or unusable order
    double a = 0, b = 0, c = 0; // decel (RPM/s) = a + b·RPM + c·RPM²
    double hpLoss[3] = {0, 0, 0};
    Notices notices; // an unusable order or unusual losses
};

// Three (RPM, time) pairs, the first time taken as 0.
CoastDownResult coastDownLosses(const double rpm[3], const double time[3], double totalInertia);

// ---- Rate of change of a wheel's RPM ----

inline constexpr double kNoPulse = -99;

// Smooths a trace in place, walking upwards so each reading uses the one already smoothed;
// a −99 (no pulse) reading is never blended.
void preSmooth(std::vector<double>& readings);

// Samples in 2 s, limited to 3 … 10.
int halfWindow(double samplePeriod);

struct RateOfChange {
    std::vector<double> rate; // RPM/s; the first `halfWindow` samples are empty (0)
    int halfWindow = 3;
};

// The windowed difference of an (already smoothed) trace. `shortForm` uses N = 3.
RateOfChange rateOfChange(const std::vector<double>& readings, double samplePeriod,
                          bool shortForm = false);

// ---- Inertia dyno ----

enum class TorqueReport {
    EngineTorque,         // 5252 × power / engine RPM
    WheelOverSpeedFactor, // engine RPM derived from the wheel: wheel torque / speed factor
    WheelTorque,          // chassis dyno, torque at the rollers
};

struct InertiaDynoSetup {
    double inertiaFactor = 1;    // Fi
    double a = 0, b = 0, c = 0;  // coast-down losses
    double wheelToEngine = 1;    // multiplies n and rate when the dyno RPM comes from the engine
    bool dynoFromEngine = false; // the dyno RPM is the engine channel through the ratio
    double relativePower = 1;    // R for corrected codes, else 1
    TorqueReport report = TorqueReport::EngineTorque;
    double speedFactor = 1; // engine-to-dyno speed factor for WheelOverSpeedFactor
};

struct TorquePower {
    std::vector<double> torque, power;
};

// Per sample from the dyno wheel RPM, its rate of change and the engine RPM (may be empty when
// not recorded). A rate of −99 (no pulse) gives 0.
TorquePower inertiaDynoPower(const std::vector<double>& wheelRpm, const std::vector<double>& rate,
                             const std::vector<double>& engineRpm, const InertiaDynoSetup& setup);

// ---- Absorber dyno ----

struct AbsorberSetup {
    double c0 = 0, c1 = 1, c2 = 0; // the torque channel's conversion
    double multiplier = 1;         // the column's display multiplier
    double relativePower = 1;
};

TorquePower absorberPower(const std::vector<double>& rawTorque, const std::vector<double>& rpm,
                          const AbsorberSetup& setup);

// Adds the inertia torque and power to the absorber's, sample by sample.
TorquePower combinedPower(const TorquePower& absorber, const TorquePower& inertia);

// Why torque and power cannot be measured with these channels; none when they can.
// `torqueRow` is 0 without a "Dyno Torque" channel, `wheelRow` 0 without a dyno wheel.
Notices checkDynoChannels(bool absorber, bool combined, int torqueRow, int wheelRow);

// ---- Acceleration runs (vehicle) ----

struct VehicleSpecs {
    double weight = 0; // pounds
    double bore = 0, stroke = 0;
    int cylinders = 0;
    bool automatic = false;
    double undrivenTireRadius = 0; // inches
    double frontalArea = 0;        // ft²
    double dragCoefficient = 0;
};

struct VehicleTerms {
    double effectiveWeight = 0; // We
    double rotatingInertia = 0; // Ir
    double rotatingWeight = 0;  // Wr per gear ratio²
    double rollingForce = 0;    // Fr
    double aeroCoefficient = 0; // Ka, lb per (ft/s)²
};

VehicleTerms vehicleTerms(const VehicleSpecs& vehicle, double airDensity);
inline VehicleTerms vehicleTerms(const VehicleSpecs& vehicle, const WeatherInputs& weather) {
    return vehicleTerms(vehicle, computeWeather(weather).airDensity);
}

// Limited to −3 … 5 g; 0 without a conversion.
double accelerationG(double rpmPerSecond, double rpmPerSecPerG);

struct AccelRunResult {
    std::vector<double> accel, torque, power; // g, lb·ft, HP
};

// Per sample. `speedMph` is the speed column; `rateRpmPerSec` the chosen wheel's rate of change;
// `reduced` leaves out the rolling and rotating-inertia terms (codes 18 to 21).
AccelRunResult accelerationRunPower(const std::vector<double>& speedMph,
                                    const std::vector<double>& rateRpmPerSec, double rpmPerSecPerG,
                                    const std::vector<double>& engineRpm,
                                    const std::vector<double>& driveRpm, const VehicleTerms& terms,
                                    bool reduced, double relativePower);

} // namespace kvl
