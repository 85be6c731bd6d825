/*
 * Reads and writes raw logger data files, whose samples sit at 1-based byte positions that the
 * header gives per row. rowSlot maps a row to a first-generation block or a second-generation RPM,
 * analog or timer slot, and blockBytes or timerBytes turn that slot into a byte range.
 * RawData::open decodes the header, takes the generation from its Product text and adds notices
 * when the file is damaged or shorter than declared; the File it holds stays open for later reads.
 * writeRawDataFile and extractSpan build whole images in memory: a zero-filled header area, slots
 * back to back, then the encoded header over the front.
 */
#include "formats/raw_data.hpp"

#include "base/lines.hpp"
#include "base/paths.hpp"
#include "base/text.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace kvl {
namespace {

// A first-generation header counts at most five blocks; Channels is clamped to this on reading,
// and more blocks are refused on writing.
constexpr int kMaxBlocks = 5;
constexpr int64_t kFirstV1Sample = static_cast<int64_t>(kHeaderV1Size) + 1;
constexpr int64_t kFirstV2Sample = static_cast<int64_t>(kHeaderV2Size) + 1;
// Far beyond any file, small enough that sums of a few of them stay inside int64.
constexpr int64_t kPositionLimit = int64_t{1} << 40;

int32_t nonNegative(int32_t value) {
    return value < 0 ? 0 : value;
}

int blockCountOf(const DatHeaderV1& h) {
    return std::clamp<int>(h.Channels, 0, kMaxBlocks);
}

// Samples of first-generation block k; blocks 4 and 5 are as long as block 1.
int32_t blockSamples(const DatHeaderV1& h, int k) {
    switch (k) {
    case 2:
        return nonNegative(h.AxlePts);
    case 3:
        return nonNegative(h.WheelPts);
    default:
        return nonNegative(h.EngPts);
    }
}

// Blocks lie back to back in order, so block k starts after all samples of blocks 1 … k-1: with
// EngPts 100 and AxlePts 50, block 3 starts 150 samples in.
int64_t blockOffset(const DatHeaderV1& h, int k) {
    int64_t offset = 0;
    for (int i = 1; i < k; ++i)
        offset += blockSamples(h, i);
    return offset;
}

// Division rounded toward minus infinity, where C++ truncates toward zero: -7 ÷ 2 gives -3,
// lowered here to -4. b must not be 0.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// num ÷ den rounded to the nearest whole number, halves upward; exact for integers.
int64_t roundedQuotient(int64_t num, int64_t den) {
    if (den == 0) return 0;
    if (den < 0) num = -num, den = -den;
    // floor((2·num + den) ÷ (2·den)) equals floor(num ÷ den + ½): 7 ÷ 2 gives floor(16 ÷ 4) = 4,
    // and -7 ÷ 2 gives floor(-12 ÷ 4) = -3.
    return floorDiv(2 * num + den, 2 * den);
}

int toInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// The byte helpers copy a value's bytes in the machine's own byte order through memcpy, so no
// aligned address is needed; callers keep offset plus size inside the string.
int16_t int16At(const std::string& bytes, std::size_t offset) {
    int16_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

void appendInt16(std::string& out, int16_t value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

void appendSingle(std::string& out, float value) {
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof value);
}

float singleAt(const std::string& bytes, std::size_t offset) {
    float value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Where a row's 16-bit samples lie: 1-based byte positions, `end` just after the block.
struct BlockBytes {
    int64_t begin = 0, end = 0;
};

// Slot arrays are indexed from 1 like rows. A start below 1 means not recorded and yields begin 0;
// Strt 2001 with NumPts 10 gives bytes 2001 … 2020 and end 2021.
template <std::size_t N> BlockBytes slotBytes(const SlotArrays<N>& slots, int index) {
    BlockBytes b;
    b.begin = slots.Strt[index - 1];
    b.end = b.begin + 2 * int64_t{nonNegative(slots.NumPts[index - 1])};
    return b.begin < 1 ? BlockBytes{} : b;
}

BlockBytes firstGenBlockBytes(const DatHeaderV1& h, int k) {
    BlockBytes b;
    b.begin = int64_t{h.DataStartByteCh1} + 2 * blockOffset(h, k);
    b.end = b.begin + 2 * int64_t{blockSamples(h, k)};
    return b.begin < 1 ? BlockBytes{} : b;
}

BlockBytes blockBytes(const RawHeader& h, int row) {
    RowSlot slot = rowSlot(h, row);
    switch (slot.group) {
    case SlotGroup::Block:
        return firstGenBlockBytes(h.v1, slot.index);
    case SlotGroup::Rpm:
        return slotBytes(h.v2.rpm, slot.index);
    case SlotGroup::Analog:
        return slotBytes(h.v2.analog, slot.index);
    default:
        return {};
    }
}

// Where timer slot k's 4-byte values lie.
BlockBytes timerBytes(const RawHeader& h, int slot) {
    // Only second-generation files have timer slots, numbered 1 to 10; unlike slotBytes, a slot
    // with count 0 also yields begin 0.
    if (!h.secondGeneration || slot < 1 || slot > 10) return {};
    BlockBytes b;
    b.begin = h.v2.timerStrt[slot - 1];
    b.end = b.begin + 4 * int64_t{nonNegative(h.v2.timerNumPts[slot - 1])};
    return b.begin < 1 || b.end == b.begin ? BlockBytes{} : b;
}

// Used when the header is not to be trusted: with every count at 0, the readers and the short-file
// check find no samples.
void zeroCounts(RawHeader& h) {
    h.v1.EngPts = h.v1.AxlePts = h.v1.WheelPts = 0;
    h.v2.rpm.NumPts.fill(0);
    h.v2.analog.NumPts.fill(0);
    h.v2.switches.NumPts.fill(0);
    h.v2.timerNumPts.fill(0);
}

std::vector<float> floatsOf(const std::string& bytes) {
    std::vector<float> values;
    values.reserve(bytes.size() / 4);
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
        values.push_back(singleAt(bytes, i));
    return values;
}

// Copies up to `wanted` samples of a block from sample `from` on; returns how many were copied.
int64_t copySamples(const std::string& source, BlockBytes block, int64_t from, int64_t wanted,
                    std::string& out) {
    if (block.begin == 0 || wanted <= 0) return 0;
    // The copy stops at the block's end or the source's last byte, whichever comes first; the +1
    // and -1 convert between 1-based positions and string offsets.
    int64_t limit = std::min<int64_t>(block.end, static_cast<int64_t>(source.size()) + 1);
    int64_t start = block.begin + 2 * from;
    int64_t held = limit > start ? (limit - start) / 2 : 0;
    int64_t count = std::min(wanted, held);
    if (count <= 0) return 0;
    out.append(source, static_cast<std::size_t>(start - 1), static_cast<std::size_t>(2 * count));
    return count;
}

// How many samples of a block a file of `fileSize` bytes holds.
int64_t heldSamples(BlockBytes block, int64_t fileSize) {
    if (block.begin == 0) return 0;
    // With a block at bytes 101 … 300 in a 200-byte file, (201 − 101) ÷ 2 = 50 samples are held.
    int64_t limit = std::min(block.end, fileSize + 1);
    return limit > block.begin ? (limit - block.begin) / 2 : 0;
}

// The rows whose samples the header places, for the consistency check.
std::vector<int> recordedRows(const RawHeader& h) {
    std::vector<int> rows;
    for (int row = 1; row < kFirstTimerRow; ++row)
        if (rowSlot(h, row).group != SlotGroup::None && channelSampleCount(h, row) > 0)
            rows.push_back(row);
    return rows;
}

} // namespace

// A raw data file opened for reading at 1-based positions.
class RawData::File {
  public:
    // Any failure leaves ok_ false and size_ 0, so read returns nothing.
    explicit File(const std::string& path) {
        if (path.empty()) return;
        std::error_code ec;
        // A folder opens as a stream on some systems; it holds no samples.
        if (!std::filesystem::is_regular_file(path, ec)) return;
        in_.open(path, std::ios::binary);
        if (!in_) return;
        in_.seekg(0, std::ios::end);
        std::streamoff end = in_.tellg();
        if (end < 0) return;
        size_ = end;
        ok_ = true;
    }
    bool ok() const { return ok_; }
    int64_t size() const { return size_; }

    // At most `count` bytes from `position`; fewer where the file ends.
    std::string read(int64_t position, int64_t count) {
        std::string bytes;
        if (!ok_ || position < 1 || count <= 0 || position > size_) return bytes;
        // The count is cut to the bytes left after position, so the buffer never outgrows the
        // file.
        count = std::min(count, size_ - position + 1);
        bytes.resize(static_cast<std::size_t>(count));
        // clear() drops an end-of-file or failure state left by an earlier short read, which would
        // make the seek fail.
        in_.clear();
        in_.seekg(position - 1);
        in_.read(bytes.data(), count);
        bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in_.gcount(), 0)));
        return bytes;
    }

  private:
    std::ifstream in_;
    int64_t size_ = 0;
    bool ok_ = false;
};

