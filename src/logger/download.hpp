#pragma once
// Downloading a logger's memory into a test's raw data file: identify the logger (bringing it out
// of streaming or its text menu first), find the port it answers on, pick a second-generation
// segment and match the recorded channels, then transfer every recorded channel in a fixed order.
// The file is written beside the test and replaces the old one only when the download succeeds.

#include "formats/application_type.hpp"
#include "formats/test_record.hpp"
#include "logger/download_session.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kvl {

enum class DownloadMode { Download, CompareConfiguration, SaveConfiguration, CheckMemory };

struct DownloadRequest {
    std::string path; // the test's path without extension; the samples go to path + ".DAT"
    int port = 1;     // 1 to 20; the search may move on
    double enginePpr = 0;
    std::array<double, 4> channelPpr{}; // RPM channels 2 to 5
    DownloadMode mode = DownloadMode::Download;
    bool autoCheckOtherPorts = false;
    // The abort button's caption, asked as a question when the user presses it while the logger
    // is being identified.
    std::string abortCaption = "Abort Starting New Test";
    // Only a road-racing program may download a 30-channel logger on smaller logger specs.
    ApplicationType applicationType = ApplicationType::DragRacing;
    std::string loggerTypeName; // the specs' logger type as the user knows it
    // Configuration modes: called with the identified logger's link and its number of recording
    // segments, instead of downloading.
    std::function<void(SerialLink&, int segmentCount)> configure;
};

struct DownloadResult {
    int channelFlags = 0; // 0: failed
    bool nothingForSegment = false;
    int port = 0;        // the port that answered
    std::string model;   // "42"
    std::string version; // "2.05"
    bool secondGeneration = false;
    int segment = 0; // second generation: the segment downloaded
    int packetsResent = 0;
    std::int64_t bytesReceived = 0; // channel data, as the logger sent it
    explicit operator bool() const { return channelFlags != 0; }
};

// `test` supplies the logger specs (type, rate choice) and channel table, whose 'Used' flags the
// download may bring in line with the logger; the request's `applicationType` decides whether a
// 30-channel logger on smaller specs may go on.
DownloadResult downloadLogger(const DownloadRequest& request, TestRecord& test, SerialLink& link,
                              DownloadView& view);

} // namespace kvl
