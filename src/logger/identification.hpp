#pragma once
// What a logger says about itself: the identification reply (model, firmware version, and for the
// first generation the recorded channels) and a second-generation logger's segment information.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvl {

inline constexpr std::size_t kIdentificationLength = 7;
inline constexpr std::size_t kSegmentInfoLength = 4;

struct Identification {
    int model = 0;
    std::string version; // "1.1", "2.05": whole part, a period, the hundredths without trailing 0
    bool secondGeneration = false; // firmware 2 or later
    bool fourMeg = false;          // models 41 and 42: 4-megabyte memory
    bool twentyTwoMHz = false;     // models 34 and 42
    std::uint8_t channelMask = 0;  // first generation: bit n = channel n + 1 recorded
};

bool isValidModel(int code);

// The first seven bytes of `reply`; nothing when fewer arrived or the model code is not one a
// logger sends (a streaming logger or one in its text menu answers otherwise).
std::optional<Identification> parseIdentification(std::string_view reply);

// The reply of a logger that is streaming (a SYN among its first three bytes) or showing its
// text menu, which the download first brings back to its command mode.
bool looksStreaming(std::string_view reply);
bool looksLikeTextMenu(std::string_view reply);

// The download screen's description of the logger.
std::string loggerDescription(const Identification& id);

struct SegmentInfo {
    int maxAnalogChannels = 19;      // 19 or 20; anything else reads as 19
    bool analogCountChanged = false; // the logger said neither 19 nor 20
    int reportedAnalogChannels = 0;
    int lastSegment = 0; // 1-based
    int segmentCount = 0;
};

std::optional<SegmentInfo> parseSegmentInfo(std::string_view reply);

} // namespace kvl