RawData RawData::open(const std::string& path, const std::string& testName) {
    RawData data;
    data.path_ = path;
    data.file_ = std::make_shared<File>(path);
    RawHeader& h = data.header_;
    // One read covers the larger header; a file shorter than the first-generation header stays
    // unusable with zero counts and no notice.
    std::string bytes = data.file_->read(1, static_cast<int64_t>(kHeaderV2Size));
    if (bytes.size() < kHeaderV1Size) {
        zeroCounts(h);
        return data;
    }
    h.v1 = DatHeaderV1::decode(bytes);
    Generation g = recogniseProduct(h.v1.Product);
    // A damaged product name adds an error notice; the data then ends unusable with its counts
    // zeroed.
    if (g.damaged) {
        data.notices_.emplace_back("The file:\n\n" + path +
                                   "\n\nHas been damaged and is not usable (product name = " +
                                   cp1252ToUtf8(h.v1.Product) + ").");
    }
    h.secondGeneration = g.secondGeneration;
    h.secondGenLayout = g.secondGenLayout;
    bool usable = !g.damaged;
    // A second-generation file too short for its own header keeps only the Product text in v2 and
    // is unusable.
    if (!g.secondGeneration) {
        h.v2 = DatHeaderV2{};
    } else if (bytes.size() < kHeaderV2Size) {
        h.v2 = DatHeaderV2{};
        h.v2.Product = h.v1.Product;
        usable = false;
    } else {
        h.v2 = DatHeaderV2::decode(bytes);
    }
    if (!usable) {
        zeroCounts(h);
        return data;
    }
    data.usable_ = true;
    // What the header declares against what the file holds: the samples are used up to what is
    // there, and the user learns that the recording is cut short.
    const int64_t size = data.file_->size();
    bool shortRow = false;
    // Any recorded row holding fewer samples than its declared count marks the file short; timer
    // slots are checked only while no row was short, by whether their last byte lies past the end.
    for (int row : recordedRows(h))
        shortRow = shortRow || heldSamples(blockBytes(h, row), size) < channelSampleCount(h, row);
    for (int slot = 1; slot <= 10 && !shortRow; ++slot) {
        BlockBytes t = timerBytes(h, slot);
        shortRow = t.begin != 0 && t.end > size + 1;
    }
    if (shortRow) {
        data.notices_.emplace_back(
            "The raw data file of " + (testName.empty() ? path : testName) +
                " is shorter than its header declares: the recording is cut short, "
                "and only the samples it holds are used.",
            std::string(), NoticeKind::Warning);
    }
    return data;
}

