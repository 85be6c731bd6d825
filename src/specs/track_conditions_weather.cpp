/*
 * Classifies each weather input method by the barometer and moisture entry it uses, and converts
 * entries between methods. The uses* predicates drive everything else: weatherLabels turns them
 * into captions, help texts and enable flags. convertWeatherEntries first asks for an elevation
 * when moving onto a corrected barometer, then rewrites the moisture and the barometer or
 * elevation through a common observed track pressure. humidityFor and correctedBarometer invert
 * weather functions by searching a fixed grid for the closest match.
 */
#include "specs/track_conditions_weather.hpp"

#include "base/text.hpp"
#include "calc/weather.hpp"
#include "platform/user_dialogs.hpp"

#include <cmath>

namespace kvl {
namespace {

constexpr const char* kObservedHelp =
    "Observed barometer reading in inches of mercury, as read directly off a barometer instrument "
    "(not corrected to sea level for elevation).   p 51";
constexpr const char* kBarometerHelp = "Barometer reading in inches of mercury.   p 50";
constexpr const char* kAltimeterHelp =
    "Altimeter reading in feet. Altimeter should be corrected to 29.92'' at 0 elevation.   p 52";
constexpr const char* kElevationHelp = "Elevation of the track in feet above sea level.   p 50";
constexpr const char* kDewPointHelp =
    "Dew Point in degrees F is always lower than Air Temperature and describes the amount of "
    "moisture in the air.  p 51";
constexpr const char* kHumidityHelp = "Relative Humidity in % for the current air temperature "
                                      "describes the amount of moisture in the air.  p 51";

// The track's elevation, asked until it is a number from -1000 to 10000; nothing on Cancel.
std::optional<double> askElevation(UserDialogs& dialogs) {
    // Repeats until the answer is valid or cancelled. The truncated value is range-checked, so
    // "1234.7" gives 1234 and "-1000.5" passes as -1000.
    for (;;) {
        const auto answer = dialogs.input(kElevationPrompt, kElevationTitle, "0");
        if (!answer) return std::nullopt;
        const double whole = std::trunc(numberAtStart(*answer));
        if (isNumberText(*answer) && whole >= -1000 && whole <= 10000) return whole;
        dialogs.inform(kElevationRetry);
    }
}

} // namespace

bool usesDewPoint(int method) {
    return method == 1 || method == 3 || method == 5 || method == weather_method::StationRecorded;
}
bool usesCorrected(int method) {
    return method == 0 || method == 1;
}
bool usesAltimeter(int method) {
    return method == 4 || method == 5;
}
bool usesObserved(int method) {
    // Any method that is neither corrected nor altimeter counts as observed, including numbers
    // outside 0 to 6.
    return !usesCorrected(method) && !usesAltimeter(method);
}

// Tries the 79 vapour pressures 0.05 + 0.025k up to 2.0 inHg and keeps the one whose dew point is
// nearest. Ties keep the lower pressure. It then returns 100 times its ratio to the saturation
// pressure at the temperature.
double humidityFor(double temperature, double dewPoint) {
    if (temperature == 0 && dewPoint == 0) return 0;
    double nearest = 0;
    double best = INFINITY;
    for (int k = 0; k <= 78; ++k) {
        const double e = 0.05 + 0.025 * k;
        const double distance = std::abs(dewPointOfVaporPressure(e) - dewPoint);
        if (distance < best) {
            best = distance;
            nearest = e;
        }
    }
    return 100 * nearest / saturationVaporPressure(temperature);
}

// A worked value: 29.92 gives 0 ft, and 28.92 gives 1 / 0.001072, about 933 ft. Lower readings
// give higher altitudes.
double altimeterReading(double observed) {
    return (29.92 - observed) / (0.0004386 + 0.0000219 * observed);
}

// Tries the 1251 candidates from 15 to 40 in steps of 0.02 and keeps the first one whose track
// pressure at the elevation comes closest to the observed value.
double correctedBarometer(double observed, double elevation) {
    double nearest = 15;
    double best = INFINITY;
    for (int k = 0; k <= 1250; ++k) {
        const double candidate = 15 + 0.02 * k;
        const double distance = std::abs(pressureAtTrack(candidate, elevation) - observed);
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

std::optional<WeatherEntries> convertWeatherEntries(const WeatherEntries& from, int oldMethod,
                                                    int newMethod, UserDialogs& dialogs) {
    WeatherEntries to = from;
    // Asked first, so that Cancel leaves every entry as it was.
    std::optional<double> elevation;
    // The elevation is asked only when moving onto a corrected method from another kind, for
    // example from 2 to 0, but not from 0 to 1.
    if (usesCorrected(newMethod) && !usesCorrected(oldMethod)) {
        elevation = askElevation(dialogs);
        if (!elevation) return std::nullopt;
    }

    const double t = numberAtStart(from.temperature);
    const double moisture = numberAtStart(from.moisture);
    // The moisture is converted only when the dew-point kind changes, for example method 1 to 0
    // turns a dew point into a humidity.
    if (usesDewPoint(oldMethod) && !usesDewPoint(newMethod))
        to.moisture = formatNumber(humidityFor(t, moisture), "###.0");
    else if (!usesDewPoint(oldMethod) && usesDewPoint(newMethod))
        to.moisture = formatNumber(dewPointFromHumidity(t, moisture, moisture), "###.0");

    // A common observed pressure: a corrected barometer is brought to its elevation, an observed
    // barometer is taken as read, and an altimeter method reads the elevation entry against 29.92.
    double observed = 0;
    if (usesCorrected(oldMethod))
        observed = pressureAtTrack(numberAtStart(from.barometer), numberAtStart(from.elevation));
    else if (usesObserved(oldMethod))
        observed = numberAtStart(from.barometer);
    else
        observed = pressureAtTrack(29.92, numberAtStart(from.elevation));

    // Entering the observed kind sets the elevation to "0". Entering the altimeter kind leaves the
    // barometer as it was. Only a newly asked elevation rewrites a corrected barometer, and a
    // change within one kind leaves the barometer alone.
    if (usesObserved(newMethod) && !usesObserved(oldMethod)) {
        to.barometer = formatNumber(observed, "####.00");
        to.elevation = "0";
    } else if (usesAltimeter(newMethod) && !usesAltimeter(oldMethod)) {
        to.elevation = formatNumber(altimeterReading(observed), "######0");
    } else if (elevation) {
        to.barometer = formatNumber(correctedBarometer(observed, *elevation), "####.00");
        to.elevation = formatNumber(*elevation, "#####0");
    }
    return to;
}

WeatherLabels weatherLabels(int method) {
    WeatherLabels l;
    if (usesCorrected(method)) {
        l.barometer = "Corr. Barometer, \"Hg";
        l.barometerHelp = kBarometerHelp;
    } else if (usesAltimeter(method)) {
        l.barometer = "Barometer, \"Hg";
        l.barometerHelp = kBarometerHelp;
        l.barometerOn = false;
    } else {
        l.barometer = "Obs. Barometer, \"Hg";
        l.barometerHelp = kObservedHelp;
        l.elevationOn = false;
    }
    l.moisture = usesDewPoint(method) ? "Dew Point, deg F" : "Relative Humidity, %";
    l.moistureHelp = usesDewPoint(method) ? kDewPointHelp : kHumidityHelp;
    l.elevation = usesAltimeter(method) ? "Altimeter, feet" : "Elevation, feet";
    l.elevationHelp = usesAltimeter(method) ? kAltimeterHelp : kElevationHelp;
    // Method 6 already took the observed branch, so its elevationOn is false; elevationKept makes
    // refreshLabels ignore that and keep the row's state.
    if (method == weather_method::StationRecorded) {
        l.barometerOn = l.temperatureOn = l.moistureOn = false;
        l.elevationKept = true;
    }
    return l;
}

} // namespace kvl
