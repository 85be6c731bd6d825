#pragma once
// What one download shares between its sequence (identification, segment, channel order) and the
// transfer of each channel: the link, the raw data file being written, the header being built,
// the download screen's lines and the once-per-download warnings.

#include "base/file_save.hpp"
#include "formats/raw_header.hpp"
#include "logger/serial_link.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvl {

// The download screen as the exchange sees it: four status lines and the segment choice.
class DownloadView {
  public:
    virtual ~DownloadView() = default;
    // Line 0 the logger, 1 the channel, 2 the byte count, 3 port search and packet progress.
    virtual void showStatus(int line, const std::string& text) = 0;
    // The segment to download (1-based), offered with the last recorded one chosen; nothing when
    // the user cancels.
    virtual std::optional<int> chooseSegment(int lastSegment, int segmentCount) = 0;
};

inline constexpr int kStatusLogger = 0, kStatusChannel = 1, kStatusBytes = 2, kStatusProgress = 3;

// Channel flags of a first-generation download (a second-generation one reports 1).
namespace channel_flag {
inline constexpr int Engine = 1, Axle = 2, Wheel = 4, Analog = 8, LapTimer = 128;
}

struct DownloadSession {
    DownloadSession(SerialLink& link, DownloadView& view, AtomicFileWriter& file)
        : link(link), view(view), file(file) {}

    SerialLink& link;
    DownloadView& view;
    AtomicFileWriter& file; // positioned where the next channel's samples go
    bool secondGeneration = false;
    RawHeader header; // under construction; written at the start of the file at the end
    // The logger's rate choice for its analog channels (0 to 4: every 1st, 2nd, 4th, 8th, 20th
    // tick), which decides how often a thermocouple sample is repeated.
    int rateChoice = 0;
    int channelFlags = 0;
    bool preambleWarningShown = false, configWarningShown = false;
    // First generation: the lap timer's records, seconds (negative: odd count), until the lap
    // channel is built from them.
    std::vector<double> lapRecords;
    // For the details message after a failure.
    std::string errorTrail;
    int errorCount = 0;
    // Packets that arrived damaged and were sent again, over the whole download.
    int packetsResent = 0;
    // Channel data bytes received, over the whole download.
    std::int64_t bytesReceived = 0;
};

} // namespace kvl
