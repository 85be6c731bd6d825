/*
 * Finds the stretch at a launch where the drive series jumps after the undriven series has begun
 * to move, and replaces that stretch of the drive series with a straight ramp. findLaunchSpin
 * returns the start and end samples, which smoothLaunch then rewrites.
 */
#include "calc/launch_smoothing.hpp"

#include <cmath>

namespace kvl {

LaunchSpin findLaunchSpin(const std::vector<double>& drive, const std::vector<double>& undriven,
                          double period) {
    LaunchSpin spin;
    if (!(period > 0)) return spin;
    const std::size_t n = std::min(drive.size(), undriven.size());
    // The first 1.5 s are skipped, which is 30 samples at a 0.05 s period. At periods of 0.04 s or
    // less, g compares samples two apart.
    const auto skip = static_cast<std::size_t>(std::lround(1.5 / period));
    const std::size_t g = period > 0.04 ? 1 : 2;
    std::size_t s0 = skip;
    while (s0 < n && !(undriven[s0] > 0))
        ++s0;
    if (s0 >= n) return spin;
    auto r = [&](std::size_t i) { return i < n ? drive[i] : 0.0; };

    std::size_t s1 = 0;
    std::size_t firstPositive = n;
    for (std::size_t j = s0; j + 3 * g < n; ++j) {
        if (r(j) > 0 && firstPositive == n) firstPositive = j;
        if (r(j) > 700) break;
        if (j < g || !(r(j - g) > 0) || !(r(j) > 0)) continue;
        if (!(r(j + g) > r(j) + 130) || r(j + 2 * g) < r(j + g)) continue;
        const double m = (r(j + g) + r(j + 2 * g) + r(j + 3 * g)) * 0.333;
        // With r(j)=200, r(j+g)=400, r(j+2g)=420 and r(j+3g)=430, m is about 416, more than 50
        // from 200, so the end is set at j+g.
        if (std::fabs(m - r(j)) > 50 || std::fabs(m / r(j + g) - 1) > 0.15) {
            s1 = j + g;
            break;
        }
    }
    if (s1 == 0) {
        const auto spinTime = static_cast<std::size_t>(std::floor(0.5 + 0.3 / period));
        // Without a jump, the end is placed 0.3 s past the first positive drive sample. This
        // happens only when that sample comes more than 0.3 s after the skipped start.
        if (firstPositive == n || static_cast<double>(firstPositive - skip) * period <= 0.3)
            return spin;
        s1 = firstPositive + g + spinTime;
    }
    if (s1 <= s0 || s1 >= n) return spin;
    spin = {true, s0, s1};
    return spin;
}

void smoothLaunch(std::vector<double>& drive, const LaunchSpin& spin) {
    if (!spin.found || spin.end >= drive.size() || spin.end <= spin.start) return;
    const double top = drive[spin.end];
    const auto span = static_cast<double>(spin.end - spin.start);
    for (std::size_t i = spin.start; i <= spin.end; ++i)
        drive[i] = std::round(static_cast<double>(i - spin.start) / span * top);
}

} // namespace kvl
