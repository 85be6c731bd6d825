#pragma once
// The drive wheels of a drag car spin at the launch; the spike it leaves in the drive trace would
// show as a jump in every quantity built from it. The launch is replaced by a straight ramp from
// 0 to the reading where the tire hooks up.

#include <cstddef>
#include <vector>

namespace kvl {

struct LaunchSpin {
    bool found = false;
    std::size_t start = 0, end = 0; // samples s0 and s1 of the ramp
};

// Where the launch spin lies in a run's drive trace, `undriven` being the undriven wheel on the
// same samples.
LaunchSpin findLaunchSpin(const std::vector<double>& drive, const std::vector<double>& undriven,
                          double samplePeriod);

// Replaces the readings of the spin by the ramp; the trace is left alone without one.
void smoothLaunch(std::vector<double>& drive, const LaunchSpin& spin);

} // namespace kvl
