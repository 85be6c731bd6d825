/*
 * Integrates speed samples into a running distance in feet by the trapezoid rule, either from feet
 * per second directly or from RPM through the tire's feet per second per RPM.
 */
#include "calc/wheel_distance.hpp"

#include <cmath>

namespace kvl {

double feetPerSecPerRpm(double tireRadius) {
    // A NaN radius fails the test and gives 0. A 13 in radius gives 81.68 in per turn, or 6.807
    // ft, which is 0.1134 ft/s per RPM.
    if (!(tireRadius > 0) || !std::isfinite(tireRadius)) return 0;
    return 2 * 3.1416 * tireRadius / 12 / 60;
}

namespace {

// `perUnit` turns a sample into feet per second.
template <typename T>
std::vector<double> distanceOf(std::span<const T> samples, double perUnit, double samplePeriod) {
    std::vector<double> feet(samples.size(), 0.0);
    if (perUnit == 0 || !(samplePeriod > 0) || !std::isfinite(samplePeriod)) return feet;
    auto reading = [](T v) { return v < 0 ? 0.0 : static_cast<double>(v); };
    double sum = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        // At 0.01 s, readings of 100 then 120 ft/s add 0.01 × 0.5 × 220 = 1.1 ft. The first entry
        // stays 0, and an empty span gives an empty vector.
        sum += perUnit * samplePeriod * 0.5 * (reading(samples[i]) + reading(samples[i - 1]));
        feet[i] = sum;
    }
    return feet;
}

} // namespace

std::vector<double> runningDistance(std::span<const double> feetPerSecond, double samplePeriod) {
    return distanceOf(feetPerSecond, 1.0, samplePeriod);
}

std::vector<double> wheelDistance(std::span<const int16_t> rpm, double tireRadius,
                                  double samplePeriod) {
    return distanceOf(rpm, feetPerSecPerRpm(tireRadius), samplePeriod);
}

std::vector<double> wheelDistance(std::span<const double> rpm, double tireRadius,
                                  double samplePeriod) {
    return distanceOf(rpm, feetPerSecPerRpm(tireRadius), samplePeriod);
}

} // namespace kvl
