#pragma once
// What an emulated logger holds and sends: its identification, its recording segments with each
// channel exactly as it goes over the line (preamble text and data bytes), and its configuration
// image for the text menu.

#include "logger/config_image.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kvl::emulator {

// One recorded channel as the logger sends it when asked with `command`.
struct WireChannel {
    std::uint8_t command = 0;
    std::string preamble; // the first packet's text
    std::string data;     // every data byte after the byte count, in order
};

struct Segment {
    std::vector<WireChannel> channels;
    // Second generation: the masks the logger reports (bit n = channel n + 1).
    std::uint8_t rpmMask = 0, switchMask = 0, timerMask = 0;
    std::uint32_t analogMask = 0;
};

struct LoggerImage {
    int model = 42;
    int versionWhole = 2, versionHundredths = 5;
    bool secondGeneration() const { return versionWhole >= 2; }
    // First generation: the identification's channel mask (bit n = channel n + 1 recorded).
    std::uint8_t channelMask = 0;
    int maxAnalogChannels = 20;
    // A first-generation logger has one segment.
    std::vector<Segment> segments;
    int lastSegment = 1; // 1-based
    ConfigImage config;  // what the text menu's "U" sends and "D" replaces
};

} // namespace kvl::emulator
