#pragma once
// The download's side of a logger image, as the download treats a channel's bytes: skips the
// leading samples of the first data packet, converts, repeats thermocouple samples and pads the
// first generation's slots.

#include "logger_image.hpp"

#include "formats/raw_data.hpp"

namespace kvl::emulator {

RawChannelData decode(const Segment& segment, bool secondGeneration, const PulseSetup& pulses,
                      int rateChoice);

} // namespace kvl::emulator