RawData::RawData(const RawHeader& header, const std::string& path)
    : header_(header), path_(path), file_(std::make_shared<File>(path)), usable_(file_->ok()) {}

int64_t RawData::sampleCount(int row) const {
    if (!file_ || !file_->ok()) return 0;
    return std::min<int64_t>(heldSamples(blockBytes(header_, row), file_->size()),
                             channelSampleCount(header_, row));
}

// in | out opens without truncating, so only the front is overwritten and the samples stay; this
// mode does not create a missing file, so the open fails then.
bool writeRawHeader(const RawHeader& header, const std::string& path) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file) return false;
    std::string bytes = header.secondGeneration ? header.v2.encode() : header.v1.encode();
    file.seekp(0);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.flush();
    return static_cast<bool>(file);
}

// In second-generation files, rows from timerRows.first are timer slots, with none past
// timerRows.last; rows 1 … rpmRows are RPM slots and the next ones analog: with rpmRows 5, row 7
// is analog slot 2; with rpmRows 2, it is analog slot 5.
RowSlot rowSlot(const RawHeader& header, int row) {
    if (row < 1) return {};
    if (!header.secondGeneration) {
        if (row <= blockCountOf(header.v1)) return {SlotGroup::Block, row};
        return {};
    }
    const LoggerLayout& layout = loggerLayout(header);
    if (row >= layout.timerRows.first) {
        return layout.timerRows.contains(row)
                   ? RowSlot{SlotGroup::Timer, row - layout.timerRows.first + 1}
                   : RowSlot{};
    }
    if (row <= layout.rpmRows) return {SlotGroup::Rpm, row};
    int slot = row - layout.rpmRows;
    return slot <= 50 ? RowSlot{SlotGroup::Analog, slot} : RowSlot{};
}

