#pragma once
// The acceleration, torque, power and brake-specific fuel columns of a run: the test's specs and
// channel roles turned into the inputs of the dyno and acceleration-run formulas, one column per
// call, per sample (the caller converts units and gathers the samples into RPM bins).

#include "base/notices.hpp"
#include "calc/dyno_power.hpp"
#include "calc/quantity_codes.hpp"
#include "formats/application_type.hpp"
#include "formats/test_record.hpp"
#include "library/preferences.hpp"
#include "processing/speed_channels.hpp"

#include <string>
#include <vector>

namespace kvl {

// Plot-type codes of the columns built here.
bool isPowerCode(int code);
bool isCorrectedPowerCode(int code); // 16, 17, 20, 21: divided by the relative power

// Weight, engine size, transmission, undriven tire, frontal area and drag of the test.
VehicleSpecs vehicleSpecsOf(const TestRecord& test);
// Bore, stroke, cylinders, crank and flywheel of the engine specs.
EngineInertiaSpecs engineInertiaSpecsOf(const TestRecord& test);
// The test option 'Correct for Eng Inertia Effects' of the dyno build, kept with the test.
bool engineInertiaCorrection(const TestRecord& test);
std::string engineInertiaCorrectionText(bool on);
// The ten wheel sections of the dyno specs and the inertia of the whole dyno.
std::vector<WheelSection> wheelSectionsOf(const TestRecord& test);
WheelInertia dynoWheelInertiaOf(const TestRecord& test);

// What the inertia-dyno setup needs besides the specs.
struct InertiaDynoOptions {
    double dynoRatio = 1;        // engine revolutions per dyno revolution
    bool engineInertia = false;  // 'Correct for Eng Inertia Effects'
    bool engineRecorded = false; // an engine RPM column is at hand
    double relativePower = 1;    // R of the weather correction, or 1
};

// Fi (with the engine's inertia when asked, and its notices), the coast-down losses, the
// bringing of an engine-channel trace to the dyno wheel, and what the torque column reports by
// dyno type and the chassis-dyno torque preference.
WithNotices<InertiaDynoSetup> inertiaDynoSetupOf(const TestRecord& test,
                                                 const Preferences& preferences,
                                                 const SpeedChannels& roles,
                                                 const InertiaDynoOptions& options);

// The torque channel's conversion through its sensor text; all zero without a torque row.
AbsorberSetup absorberSetupOf(const TestRecord& test, const Preferences& preferences,
                              const SpeedChannels& roles, double multiplier, double relativePower);

// The samples of one run, all at one rate and of one length (a shorter series reads 0 beyond
// its end). RPM series hold the stored readings (−99 where a sample holds no reading).
struct PowerInputs {
    double samplePeriod = 0; // seconds
    // Dyno build: the dyno wheel row (roles.driveRow) as recorded, before any rewrite of the
    // engine row. Vehicle: the undriven wheel row (roles.otherWheelRow); empty without one.
    std::vector<double> wheelRpm;
    // The engine row (in the dyno build after the engine RPM has been derived from the dyno
    // where the dyno type asks for it); empty when the engine RPM is not recorded.
    std::vector<double> engineRpm;
    // Vehicle: the drive row (driveshaft or driven wheels, roles.driveRow); empty without one.
    std::vector<double> driveRpm;
    // Vehicle speed, MPH (code 4 with factor 1); empty: MPH per RPM × the RPM of the wheel
    // that gives the acceleration.
    std::vector<double> speedMph;
    // Absorber dyno: the torque row's raw readings.
    std::vector<double> torqueCounts;
    // Code 23: the fuel-flow column (code 24 with factor 1); empty without a fuel channel.
    std::vector<double> fuelFlow;
    double dynoRatio = 1;       // engine revolutions per dyno revolution (ConvSingleDynoRPM)
    bool engineInertia = false; // 'Correct for Eng Inertia Effects'
};

// Column `code` (5, 6, 7, 16 to 21, 23) per sample: acceleration in g (dyno build: engine RPM per
// second), torque in lb·ft, power in HP, brake-specific fuel in fuel units per HP; times
// `multiplier`. `relativePower` is used by the corrected codes only. A sample whose rate of
// change cannot be taken for a missing reading reads −99; the first samples of a windowed column
// read 0 until the window fits. A column that cannot be computed is all 0 and says why in its
// notices, each once.
WithNotices<std::vector<double>> powerColumn(int code, const PowerInputs& in,
                                             const TestRecord& test, const Preferences& preferences,
                                             ApplicationType type, const SpeedChannels& roles,
                                             double multiplier, double relativePower);

} // namespace kvl
