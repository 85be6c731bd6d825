#pragma once
// A logger image's segment downloaded by the program's own channel transfer, from a scripted line
// that sends each channel's packets as the emulated logger does, and read back from the raw data
// file it wrote.

#include "logger_image.hpp"

#include "formats/raw_data.hpp"

namespace kvl::emulator {

// `source` gives the product (so the file reads with the recording's layout); the pulses go into
// the header as the download puts them there before the channels.
RawChannelData downloadSegment(const Segment& segment, const RawHeader& source,
                               const PulseSetup& pulses, int rateChoice);

} // namespace kvl::emulator
