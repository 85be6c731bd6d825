#pragma once
// The first-generation lap timer: its records during the transfer, and afterwards the 16-bit lap
// channel with one value per engine sample that the raw data file stores in their place.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace kvl {

// Turns the lap timer's 4-byte groups (big-endian counts) into records in seconds. Counting starts
// one second before the first engine sample kept; an all-zero group restarts it. A record is
// negative when its count is odd; records before the start are dropped.
class LapRecorder {
  public:
    explicit LapRecorder(double clock) : clock_(clock), counts_(-clock) {}
    // `group` holds 4 bytes.
    void add(std::string_view group, std::vector<double>& records);
    int groups() const { return groups_; }

  private:
    double clock_;
    double counts_;
    int groups_ = 0;
};

struct LapMark {
    std::int64_t sample = 0; // 0-based within the lap channel
    std::int16_t value = 0;
};

// The engine sample (1-based, from `from` on) that holds no reading, if any.
using MissingEngineSample = std::function<std::optional<std::int64_t>(std::int64_t from)>;

// The non-zero values of the lap channel for `engineSamples` samples at `samplesPerSecond`: each
// record marks the sample it falls in with the time from that sample's start in 0.1 ms (sign
// kept); the record after a 0 marks -99, and a 0 record counts on from the engine's next missing
// sample, where the logger restarted.
std::vector<LapMark> lapMarks(std::vector<double> records, std::int64_t engineSamples,
                              double samplesPerSecond, const MissingEngineSample& missingFrom);

// The header's channel count of a first-generation file from the download's channel flags.
int firstGenChannelCount(int channelFlags);

} // namespace kvl