// The header's count, read as 0 when negative; it may exceed what the file holds, which
// sampleCount allows for.
int32_t channelSampleCount(const RawHeader& header, int row) {
    RowSlot slot = rowSlot(header, row);
    switch (slot.group) {
    case SlotGroup::Block:
        return blockSamples(header.v1, slot.index);
    case SlotGroup::Rpm:
        return nonNegative(header.v2.rpm.NumPts[slot.index - 1]);
    case SlotGroup::Analog:
        return nonNegative(header.v2.analog.NumPts[slot.index - 1]);
    case SlotGroup::Timer:
        return nonNegative(header.v2.timerNumPts[slot.index - 1]);
    case SlotGroup::None:
        break;
    }
    return 0;
}

int channelRate(const RawHeader& header, int row) {
    RowSlot slot = rowSlot(header, row);
    // First-generation rule: rows 2 and 3 use FreqHz2 or FreqHz3 unless that is 0 or -99; every
    // other row uses FreqHz1, so a beacon row 3 reports FreqHz1.
    if (loggerLayout(header).rateRule == RateRule::BlockFreqHz) {
        const DatHeaderV1& h = header.v1;
        int16_t own = row == 2 ? h.FreqHz2 : row == 3 ? h.FreqHz3 : 0;
        return (own != 0 && own != kNoReading) ? own : h.FreqHz1;
    }
    // Second generation: timer and unmapped rows have no rate; the others get Clock ÷ Freq
    // rounded, so Clock 1000 and Freq 3 give 333, and Freq 0 gives 0.
    if (slot.group != SlotGroup::Rpm && slot.group != SlotGroup::Analog) return 0;
    std::size_t i = static_cast<std::size_t>(slot.index - 1);
    bool rpm = slot.group == SlotGroup::Rpm;
    int32_t clock = rpm ? header.v2.rpm.Clock[i] : header.v2.analog.Clock[i];
    int32_t freq = rpm ? header.v2.rpm.Freq[i] : header.v2.analog.Freq[i];
    return toInt(roundedQuotient(clock, freq));
}

