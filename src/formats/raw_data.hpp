#pragma once
// The raw data file of a test: its header, the samples of each channel, the writers, cutting out a
// span of samples and rescaling stored RPM values.
//
// Every read is bounded by the row's block and by the end of the file, so a header that claims more
// than the file holds yields only what is there.

#include "base/file_save.hpp"
#include "formats/raw_header.hpp"
#include "formats/test_record.hpp"
#include "platform/user_dialogs.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kvl {

inline constexpr int16_t kNoReading = -99; // first generation: the logger saw no pulse
inline constexpr int kFirstTimerRow = 30;  // rows from here on are the lap-timer slots

// The test's raw data file: the sibling ".DAT" of its configuration file, found in any case.
std::string rawDataPath(const TestRecord& test);

// Reads the header of `path` into test.rawHeader and sets the generation flag and layout.
// A file that cannot be opened or is shorter than its header sets every sample count to 0 (EngPts,
// AxlePts, WheelPts and the second-generation NumPts) without a message. A Product without
// "Korva-Log" shows the damaged-file message and also zeroes the counts. True when a usable
// header was read.
bool openRawHeader(TestRecord& test, UserDialogs& dialogs, const std::string& path);

// Writes the header of the file's generation at position 1 of an existing file.
bool writeRawHeader(const RawHeader& header, const std::string& path);

// Where a row of the channel table lives in the file of this header.
enum class SlotGroup { None, Block, Rpm, Analog, Timer };
struct RowSlot {
    SlotGroup group = SlotGroup::None;
    int index = 0; // 1-based block (first generation) or slot number
};
RowSlot rowSlot(const RawHeader& header, int row);

// The number of samples the header gives a row (0 when the row is not in the file).
int32_t channelSampleCount(const RawHeader& header, int row);

// The `first` argument of readChannelSamples for 0-based sample `sample` of a row: second
// generation the 1-based byte position Strt + 2 × sample, first generation the sample index
// counted from DataStartByteCh1 (block offset + sample). 0 for a row not in the file.
int64_t channelPosition(const RawHeader& header, int row, int64_t sample = 0);

// The sample rate of a row: first generation FreqHz1, or the row's own rate field (FreqHz2,
// FreqHz3) when it is neither 0 nor -99; second generation Clock ÷ Freq of the row's slot rounded,
// halves upward. 0 when the slot has no rate (Freq 0, a timer or unknown row).
int channelRate(const RawHeader& header, int row);

// Reads one channel. `first` addresses the first wanted input sample as channelPosition() gives it.
// Output i (i = 0 … last) is the input sample i × step after the first, in both generations, so
// `last` bounds the output count and the input span is last × step + 1 samples. A step below 1
// counts as 1.
// The result stops early where the row's block or the file ends; it is empty for a row not in the
// file, a `first` outside the row's block or a negative `last`.
// The lap-beacon channel of a first-generation file (channel 3 when FreqHz3 is -99) is grouped:
// output i covers the `step` inputs from i × step on; it starts as 0, a -99 input sets -99 and ends
// the group, any other non-zero input v at group place j sets sign(v) × (|v| + j × p), p being the
// sample period in 0.1 ms; a later one replaces an earlier one. Rows from 30 on read nothing here
// (see readTimerSlot).
std::vector<int16_t> readChannelSamples(const RawHeader& header, const std::string& datPath,
                                        int row, int64_t first, int32_t last, int step = 1);
// The same on the test's own raw data file with its header in memory. Finding the file costs a
// folder look-up: a caller reading many channels takes rawDataPath() once and uses the above.
std::vector<int16_t> readChannelSamples(const TestRecord& test, int row, int64_t first,
                                        int32_t last, int step = 1);

// The values of timer slot row − 29 (rows 30 and above of a second-generation file), indices from
// 0; NumPts values, fewer when the file ends first, none for an empty or unknown slot.
std::vector<float> readTimerSlot(const RawHeader& header, const std::string& datPath, int row);

// The samples of a whole recording as the downloads and the recording synthesizer produce them.
struct RawChannelData {
    // First generation: channel k in blocks[k − 1], at most 5; blocks 4 and 5 must be as long as
    // block 1 (the header has no count of their own).
    std::vector<std::vector<int16_t>> blocks;
    // Second generation: RPM slot k in rpm[k − 1] (at most 10), analog slot k in analog[k − 1]
    // (at most 50), timer slot k in timers[k − 1] (at most 10).
    std::vector<std::vector<int16_t>> rpm, analog;
    std::vector<std::vector<float>> timers;
};

// Writes a whole raw data file of the header's generation: the samples from position 103 or 1635,
// blocks in the order above without gaps, then the header. Fills in the header: first generation
// Channels, DataStartByteCh1, EngPts, AxlePts, WheelPts; second generation Strt and NumPts of every
// RPM, analog and timer slot (0 for slots without samples). The file is replaced through a
// temporary file, so a failed write leaves the old one.
SaveResult writeRawDataFile(const std::string& path, RawHeader& header, const RawChannelData& data);

// Extraction modes.
namespace extract_mode {
inline constexpr int Seconds = 0;    // span in seconds; replaces the test's raw data file
inline constexpr int ToNewFile = 1;  // span in samples; written to newPath
inline constexpr int ReplaceOwn = 2; // span in samples; replaces the test's raw data file
} // namespace extract_mode

// Copies samples begin … end − 1 of every recorded channel into a new raw data file, using the
// header in memory. `end` is limited to channel 1's count and `begin` to 0 and above; an empty span
// writes nothing. Second generation copies every RPM, analog (switches included) and timer slot:
// lap-timer stamps inside the span are kept, moved to the span's start. Modes 0 and 2 replace the
// test's file and take the new header into memory; mode 1 leaves the test as it was. True when the
// new file was written.
bool extractRawSpan(TestRecord& test, UserDialogs& dialogs, const std::string& newPath,
                    double begin, double end, int mode);

// Pulses per revolution now set up for the channels, from the logger's channel setup.
struct PulseSetup {
    double enginePPR = 0;
    std::array<double, 4> channelPPR{}; // channels 2 to 5 (first generation uses 2 to 4)
};

// Rescales the stored RPM values of the test's raw data file when the pulses per revolution in
// force differ from those its header recorded, and records the new values in the header. The file
// is rewritten as a whole through a temporary file only after every read succeeded, so a failure
// leaves it as it was. Returns the list of updated channels ("Engine Channel2 ").
std::string CheckANDModifyDAT(TestRecord& test, UserDialogs& dialogs, const PulseSetup& newSetup);

} // namespace kvl
