/*
 * Builds the first-generation lap channel in two stages. During the transfer, LapRecorder adds up
 * the lap timer's 4-byte counts and turns the running total into signed seconds. Afterwards,
 * lapMarks walks the engine samples and places each record in the sample where it falls.
 * firstGenChannelCount gives the header's channel count, including the extra block for the lap
 * channel.
 */
#include "logger/lap_channel.hpp"

#include "logger/download_session.hpp"
#include "logger/sample_conversion.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace kvl {
namespace {

int signOf(double value) {
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

// The value lapMarks writes for the record after a zero record.
constexpr std::int16_t kMissing = -99;
// A computed -99 would read as the marker.
constexpr std::int16_t kMissingStandIn = -100;

std::int16_t markValue(double seconds) {
    // Tenths of milliseconds, held to the int16 range before rounding: 4 seconds gives 40000,
    // stored as 32767.
    const double held = std::clamp(seconds * 10000, -32768.0, 32767.0);
    const auto value = static_cast<std::int16_t>(roundHalfEven(held));
    return value == kMissing ? kMissingStandIn : value;
}

} // namespace

void LapRecorder::add(std::string_view group, std::vector<double>& records) {
    ++groups_;
    std::uint32_t count = 0;
    // The first four bytes are read big-endian: bytes 00 00 01 00 give 256.
    for (char c : group.substr(0, 4))
        count = count << 8 | static_cast<std::uint8_t>(c);
    if (count == 0)
        counts_ = 0;
    else
        counts_ += count;
    // counts_ starts at minus one clock's worth, so records stay below zero and are dropped until
    // a second of counts has built up. A clock of zero or less gives no record, which also avoids
    // the division.
    if (counts_ < 0 || clock_ <= 0) return;
    const double seconds = counts_ / clock_;
    records.push_back(count % 2 == 1 ? -seconds : seconds);
}

std::vector<LapMark> lapMarks(std::vector<double> records, std::int64_t engineSamples,
                              double samplesPerSecond, const MissingEngineSample& missingFrom) {
    std::vector<LapMark> marks;
    if (samplesPerSecond <= 0 || records.empty()) return marks;
    // Only the first pair is checked: when both records have the same sign, the first one is
    // flipped.
    if (records.size() >= 2 && signOf(records[0]) == signOf(records[1])) records[0] = -records[0];
    const double dt = 1 / samplesPerSecond;
    std::size_t next = 0;
    double record = records[next++];
    bool previousZero = false;
    std::int64_t offset = 0;
    for (std::int64_t i = 1; i <= engineSamples; ++i) {
        // The loop skips ahead while the record lies beyond the end of the next sample. With dt
        // 0.1 and record 0.35, i=3 is the first sample past this check (0.4 > 0.35). The mark then
        // goes at sample 2 with 0.35 - 0.3 = 0.05 s, stored as 500.
        if ((static_cast<double>(i - offset) + 1) * dt <= std::fabs(record)) continue;
        std::int16_t value = kMissing;
        if (!previousZero) {
            const double seconds = std::fabs(record) - static_cast<double>(i - offset) * dt;
            value = markValue(record < 0 ? -seconds : seconds);
        }
        marks.push_back({i - 1, value});
        if (next == records.size()) break; // what follows lies beyond the data
        previousZero = record == 0;
        record = records[next++];
        // After a zero record, later records are counted from the engine's next missing sample at
        // or after i, where the logger restarted.
        if (record == 0)
            if (std::optional<std::int64_t> missing = missingFrom(i)) offset = *missing;
    }
    return marks;
}

int firstGenChannelCount(int channelFlags) {
    const int slots = channelFlags & ~channel_flag::LapTimer;
    // Engine|Axle (3) gives 2 blocks, or 3 with the lap timer. Engine|Analog (9) gives 4, and
    // still 4 with the lap timer.
    const int highest = std::bit_width(static_cast<unsigned>(slots));
    if ((channelFlags & channel_flag::LapTimer) == 0) return highest;
    // One more block for the lap channel, except that a logger reaching the wheel or analog slot
    // stays at four.
    return highest <= 2 ? highest + 1 : highest == 5 ? 5 : 4;
}

} // namespace kvl