// Up to count samples of a row from sample first on, taking one every step samples; timer and
// unmapped rows give none.
std::vector<int16_t> RawData::samples(int row, int64_t first, int64_t count, int step) const {
    std::vector<int16_t> out;
    if (count <= 0 || first < 0 || !file_ || !file_->ok()) return out;
    step = std::max(step, 1);
    RowSlot slot = rowSlot(header_, row);
    if (slot.group == SlotGroup::None || slot.group == SlotGroup::Timer) return out;
    BlockBytes block = blockBytes(header_, row);
    if (block.begin == 0) return out;
    first = std::min(first, kPositionLimit);
    int64_t start = block.begin + 2 * first;
    int64_t limit = std::min(block.end, file_->size() + 1);
    if (start + 2 > limit) return out;
    int64_t inputs = (limit - start) / 2;
    // With 10 samples held and step 3, samples 0, 3, 6 and 9 are taken: (10 − 1) ÷ 3 + 1 = 4.
    int64_t outputs = std::min(count, (inputs - 1) / step + 1);

    bool beacon = isLapBeaconRow(header_, row);
    // A plain row needs bytes only up to its last taken sample; a beacon row needs every sample of
    // each group, since an event may sit anywhere in it.
    int64_t span = beacon ? std::min(inputs, outputs * step) : (outputs - 1) * step + 1;
    std::string bytes = file_->read(start, 2 * span);
    span = static_cast<int64_t>(bytes.size() / 2);
    outputs = std::min(outputs, (span + step - 1) / step);
    out.reserve(static_cast<std::size_t>(std::max<int64_t>(outputs, 0)));

    if (!beacon) {
        for (int64_t i = 0; i < outputs; ++i)
            out.push_back(int16At(bytes, static_cast<std::size_t>(2 * i * step)));
        return out;
    }
    // Lap-beacon events: the time inside the group grows by one sample period per place.
    int64_t period = header_.v1.FreqHz1 > 0 ? roundedQuotient(10000, header_.v1.FreqHz1) : 0;
    for (int64_t i = 0; i < outputs; ++i) {
        int16_t value = 0;
        // In each group, a -99 makes the output -99; otherwise the last non-zero sample wins, its
        // magnitude raised by place j times the period, capped at 32767, sign kept: with period
        // 50, [0, 0, 120] gives 220. An all-zero group gives 0.
        for (int64_t j = 0; j < step && i * step + j < span; ++j) {
            int16_t v = int16At(bytes, static_cast<std::size_t>(2 * (i * step + j)));
            if (v == kNoReading) {
                value = kNoReading;
                break;
            }
            if (v == 0) continue;
            int64_t magnitude = std::min<int64_t>(std::abs(int64_t{v}) + j * period, 32767);
            value = static_cast<int16_t>(v < 0 ? -magnitude : magnitude);
            // A computed -99 would read as the marker.
            if (value == kNoReading) value = -100;
        }
        out.push_back(value);
    }
    return out;
}

std::vector<float> RawData::timerValues(int row) const {
    RowSlot slot = rowSlot(header_, row);
    if (slot.group != SlotGroup::Timer || !file_) return {};
    // The slot's whole declared span is asked for; File::read stops at the file's end, and
    // floatsOf drops a partial last value.
    BlockBytes t = timerBytes(header_, slot.index);
    if (t.begin == 0) return {};
    return floatsOf(file_->read(t.begin, t.end - t.begin));
}

