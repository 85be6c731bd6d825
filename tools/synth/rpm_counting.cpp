/*
 * Snaps RPM to what a period-counting logger can report: the divider and numerator fix the count
 * scale, and countedRpm turns an RPM into a whole count that storedWord converts.
 */
#include "rpm_counting.hpp"

#include "logger/sample_conversion.hpp"

#include <algorithm>
#include <cmath>

namespace kvl::synth {

// A 16 MHz clock gives 64, counting at 250 kHz; any clock under 125 kHz rounds to 0 and is held at
// 1.
int countDivider(double clock) {
    return std::max(1, static_cast<int>(std::lround(clock / 250000)));
}

std::int64_t rpmNumerator(double clock, int divider, double pulsesPerRevolution,
                          bool secondGeneration) {
    ChannelPreamble p;
    p.kind = PreambleKind::EngineRpm;
    p.slot = kEngineSlot;
    p.clock = clock;
    p.countRate = clock / divider;
    return conversionNumerator(p, secondGeneration, pulsesPerRevolution);
}

std::int16_t countedRpm(double rpm, std::int64_t numerator, bool secondGeneration) {
    const std::int16_t none = secondGeneration ? 0 : -99;
    if (!(rpm > 0) || numerator <= 0) return none;
    const double count = roundHalfEven(static_cast<double>(numerator) / rpm);
    if (count > kMaxPeriodCount) return none;
    // A count that rounds to 0 (a very fast shaft) reads as 1, the shortest count.
    const int u = static_cast<int>(std::max(1.0, count));
    return storedWord(static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u & 0xFF), true,
                      secondGeneration, numerator);
}

} // namespace kvl::synth
