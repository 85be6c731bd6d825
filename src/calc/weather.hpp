#pragma once
// Air at the track: pressure, vapour pressure, density, density altitude and the relative power
// against a standard day, whose reciprocal is the correction factor.

#include <string>

namespace kvl {

class SpecStore;

struct WeatherInputs {
    double barometer = 29.92; // inches of mercury
    double temperature = 60;  // °F
    double dewPoint = 0;      // °F
    double elevation = 0;     // feet (0 when the barometer is observed at the track)
};

struct WeatherResults {
    double pressure = 0;        // inches of mercury at the track, never below 0
    double vaporPressure = 0;   // inches of mercury
    double airDensity = 0;      // pounds per cubic foot; 0 when the pressure is 0
    double relativePower = 1;   // 0.1 … 3; the correction factor is 1 / relativePower
    double densityAltitude = 0; // feet
    double dryDensityAltitude = 0;
};

// The correction factor as a test's summary and the graph show it: "Corr. Factor 1.023".
std::string correctionFactorText(const WeatherResults& air);

// Dew point (°F) from temperature (°F) and relative humidity (%); a humidity of 0 gives `previous`.
double dewPointFromHumidity(double temperature, double humidity, double previous);

// Vapour pressure (inches of mercury) of saturated air at a temperature (°F).
double saturationVaporPressure(double temperature);

// Dew point (°F, unrounded) of a vapour pressure (inches of mercury, above 0).
double dewPointOfVaporPressure(double vaporPressure);

// Vapour pressure (inches of mercury) at a dew point (°F).
double vaporPressure(double dewPoint);

// Air pressure at the track from a barometer corrected to sea level and the elevation.
double pressureAtTrack(double barometer, double elevation);

// Air density (lb/ft³) from the pressure at the track, the vapour pressure and the temperature.
double airDensity(double pressure, double vaporPressure, double temperature);

// The inputs a test's conditions give (test conditions 0 to 4), by their weather input type:
// 0, 2, 4 take relative humidity, 1, 3, 5 the dew point; 0 and 1 a sea-level barometer and the
// elevation, 2 and 3 the barometer at the track, 4 and 5 an altimeter reading; 6 the weather
// station's barometer and dew point.
WeatherInputs weatherInputsOf(const SpecStore& specs);

// Everything at once, against the dry standard day 29.92 inHg, 60 °F, dew point 0 °F.
WeatherResults computeWeather(const WeatherInputs& actual,
                              const WeatherInputs& standard = WeatherInputs{});

} // namespace kvl