// Lays out a new file from the channel data, sets header's positions and counts to match and saves
// it through saveFileAtomically. Too many blocks or slots, or a last byte past the int32
// positions, give EINVAL before header is touched.
SaveResult writeRawDataFile(const std::string& path, RawHeader& header,
                            const RawChannelData& data) {
    SaveResult invalid;
    invalid.ok = false;
    invalid.errorNumber = EINVAL;
    invalid.errorText = std::strerror(EINVAL);
    const int64_t maxPosition = std::numeric_limits<int32_t>::max();

    std::string out;
    if (!header.secondGeneration) {
        const auto& blocks = data.blocks;
        if (blocks.size() > kMaxBlocks) return invalid;
        int64_t total = 0;
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            // Blocks 4 and 5 have no count of their own and are read as long as block 1, so they
            // must match it.
            if (k >= 3 && blocks[k].size() != blocks[0].size()) return invalid;
            total += static_cast<int64_t>(blocks[k].size());
        }
        if (kFirstV1Sample + 2 * total > maxPosition) return invalid;
        DatHeaderV1& h = header.v1;
        auto count = [&](std::size_t k) {
            return k < blocks.size() ? static_cast<int32_t>(blocks[k].size()) : 0;
        };
        h.Channels = static_cast<int16_t>(blocks.size());
        h.DataStartByteCh1 = static_cast<int32_t>(kFirstV1Sample);
        h.EngPts = count(0), h.AxlePts = count(1), h.WheelPts = count(2);
        out.reserve(static_cast<std::size_t>(kHeaderV1Size + 2 * total));
        out = h.encode();
        for (const auto& block : blocks)
            for (int16_t v : block)
                appendInt16(out, v);
        return saveFileAtomically(path, out);
    }

    if (data.rpm.size() > 10 || data.analog.size() > 50 || data.timers.size() > 10) return invalid;
    int64_t total = 0;
    for (const auto& b : data.rpm)
        total += 2 * static_cast<int64_t>(b.size());
    for (const auto& b : data.analog)
        total += 2 * static_cast<int64_t>(b.size());
    for (const auto& b : data.timers)
        total += 4 * static_cast<int64_t>(b.size());
    if (kFirstV2Sample + total > maxPosition) return invalid;

    DatHeaderV2& h = header.v2;
    out.reserve(static_cast<std::size_t>(kHeaderV2Size + total));
    // The header area is zero-filled first so that place() can take positions from out.size(); the
    // real header is encoded over it once every position is known.
    out.assign(kHeaderV2Size, '\0');
    auto place = [&](int32_t& strt, int32_t& numPts, std::size_t size) {
        // An empty slot gets start 0; a first RPM slot of 100 samples starts at kHeaderV2Size + 1,
        // and the next one 200 bytes later.
        strt = size > 0 ? static_cast<int32_t>(out.size() + 1) : 0;
        numPts = static_cast<int32_t>(size);
    };
    for (std::size_t k = 0; k < 10; ++k) {
        const auto* b = k < data.rpm.size() ? &data.rpm[k] : nullptr;
        place(h.rpm.Strt[k], h.rpm.NumPts[k], b ? b->size() : 0);
        if (b)
            for (int16_t v : *b)
                appendInt16(out, v);
    }
    for (std::size_t k = 0; k < 50; ++k) {
        const auto* b = k < data.analog.size() ? &data.analog[k] : nullptr;
        place(h.analog.Strt[k], h.analog.NumPts[k], b ? b->size() : 0);
        if (b)
            for (int16_t v : *b)
                appendInt16(out, v);
    }
    for (std::size_t k = 0; k < 10; ++k) {
        const auto* b = k < data.timers.size() ? &data.timers[k] : nullptr;
        place(h.timerStrt[k], h.timerNumPts[k], b ? b->size() : 0);
        if (b)
            for (float v : *b)
                appendSingle(out, v);
    }
    out.replace(0, kHeaderV2Size, h.encode());
    return saveFileAtomically(path, out);
}

// Overwrites samples in place in a file image from sample first on; writing stops at the block's
// or the image's end, and nothing is appended.
void putSamples(const RawHeader& header, std::string& bytes, int row, int64_t first,
                const std::vector<int16_t>& samples) {
    BlockBytes block = blockBytes(header, row);
    if (block.begin == 0 || first < 0) return;
    const int64_t end = std::min<int64_t>(block.end, static_cast<int64_t>(bytes.size()) + 1);
    int64_t at = block.begin + 2 * std::min(first, kPositionLimit);
    for (std::size_t i = 0; i < samples.size() && at + 2 <= end; ++i, at += 2)
        std::memcpy(bytes.data() + at - 1, &samples[i], sizeof samples[i]);
}

