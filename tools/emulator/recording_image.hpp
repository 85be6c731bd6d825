#pragma once
// A recording (a test's samples with its channel table) as the channels a logger sends for it,
// chosen so that the download's conversion stores exactly the recording's samples again.

#include "logger_image.hpp"

#include "formats/raw_data.hpp"

#include <array>
#include <optional>
#include <string>

namespace kvl::emulator {

struct RecordingSource {
    RawHeader header;
    RawChannelData data;
    PulseSetup pulses;                   // as the download takes them from the test's channel setup
    std::array<bool, 50> thermocouple{}; // second-generation analog slots 1 to 50
    int rateChoice = 0; // the specs' analog rate choice (0 to 4), for thermocouple repeats
};

struct SegmentImage {
    Segment segment;
    std::uint8_t channelMask = 0; // first generation
    bool lapTimer = false;        // first generation: the last channel is the lap timer's
    int inexactSamples = 0;       // samples the wire cannot carry; the nearest went instead
};

// The data packets are at most this long, which decides how many leading samples of a
// first-generation channel the download skips.
inline constexpr int kDataPacketBytes = 512;

// Empty, with `error`, when the recording holds a channel the logger cannot send.
std::optional<SegmentImage> segmentImage(const RecordingSource& source, int maxAnalogChannels,
                                         std::string& error);

} // namespace kvl::emulator
