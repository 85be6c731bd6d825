/*
 * Turns stored samples back into the raw words and timer counts a logger sends, each checked
 * against the download's own conversion so that converting again yields the same sample. The exact
 * flag reports whether that round trip succeeds. TimerCounts keeps a running count total across
 * calls, so stamps must be given in rising order.
 */
#include "wire_samples.hpp"

#include "logger/sample_conversion.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kvl::emulator {
namespace {

constexpr int kMaxCount = 65533;
constexpr std::uint16_t kNoCount = 0xFFFF;

// Converts a count back to a stored value, split into the high and low bytes that the download
// reads, so each candidate is judged by the real conversion.
std::int16_t storedRpm(int count, std::int64_t k, bool secondGeneration) {
    return storedWord(static_cast<std::uint8_t>(count >> 8),
                      static_cast<std::uint8_t>(count & 0xFF), true, secondGeneration, k);
}

} // namespace

std::uint16_t rpmWord(std::int16_t sample, std::int64_t k, bool secondGeneration, bool& exact) {
    exact = true;
    if (sample == 0) return kNoCount;
    // Applies only to the first generation: there -99 becomes a zero count. In the second
    // generation, -99 falls into the negative case below.
    if (sample == -99 && !secondGeneration) return 0;
    if (sample < 0 || k <= 0) {
        exact = false;
        return kNoCount;
    }
    // The counts that give `sample` form an interval around k / sample; if it holds a whole
    // number, one next to k / sample does.
    const double centre = static_cast<double>(k) / sample;
    // A few candidates around the centre, clamped to 1..65533, are enough. For example, k =
    // 6000000 and sample 3000 give a centre of 2000 and candidates 1999 to 2001. On ties the
    // smaller count is kept.
    const double from = std::clamp(std::floor(centre) - 1, 1.0, double(kMaxCount));
    const double to = std::clamp(std::ceil(centre) + 1, 1.0, double(kMaxCount));
    int best = static_cast<int>(from);
    int bestError = std::numeric_limits<int>::max();
    for (int u = static_cast<int>(from); u <= static_cast<int>(to); ++u) {
        const int error = std::abs(storedRpm(u, k, secondGeneration) - sample);
        if (error < bestError) best = u, bestError = error;
    }
    exact = bestError == 0;
    return static_cast<std::uint16_t>(best);
}

std::uint16_t analogWord(std::int16_t sample, bool& exact) {
    exact = sample >= 0;
    return static_cast<std::uint16_t>(std::max<std::int16_t>(sample, 0));
}

std::uint8_t switchByte(std::int16_t sample, int channel, bool& exact) {
    exact = sample == 0 || sample == 1;
    return sample > 0 ? static_cast<std::uint8_t>(1 << (channel - 21)) : 0;
}

std::uint32_t TimerCounts::next(float seconds, bool& exact) {
    constexpr double most = std::numeric_limits<std::uint32_t>::max();
    const double target = roundHalfEven(static_cast<double>(seconds) * countRate_);
    // The float the program makes of the running total must be `seconds` itself.
    double chosen = std::clamp(target, total_, total_ + most);
    exact = false;
    // For example, a rate of 1000 and 1.5 s give a target of 1500, and with a total already at
    // 1200 the increment is 300. If no count nearby reproduces the float, the clamped target is
    // used and exact stays false.
    for (double t = target - 4; t <= target + 4; ++t) {
        if (t < total_ || t - total_ > most) continue;
        if (static_cast<float>(t / countRate_) == seconds) {
            chosen = t;
            exact = true;
            break;
        }
    }
    const auto increment = static_cast<std::uint32_t>(chosen - total_);
    total_ = chosen;
    return increment;
}

} // namespace kvl::emulator
