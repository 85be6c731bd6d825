#pragma once
// Distance from a wheel's speed: the running sum the distance column, the segment times and the
// time-slip match all count feet with.

#include <cstdint>
#include <span>
#include <vector>

namespace kvl {

// Feet travelled per second for each RPM of a tire of `tireRadius` inches (2·3.1416·r/12/60);
// 0 for a radius that is not positive.
double feetPerSecPerRpm(double tireRadius);

// Running distance (feet) at every sample from the first: the sum of period × the mean of the
// speed (feet per second) now and one sample before. A negative sample (-99, no pulse) counts as
// a wheel at rest. A period that is not positive gives zeros.
std::vector<double> runningDistance(std::span<const double> feetPerSecond, double samplePeriod);

// The same from a wheel's RPM and its tire radius; a radius that is not positive gives zeros.
std::vector<double> wheelDistance(std::span<const int16_t> rpm, double tireRadius,
                                  double samplePeriod);
std::vector<double> wheelDistance(std::span<const double> rpm, double tireRadius,
                                  double samplePeriod);

} // namespace kvl