// Builds a new image holding samples from … to−1 of every row and sets result to its header; the
// span is bounded by what row 1's block holds.
std::string extractSpan(const RawHeader& h, const std::string& source, int64_t from, int64_t to,
                        RawHeader& result) {
    from = std::max<int64_t>(from, 0);
    to = std::min(to, heldSamples(blockBytes(h, 1), static_cast<int64_t>(source.size())));
    // An empty span would leave a test without samples.
    if (to <= from) return {};
    int64_t n = to - from;

    std::string out;
    result = h;
    if (h.secondGeneration) {
        DatHeaderV2& nh = result.v2;
        out.assign(kHeaderV2Size, '\0');
        auto copySlot = [&](int32_t& strt, int32_t& numPts, BlockBytes block) {
            strt = static_cast<int32_t>(out.size() + 1);
            // Even an empty slot gets a start; its count is what copySamples really copied, so a
            // slot shorter than the span keeps fewer samples.
            numPts = static_cast<int32_t>(copySamples(source, block, from, n, out));
        };
        for (int k = 0; k < 10; ++k)
            copySlot(nh.rpm.Strt[k], nh.rpm.NumPts[k], slotBytes(h.v2.rpm, k + 1));
        for (int k = 0; k < 50; ++k)
            copySlot(nh.analog.Strt[k], nh.analog.NumPts[k], slotBytes(h.v2.analog, k + 1));
        // Lap-timer stamps count from the start of the recording: keep those inside the span,
        // counted from its start.
        int rate = channelRate(h, 1);
        for (int k = 0; k < 10; ++k) {
            BlockBytes t = timerBytes(h, k + 1);
            std::vector<float> stamps;
            if (t.begin != 0 && t.begin <= static_cast<int64_t>(source.size()))
                stamps = floatsOf(source.substr(static_cast<std::size_t>(t.begin - 1),
                                                static_cast<std::size_t>(t.end - t.begin)));
            nh.timerStrt[k] = static_cast<int32_t>(out.size() + 1);
            int32_t kept = 0;
            for (float stamp : stamps) {
                if (rate > 0) {
                    double shifted = double{stamp} - static_cast<double>(from) / rate;
                    // With rate 100, from 200 and n 500, stamp 3.5 becomes 1.5 and stays; stamps
                    // below 2 or above 7 are dropped, and the negated test drops NaN too.
                    if (!(shifted >= 0 && shifted <= static_cast<double>(n) / rate)) continue;
                    stamp = static_cast<float>(shifted);
                }
                appendSingle(out, stamp);
                ++kept;
            }
            nh.timerNumPts[k] = kept;
        }
        out.replace(0, kHeaderV2Size, nh.encode());
    } else {
        DatHeaderV1& nh = result.v1;
        out.assign(kHeaderV1Size, '\0');
        for (int k = 1; k <= blockCountOf(h.v1); ++k) {
            int64_t copied = copySamples(source, firstGenBlockBytes(h.v1, k), from, n, out);
            // Blocks sit back to back by count, so a short one is filled with no-reading samples.
            for (; copied < n; ++copied)
                appendInt16(out, kNoReading);
        }
        nh.DataStartByteCh1 = static_cast<int32_t>(kFirstV1Sample);
        nh.EngPts = nh.AxlePts = nh.WheelPts = static_cast<int32_t>(n);
        out.replace(0, kHeaderV1Size, nh.encode());
    }
    return out;
}

