#include "processing/despike.hpp"

#include "formats/raw_data.hpp"

#include <algorithm>
#include <cmath>

namespace kvl {
namespace {

struct Limits {
    double low, high;     // band of the ratio to the last good value
    double dropAllowance; // beyond the band downwards
    double riseAllowance; // beyond the band upwards
};
constexpr Limits kRpmLimits{0.975, 1.025, 0.05, 0.1};
constexpr Limits kAnalogLimits{0.9, 1.1, 0.25, 0.3};
constexpr double kTrendJump = 250;

bool isSpikeStart(int32_t s, double g, double gPrev, bool analog) {
    const Limits& l = analog ? kAnalogLimits : kRpmLimits;
    if (s == 0) return true; // a drop to nothing after a reading
    const double r = s / g;
    // A signal that is moving fast may move further from one sample to the next: twice the
    // local change between the last two good values widens both allowances, and so do two
    // counts of resolution, which weigh at low readings (a wheel rolling to a stop).
    const double change = (gPrev > 0 ? 2 * std::abs(g - gPrev) / g : 0.0) + 2 / g;
    if (r < l.low - (l.dropAllowance + change)) return true;
    if (r > l.high + (l.riseAllowance + change)) return true;
    // A falling trend does not lower the bar below the last good value.
    const double trend = g + std::max(0.0, g - (gPrev > 0 ? gPrev : g));
    return !analog && s > trend + kTrendJump;
}

// A step of less than half that the next sample holds (within the band and allowance of the
// step itself) is a change of level, such as a gear change, not a spike.
bool newLevel(const std::vector<int16_t>& samples, std::size_t i, double g, bool analog) {
    const double s = samples[i];
    if (s <= 0 || !(std::abs(1 - s / g) < 0.5) || i + 1 >= samples.size()) return false;
    const double next = samples[i + 1];
    if (next == kNoReading) return false;
    const Limits& l = analog ? kAnalogLimits : kRpmLimits;
    const double r = next / s;
    return r >= l.low - l.dropAllowance && r <= l.high + l.riseAllowance;
}

} // namespace

int despikeSamples(std::vector<int16_t>& samples, bool analog) {
    int spikes = 0;
    double g = 0, gPrev = 0; // the last two good values; 0 = none yet
    const std::size_t n = samples.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int32_t s = samples[i];
        if (s == kNoReading) continue;
        if (g <= 0 || !isSpikeStart(s, g, gPrev, analog) || newLevel(samples, i, g, analog)) {
            gPrev = g;
            g = s;
            continue;
        }
        // The spike ends at the first later sample back within half of g, or at a missing one.
        std::size_t end = i + 1;
        while (end < n && end - i <= static_cast<std::size_t>(kMaxSpikeLength) &&
               samples[end] != kNoReading && !(std::abs(1 - samples[end] / g) < 0.5))
            ++end;
        if (end >= n || end - i > static_cast<std::size_t>(kMaxSpikeLength) ||
            samples[end] == kNoReading) {
            // Not a spike but a new level, a wheel coming to rest (no pulse) or the end of the
            // data: take it as it is.
            gPrev = g;
            g = s;
            continue;
        }
        const double stepSize = (samples[end] - g) / static_cast<double>(end - i + 1);
        for (std::size_t k = i; k < end; ++k)
            samples[k] =
                static_cast<int16_t>(std::lround(g + stepSize * static_cast<double>(k - i + 1)));
        ++spikes;
        // The sample that ended the spike is the next good value.
        gPrev = g;
        g = samples[end];
        i = end;
    }
    return spikes;
}

} // namespace kvl
