/*
 * Derives the air at the track from barometer, temperature, dew point and elevation, and compares
 * it with a standard day. weatherInputsOf reads a test's conditions and turns each weather input
 * type into one WeatherInputs shape: a dew point, a sea-level barometer and an elevation.
 * computeWeather then chains pressureAtTrack, vaporPressure and airDensity. It compares the dry
 * part of the track pressure with the standard day's to give the relative power, clamped to 0.1 …
 * 3.
 */
#include "calc/weather.hpp"

#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "formats/spec_store.hpp"

#include <algorithm>
#include <cmath>

namespace kvl {
namespace {

double virtualTemperature(double temperature, double moisture) {
    // °F + 460 is Rankine and × 5/9 gives kelvin, divided by one minus the moisture share; 60 °F
    // dry gives 288.9 K. Never below 240.
    return std::max(240.0, (temperature + 460) * 0.5555555555555556 / (1 - moisture));
}

double densityAltitudeAt(double pressure, double kelvin) {
    double sigma = 33.87 * pressure * 0.28424 / kelvin;
    return 145366 * (1 - std::pow(sigma, 0.235)) - 15;
}

} // namespace

std::string correctionFactorText(const WeatherResults& air) {
    return "Corr. Factor " + formatNumber(1 / air.relativePower, "##.000");
}

double dewPointFromHumidity(double temperature, double humidity, double previous) {
    // A humidity of 0 would give a vapour pressure of 0, which dewPointOfVaporPressure divides by,
    // so the caller's value is returned instead.
    if (humidity == 0) return previous;
    double e = humidity / 100 * saturationVaporPressure(temperature);
    // Rounds to tenths, going up once the hundredths reach 0.03: 55.23 gives 55.3 and 55.22 gives
    // 55.2. Capped at 160.
    return std::min(160.0, std::floor(10 * dewPointOfVaporPressure(e) + 0.7) / 10);
}

double saturationVaporPressure(double temperature) {
    return std::exp(0.0442591 * temperature - 3.05673 - 0.00007048 * temperature * temperature);
}

double dewPointOfVaporPressure(double e) {
    return 61.036 + 58.333 * e * e - 43.378 * std::pow(e, 3) + 9.885 * std::pow(e, 4) +
           0.25274 / (e * e) - 0.00012321 / std::pow(e, 4) - 6.7289 / e;
}

double vaporPressure(double dewPoint) {
    double x = dewPoint / 100;
    return 0.0365 + 0.21244 * x + 0.60233 * x * x + 1.07668 * std::pow(x, 4);
}

double pressureAtTrack(double barometer, double elevation) {
    double d = 0.031104 * elevation;
    // An elevation of 0 returns the barometer unchanged; 29.92 at 1000 ft gives (29.92 − 0.4386) /
    // 1.0219 ≈ 28.85. Never below 0, which airDensity and computeWeather test for.
    return std::max(0.0, (barometer - 0.0141 * d) / (1 + 0.000704 * d));
}

double airDensity(double pressure, double vapor, double temperature) {
    if (pressure <= 0) return 0;
    return (pressure - 0.378 * vapor) / (0.754 * (temperature + 460));
}

WeatherInputs weatherInputsOf(const SpecStore& specs) {
    auto spec = [&](int n) { return specs.number(section::TestConditions, n); };
    const int type = static_cast<int>(spec(test_spec::WeatherInput));
    WeatherInputs in;
    in.barometer = spec(test_spec::Barometer);
    in.temperature = spec(test_spec::AirTemperature);
    in.elevation = spec(test_spec::Elevation);
    in.dewPoint = spec(test_spec::HumidityOrDewPoint);
    // Types 0, 2 and 4 hold relative humidity in the same entry, converted with 0 as the fallback,
    // so a humidity of 0 gives a dew point of 0.
    if (type == 0 || type == 2 || type == 4)
        in.dewPoint = dewPointFromHumidity(in.temperature, spec(test_spec::HumidityOrDewPoint), 0);
    // These types take the barometer as read at the track, so no elevation correction applies;
    // types 4 and 5 keep their elevation against a fixed 29.92.
    if (type == 2 || type == 3 || type == 6) in.elevation = 0;
    if (type == 4 || type == 5) in.barometer = 29.92;
    return in;
}

WeatherResults computeWeather(const WeatherInputs& actual, const WeatherInputs& standard) {
    WeatherResults r;
    r.pressure = pressureAtTrack(actual.barometer, actual.elevation);
    r.vaporPressure = vaporPressure(actual.dewPoint);
    r.airDensity = airDensity(r.pressure, r.vaporPressure, actual.temperature);
    double standardDry =
        pressureAtTrack(standard.barometer, standard.elevation) - vaporPressure(standard.dewPoint);
    double actualDry = r.pressure - r.vaporPressure;
    // When actual and standard are equal, the ratio and the root are 1 and the power is 1.176 −
    // 0.176 = 1, a correction factor of 1.000.
    double power = 1.176 * (actualDry / standardDry) *
                       std::sqrt((460 + standard.temperature) / (460 + actual.temperature)) -
                   0.176;
    r.relativePower = std::clamp(power, 0.1, 3.0);
    // With no pressure both density altitudes stay 0. The first takes 0.378 of the vapour share
    // into the virtual temperature, the dry one the whole share e/p.
    if (r.pressure > 0) {
        r.densityAltitude =
            densityAltitudeAt(r.pressure, virtualTemperature(actual.temperature,
                                                             0.378 * r.vaporPressure / r.pressure));
        r.dryDensityAltitude = densityAltitudeAt(
            r.pressure, virtualTemperature(actual.temperature, r.vaporPressure / r.pressure));
    }
    return r;
}

} // namespace kvl