// Rescaling lives here too: it rewrites samples where the codec alone knows them to be.
namespace {

// A magnets count of 0 or less stands for 60.
double magnets(double value) {
    return value <= 0 ? 60.0 : value;
}

struct Rescale {
    int channel = 0;   // 1 = engine
    double factor = 1; // recorded ÷ new
    double newValue = 0;
};

// Multiplies each sample by factor, skipping -99 samples, clamping to ±32000 and truncating toward
// zero: factor 0.5 turns 301 into 150 and -301 into -150.
void rescaleBlock(std::string& bytes, BlockBytes block, double factor) {
    if (block.begin == 0) return;
    int64_t end = std::min<int64_t>(block.end, static_cast<int64_t>(bytes.size()) + 1);
    for (int64_t at = block.begin; at + 2 <= end; at += 2) {
        int16_t value = int16At(bytes, static_cast<std::size_t>(at - 1));
        if (value == kNoReading) continue;
        double scaled = std::clamp(factor * value, -32000.0, 32000.0);
        value = static_cast<int16_t>(std::trunc(scaled));
        std::memcpy(bytes.data() + at - 1, &value, sizeof value);
    }
}

} // namespace

// Rescales the engine and RPM channels' samples in a file image by recorded ÷ new whenever the
// pulse setup changed, so an engine PPR changed from 2 to 4 halves each sample. The new values go
// into the header; the result names the changed channels.
std::string rescaleRpmSamples(RawHeader& h, std::string& bytes, const PulseSetup& newSetup) {
    const bool second = h.secondGeneration;
    std::vector<Rescale> work;
    // Engine: a new value of 0 (or less) is no setup at all.
    double recordedEngine = second ? h.v2.rpm.PPR[0] : h.v1.EnginePPR;
    double newEngine = newSetup.enginePPR;
    // A damaged header may record an infinite value: no factor follows from it.
    if (newEngine > 0 && newEngine != recordedEngine && recordedEngine > 0 &&
        std::isfinite(recordedEngine / newEngine))
        work.push_back({1, recordedEngine / newEngine, newEngine});
    int channels = second ? 5 : 4;
    for (int k = 2; k <= channels; ++k) {
        double recorded = second ? static_cast<double>(h.v2.rpm.PPR[k - 1])
                                 : static_cast<double>(h.v1.PPR[k - 2]);
        double wanted = newSetup.channelPPR[k - 2];
        if (wanted == recorded) continue;
        // Channel 3 carries lap-beacon events, not RPM.
        if (isLapBeaconRow(h, k)) continue;
        // Counts of 0 or less stand for 60, so recorded 30 and wanted 0 give 30 ÷ 60 = 0.5.
        double factor = magnets(recorded) / magnets(wanted);
        if (factor == 1 || !std::isfinite(factor)) continue;
        work.push_back({k, factor, magnets(wanted)});
    }

    std::string updated;
    for (const Rescale& r : work) {
        int k = r.channel;
        // A slot or block that was not recorded has nothing to rescale.
        if (!second && rowSlot(h, k).group != SlotGroup::Block) continue;
        BlockBytes block = second ? slotBytes(h.v2.rpm, k) : firstGenBlockBytes(h.v1, k);
        if (second && (block.begin == 0 || block.end == block.begin)) continue;
        rescaleBlock(bytes, block, r.factor);
        if (second) {
            h.v2.rpm.PPR[k - 1] = static_cast<float>(r.newValue);
        } else if (k == 1) {
            h.v1.EnginePPR = static_cast<float>(r.newValue);
        } else {
            h.v1.PPR[k - 2] = static_cast<int16_t>(
                std::clamp<long>(std::lround(r.newValue), std::numeric_limits<int16_t>::min(),
                                 std::numeric_limits<int16_t>::max()));
        }
        // The conditional binds first, giving "Engine " or "Channel2 "; engine then channel 2 give
        // "Engine Channel2 ".
        updated += k == 1 ? "Engine " : "Channel" + std::to_string(k) + " ";
    }
    if (!updated.empty())
        bytes.replace(0, loggerLayout(h).headerSize, second ? h.v2.encode() : h.v1.encode());
    return updated;
}

} // namespace kvl
