#pragma once
// How a period-counting logger reports RPM: it counts clock ticks over the pulse period and the
// download divides that count into a numerator k, so only values round(k / count) for whole
// counts of 1 to 65533 come off the logger. Recording RPM this way lets a download give back
// exactly the recorded samples.

#include <cstdint>

namespace kvl::synth {

// The widest count a logger sends; the two above it mean no count.
inline constexpr int kMaxPeriodCount = 65533;

// The second-generation clock divider that counts a channel's periods: it brings the counting
// rate near 250 kHz, so slow shafts still fit the count and fast ones keep some resolution.
int countDivider(double clock);

// The numerator the download divides counts into: second generation for a counting rate of
// clock / divider, first generation for the clock (the divider is not used).
std::int64_t rpmNumerator(double clock, int divider, double pulsesPerRevolution,
                          bool secondGeneration);

// `rpm` as the logger reports it: round(k / round(k / rpm)); a shaft too slow for the count (or at
// rest) reads as no count: 0, or -99 (missing) on the first generation.
std::int16_t countedRpm(double rpm, std::int64_t numerator, bool secondGeneration);

} // namespace kvl::synth
