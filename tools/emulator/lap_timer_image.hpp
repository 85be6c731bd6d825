#pragma once
// A first-generation lap channel back to the lap timer's counts that the download builds it from.
// Only channels that construction can produce come back exactly: marks at most one sample period
// after their sample's start, the first two of opposite sign (the download turns the first
// record's sign when both have the same), and no restarts of the count.

#include <cstdint>
#include <string>
#include <vector>

namespace kvl::emulator {

struct LapTimerData {
    std::string bytes; // 4-byte big-endian counts
    int inexactSamples = 0;
};

// `lap` holds one value per engine sample at `samplesPerSecond`; the timer counts at `clock`.
LapTimerData lapTimerData(const std::vector<std::int16_t>& lap, double samplesPerSecond,
                          double clock);

} // namespace kvl::emulator
