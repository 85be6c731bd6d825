#include "calc/wheel_distance.hpp"

#include <cmath>

namespace kvl {

double feetPerSecPerRpm(double tireRadius) {
    if (!(tireRadius > 0) || !std::isfinite(tireRadius)) return 0;
    return 2 * 3.1416 * tireRadius / 12 / 60;
}

namespace {

template <typename T>
std::vector<double> distanceOf(std::span<const T> rpm, double tireRadius, double samplePeriod) {
    std::vector<double> feet(rpm.size(), 0.0);
    const double perRpm = feetPerSecPerRpm(tireRadius);
    if (perRpm == 0 || !(samplePeriod > 0) || !std::isfinite(samplePeriod)) return feet;
    auto reading = [](T v) { return v < 0 ? 0.0 : static_cast<double>(v); };
    double sum = 0;
    for (std::size_t i = 1; i < rpm.size(); ++i) {
        sum += perRpm * samplePeriod * 0.5 * (reading(rpm[i]) + reading(rpm[i - 1]));
        feet[i] = sum;
    }
    return feet;
}

} // namespace

std::vector<double> wheelDistance(std::span<const int16_t> rpm, double tireRadius,
                                  double samplePeriod) {
    return distanceOf(rpm, tireRadius, samplePeriod);
}

std::vector<double> wheelDistance(std::span<const double> rpm, double tireRadius,
                                  double samplePeriod) {
    return distanceOf(rpm, tireRadius, samplePeriod);
}

std::vector<double> wheelSpeedMph(std::span<const double> rpm, double tireRadius) {
    const double perRpm = 0.68 * feetPerSecPerRpm(tireRadius);
    std::vector<double> mph(rpm.size(), 0.0);
    for (std::size_t i = 0; i < rpm.size(); ++i)
        mph[i] = rpm[i] == -99 ? -99 : (std::isfinite(rpm[i]) ? perRpm * rpm[i] : 0.0);
    return mph;
}

} // namespace kvl
