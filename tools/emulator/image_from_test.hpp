#pragma once
// An existing test's recording (a test of either generation) as a logger would hold it.

#include "recording_image.hpp"

#include "formats/test_record.hpp"

#include <optional>
#include <string>

namespace kvl::emulator {

// The test's channel table, rate choice and samples (read through its .DAT); empty, with
// `error`, when the test or its raw data cannot be read.
std::optional<RecordingSource> readRecordingSource(const std::string& cfgPath, std::string& error);

// Every recorded slot's samples, by slot.
RawChannelData recordedSamples(const RawData& raw);

// A recording with the channel setup of its test (pulses per revolution, thermocouples).
RecordingSource recordingSource(const RawHeader& header, RawChannelData data,
                                const ChannelTable& channels, int rateChoice);

// The firmware version a raw data file's Product names ("Korva-Log v2.38" → 2, 38).
void versionFromProduct(const std::string& product, int& whole, int& hundredths);

} // namespace kvl::emulator
