#pragma once
// Received channel bytes to the samples the raw data file stores.

#include "logger/channel_preamble.hpp"

#include <cstdint>
#include <optional>

namespace kvl {

// Rounded to the nearest whole number, a half to the even neighbour.
double roundHalfEven(double value);

// The numerator RPM samples are divided into (counts per minute of one revolution's pulses):
// second generation from the counting rate and the channel's pulses per revolution (0: none),
// first generation from the clock; a missing pulse count takes the rate as it is.
std::int64_t conversionNumerator(const ChannelPreamble& preamble, bool secondGeneration,
                                 double pulsesPerRevolution);

// One 16-bit value as sent (big-endian) to the stored sample. Values the logger marks as no
// count read 0; a first-generation 0 is a missing sample (-99). RPM kinds (and every
// first-generation slot) store numerator / count. Results beyond the 16-bit range are held at
// its ends, since a stored sample cannot say more.
std::int16_t storedWord(std::uint8_t high, std::uint8_t low, bool rpm, bool secondGeneration,
                        std::int64_t numerator);

// A switch byte: channels 21 to 24 test bits 1, 2, 4, 8.
std::int16_t storedSwitch(std::uint8_t byte, int channel);

// A second-generation timer: 32-bit little-endian counts summed, the sample the seconds since
// the start of recording.
class TimerSamples {
  public:
    explicit TimerSamples(double countRate) : countRate_(countRate) {}
    float next(std::uint32_t count);

  private:
    double countRate_;
    double counts_ = 0;
};

} // namespace kvl
