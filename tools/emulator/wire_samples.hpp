#pragma once
// Stored samples back to the values a logger sends for them, so that the download's conversion
// gives the same samples again. Each returns the closest it can and says whether it is exact.

#include <cstdint>

namespace kvl::emulator {

// An RPM count (and every first-generation slot) for the numerator `k`: a count u of 1 to 65533
// with round(k / u) = sample; 0 goes as "no count" (0xFFFF), a first-generation -99 as 0.
std::uint16_t rpmWord(std::int16_t sample, std::int64_t k, bool secondGeneration, bool& exact);

// A second-generation analog value: sent as it is; negatives cannot be sent.
std::uint16_t analogWord(std::int16_t sample, bool& exact);

// A switch sample (0 or 1) of channel 21 to 24 as its bit of the switch byte.
std::uint8_t switchByte(std::int16_t sample, int channel, bool& exact);

// Timer stamps (seconds since the start of recording) as the count increments that sum to them.
class TimerCounts {
  public:
    explicit TimerCounts(double countRate) : countRate_(countRate) {}
    std::uint32_t next(float seconds, bool& exact);

  private:
    double countRate_;
    double total_ = 0;
};

} // namespace kvl::emulator
