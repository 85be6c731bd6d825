#pragma once
// The weather input methods of the test conditions (test condition 0) and the conversions that
// keep the entered air the same when the method changes.

#include <optional>
#include <string>

namespace kvl {

class UserDialogs;

// 0 to 5 from the list, 6 "Recorded by Weather Station".
namespace weather_method {
inline constexpr int StationRecorded = 6;
inline constexpr const char* kStationName = "Recorded by Weather Station";
} // namespace weather_method

bool usesDewPoint(int method);  // 1, 3, 5, 6 (else relative humidity)
bool usesCorrected(int method); // 0, 1: a sea-level barometer and the elevation
bool usesAltimeter(int method); // 4, 5: an altimeter reading
bool usesObserved(int method);  // 2, 3, 6: the barometer at the track

// Relative humidity (%) at temperature T of air whose dew point is `dewPoint`, from the vapour
// pressures 0.05 to 2 inHg in steps of 0.025; 0 when both are 0.
double humidityFor(double temperature, double dewPoint);

// The altimeter reading (feet) for a barometer observed at the track.
double altimeterReading(double observed);

// The sea-level barometer from 15 to 40 (steps of 0.02) that reads `observed` at `elevation`.
double correctedBarometer(double observed, double elevation);

// The entries the method conversion changes.
struct WeatherEntries {
    std::string barometer, temperature, moisture, elevation; // test conditions 1 to 4
};

inline constexpr const char* kElevationPrompt =
    "What is this track's actual elevation in feet above sea level?";
inline constexpr const char* kElevationTitle = "Track Elevation";
inline constexpr const char* kElevationRetry =
    "Elevation must be between -1000 and 10000 feet.  Try again.";

// Converts the entries from one method to another so that they describe the same air. Going to a
// corrected barometer asks for the track's elevation; nothing when the user cancels.
std::optional<WeatherEntries> convertWeatherEntries(const WeatherEntries& from, int oldMethod,
                                                    int newMethod, UserDialogs& dialogs);

// The labels of entries 1, 3 and 4 by method, with their help texts.
struct WeatherLabels {
    std::string barometer, barometerHelp;
    std::string moisture, moistureHelp;
    std::string elevation, elevationHelp;
    bool barometerOn = true, temperatureOn = true, moistureOn = true, elevationOn = true;
    bool elevationKept = false; // the method leaves entry 4 as it was
};
WeatherLabels weatherLabels(int method);

} // namespace kvl
