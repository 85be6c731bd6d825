#pragma once
// The raw data file of a test: its header, the samples of each channel, the writers, cutting out a
// span of samples and rescaling stored RPM values.
//
// Every read is bounded by the row's block and by the end of the file, so a header that claims more
// than the file holds yields only what is there.

#include "base/file_save.hpp"
#include "base/notices.hpp"
#include "formats/logger_layout.hpp"
#include "formats/raw_header.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvl {

// Where a row of the channel table lives in the file of this header.
enum class SlotGroup { None, Block, Rpm, Analog, Timer };
struct RowSlot {
    SlotGroup group = SlotGroup::None;
    int index = 0; // 1-based block (first generation) or slot number
};
RowSlot rowSlot(const RawHeader& header, int row);

// The number of samples the header gives a row (0 when the row is not in the file).
int32_t channelSampleCount(const RawHeader& header, int row);

// The sample rate of a row: first generation FreqHz1, or the row's own rate field (FreqHz2,
// FreqHz3) when it is neither 0 nor -99; second generation Clock ÷ Freq of the row's slot rounded,
// halves upward. 0 when the slot has no rate (Freq 0, a timer or unknown row).
int channelRate(const RawHeader& header, int row);

// Writes the header of the file's generation at position 1 of an existing file.
bool writeRawHeader(const RawHeader& header, const std::string& path);

// A raw data file opened for reading, with the header that describes it. Everything is counted in
// samples from 0; no caller needs to know where in the file a row lives. The file is opened once.
class RawData {
  public:
    RawData() = default;
    // Reads the header of `path` and compares what it declares with the file's size. A file that
    // cannot be opened or is shorter than its header leaves no samples and is not usable, without a
    // notice (a test without raw data is a normal state); a Product without "Korva-Log" is damaged:
    // a notice, no samples. A file shorter than its header declares is usable up to what it holds,
    // with a warning naming `testName`.
    static RawData open(const std::string& path, const std::string& testName = {});
    // Reads `path` as described by a header already in memory.
    RawData(const RawHeader& header, const std::string& path);

    const RawHeader& header() const { return header_; }
    bool usable() const { return usable_; }
    const Notices& notices() const { return notices_; }

    int rate(int row) const { return channelRate(header_, row); }
    // The samples of a row the file really holds: at most what the header declares.
    int64_t sampleCount(int row) const;

    // Output i is the row's sample first + i × step (a step below 1 counts as 1); at most `count`
    // outputs, fewer where the row's samples end. Empty for a row not in the file or a `first`
    // outside its samples. The lap-beacon channel of a first-generation file (channel 3 when
    // FreqHz3 is -99) is grouped: output i covers the `step` inputs from i × step on; it starts as
    // 0, a -99 input sets -99 and ends the group, any other non-zero input v at group place j sets
    // sign(v) × (|v| + j × p), p being the sample period in 0.1 ms; a later one replaces an earlier
    // one. Rows from 30 on read nothing here (see timerValues).
    std::vector<int16_t> samples(int row, int64_t first, int64_t count, int step = 1) const;

    // The values of timer slot row − 29 (rows 30 and above of a second-generation file); NumPts
    // values, fewer when the file ends first, none for an empty or unknown slot.
    std::vector<float> timerValues(int row) const;

  private:
    class File;
    RawHeader header_;
    std::string path_;
    std::shared_ptr<File> file_;
    Notices notices_;
    bool usable_ = false;
};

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

// Puts `samples` in place of a row's samples from sample `first` on in `bytes`, a whole file of
// `header`; samples past the row's block or the end of the bytes are left out.
void putSamples(const RawHeader& header, std::string& bytes, int row, int64_t first,
                const std::vector<int16_t>& samples);

// The bytes of a raw data file that holds samples from … to − 1 of every recorded channel of
// `source` (the whole file that `header` describes); `to` is limited to what channel 1 holds.
// Second generation copies every RPM, analog (switches included) and timer slot: lap-timer stamps
// inside the span are kept, counted from the span's start. `result` gets the new header. Empty for
// an empty span.
std::string extractSpan(const RawHeader& header, const std::string& source, int64_t from,
                        int64_t to, RawHeader& result);

// Pulses per revolution now set up for the channels, from the logger's channel setup.
struct PulseSetup {
    double enginePPR = 0;
    std::array<double, 4> channelPPR{}; // channels 2 to 5 (first generation uses 2 to 4)
};

// Rescales the stored RPM values in `bytes` (a whole raw data file of `header`) where the pulses
// per revolution of `newSetup` differ from those the header recorded, and records the new values in
// the header and in the bytes. Returns the list of updated channels ("Engine Channel2 "); empty
// when nothing changed.
std::string rescaleRpmSamples(RawHeader& header, std::string& bytes, const PulseSetup& newSetup);

} // namespace kvl
