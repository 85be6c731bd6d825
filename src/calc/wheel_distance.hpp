#pragma once
// Distance and speed from a wheel's RPM samples and its tire radius, as the speed and distance
// columns compute them. Stand-alone so the segment and slip calculations can use them before the
// full column engine exists.

#include <cstdint>
#include <span>
#include <vector>

namespace kvl {

// Feet travelled per second for each RPM of a tire of `tireRadius` inches (2·3.1416·r/12/60);
// 0 for a radius that is not positive.
double feetPerSecPerRpm(double tireRadius);

// Running distance (feet) at every sample: the sum of feet-per-second-per-RPM × period × the mean
// of the RPM now and one sample before. A negative sample (-99, no pulse) counts as a wheel at
// rest. A radius or period that is not positive gives zeros.
std::vector<double> wheelDistance(std::span<const int16_t> rpm, double tireRadius,
                                  double samplePeriod);
std::vector<double> wheelDistance(std::span<const double> rpm, double tireRadius,
                                  double samplePeriod);

// Speed (MPH) at every sample: 0.68 × feet-per-second-per-RPM × RPM; -99 stays -99.
std::vector<double> wheelSpeedMph(std::span<const double> rpm, double tireRadius);

} // namespace kvl
