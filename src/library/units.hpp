#pragma once
// English/metric conversion of a test's specs. Calculations always work in English units; specs
// are shown and stored in the units the preferences choose, so a file saved in the other system
// is converted when it is read.

#include "formats/test_record.hpp"

#include <string>

namespace kvl {

struct Workspace;

// What is being converted: the `kind` of the configuration file that was read.
namespace units_what {
inline constexpr int WholeTest = 0;
inline constexpr int EngineFile = 1;  // the engine-section groups only
inline constexpr int VehicleFile = 3; // the vehicle-section groups only
} // namespace units_what

// Factors and formats of one direction.
struct UnitFactors {
    double length;          // in <-> mm
    double distance;        // ft <-> m
    double area;            // in^2 <-> cm^2
    double temperatureStep; // a temperature difference
    double weight;          // lb <-> kg
    double force;
    double volume;   // in^3 <-> cm^3
    double torque;   // ft-lb <-> Nm
    double pressure; // the barometer
    const char* lengthFormat;
    const char* weightFormat;
    const char* volumeFormat;

    static const UnitFactors& of(bool toMetric);
};

// A frontal area (vehicle spec 7) converted or worked in square metres keeps three decimals.
inline constexpr const char* kAreaFormat = "#####0.###";

// (value - 32) * 5 / 9 to metric, value * 9 / 5 + 32 back.
double convertTemperature(double value, bool toMetric);

// The notice shown before a conversion.
std::string unitsNotice(bool toMetric, const std::string& path);

// Converts the specs of a store (and, for a whole test, the sensor texts of channel rows 1-49)
// without any message. `channels` may be null when the rows are not to be touched.
void convertSpecUnits(SpecStore& specs, ChannelTable* channels, bool toMetric, int what);

// A sensor text of a channel row converted: dyno torque calibrations and their corrections, and
// thermocouple corrections. Other texts come back unchanged.
std::string convertSensorText(const std::string& text, bool toMetric);

// Converts the current test between English and metric units after showing the notice. `what` is
// 0 for a whole test, 1 for an engine file and 3 for a vehicle file just read; `pathText` names
// the file in the notice when the test has no path of its own yet.
void convertUnits(Workspace& ws, bool toMetric, int what, const std::string& pathText);

} // namespace kvl
