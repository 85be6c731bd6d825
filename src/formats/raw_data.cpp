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

int64_t blockOffset(const DatHeaderV1& h, int k) {
    int64_t offset = 0;
    for (int i = 1; i < k; ++i)
        offset += blockSamples(h, i);
    return offset;
}

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// num ÷ den rounded to the nearest whole number, halves upward; exact for integers.
int64_t roundedQuotient(int64_t num, int64_t den) {
    if (den == 0) return 0;
    if (den < 0) num = -num, den = -den;
    return floorDiv(2 * num + den, 2 * den);
}

int toInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// A number of seconds or samples rounded halves upward; NaN counts as 0.
int64_t roundHalfUp(double value) {
    if (std::isnan(value)) return 0;
    double limit = static_cast<double>(kPositionLimit);
    return static_cast<int64_t>(std::floor(std::clamp(value, -limit, limit) + 0.5));
}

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

// A raw data file opened for reading at 1-based positions.
class RawFile {
  public:
    explicit RawFile(const std::string& path) {
        if (path.empty()) return;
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
    // The position just after the last byte.
    int64_t end() const { return size_ + 1; }

    // At most `count` bytes from `position`; fewer where the file ends.
    std::string read(int64_t position, int64_t count) {
        std::string bytes;
        if (!ok_ || position < 1 || count <= 0 || position > size_) return bytes;
        count = std::min(count, size_ - position + 1);
        bytes.resize(static_cast<std::size_t>(count));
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

// Where a row's 16-bit samples lie: 1-based byte positions, `end` just after the block.
struct BlockBytes {
    int64_t begin = 0, end = 0;
};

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

void zeroCounts(RawHeader& h) {
    h.v1.EngPts = h.v1.AxlePts = h.v1.WheelPts = 0;
    h.v2.rpm.NumPts.fill(0);
    h.v2.analog.NumPts.fill(0);
    h.v2.switches.NumPts.fill(0);
    h.v2.timerNumPts.fill(0);
}

// The values of a timer slot as the file holds them.
std::vector<float> timerValues(const RawHeader& h, RawFile& file, int slot) {
    std::vector<float> values;
    if (!h.secondGeneration || slot < 1 || slot > 10) return values;
    int64_t count = nonNegative(h.v2.timerNumPts[slot - 1]);
    int64_t strt = h.v2.timerStrt[slot - 1];
    if (count == 0 || strt < 1) return values;
    std::string bytes = file.read(strt, count * 4);
    values.reserve(bytes.size() / 4);
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
        values.push_back(singleAt(bytes, i));
    return values;
}

// How many samples of channel 1 the file really holds.
int64_t channelOneHeld(const RawHeader& h, const RawFile& file) {
    BlockBytes b = blockBytes(h, 1);
    if (b.begin == 0) return 0;
    int64_t limit = std::min(b.end, file.end());
    return limit > b.begin ? (limit - b.begin) / 2 : 0;
}

// Copies up to `wanted` samples of a block from sample `from` on; returns how many were copied.
int64_t copySamples(const std::string& source, BlockBytes block, int64_t from, int64_t wanted,
                    std::string& out) {
    if (block.begin == 0 || wanted <= 0) return 0;
    int64_t limit = std::min<int64_t>(block.end, static_cast<int64_t>(source.size()) + 1);
    int64_t start = block.begin + 2 * from;
    int64_t held = limit > start ? (limit - start) / 2 : 0;
    int64_t count = std::min(wanted, held);
    if (count <= 0) return 0;
    out.append(source, static_cast<std::size_t>(start - 1), static_cast<std::size_t>(2 * count));
    return count;
}

bool moveFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return !ec;
}

} // namespace

std::string rawDataPath(const TestRecord& test) {
    if (test.testPath.empty()) return {};
    return siblingPath(test.testPath, ".DAT").string();
}

bool openRawHeader(TestRecord& test, UserDialogs& dialogs, const std::string& path) {
    RawHeader& h = test.rawHeader;
    RawFile file(path);
    std::string bytes = file.read(1, static_cast<int64_t>(kHeaderV2Size));
    if (bytes.size() < kHeaderV1Size) {
        zeroCounts(h);
        return false;
    }
    h.v1 = DatHeaderV1::decode(bytes);
    Generation g = recogniseProduct(h.v1.Product);
    if (g.damaged) {
        dialogs.inform("The file:\n\n" + path +
                       "\n\nHas been damaged and is not usable (product name = " +
                       cp1252ToUtf8(h.v1.Product) + ").");
    }
    h.secondGeneration = g.secondGeneration;
    h.secondGenLayout = g.secondGenLayout;
    bool usable = !g.damaged;
    if (!g.secondGeneration) {
        h.v2 = DatHeaderV2{};
    } else if (bytes.size() < kHeaderV2Size) {
        h.v2 = DatHeaderV2{};
        h.v2.Product = h.v1.Product;
        usable = false;
    } else {
        h.v2 = DatHeaderV2::decode(bytes);
    }
    if (!usable) zeroCounts(h);
    return usable;
}

bool writeRawHeader(const RawHeader& header, const std::string& path) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file) return false;
    std::string bytes = header.secondGeneration ? header.v2.encode() : header.v1.encode();
    file.seekp(0);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.flush();
    return static_cast<bool>(file);
}

RowSlot rowSlot(const RawHeader& header, int row) {
    if (row < 1) return {};
    if (!header.secondGeneration) {
        if (row <= blockCountOf(header.v1)) return {SlotGroup::Block, row};
        return {};
    }
    if (row >= kFirstTimerRow) {
        int slot = row - (kFirstTimerRow - 1);
        return slot <= 10 ? RowSlot{SlotGroup::Timer, slot} : RowSlot{};
    }
    int rpmRows = header.secondGenLayout == 1 ? 2 : 5;
    if (row <= rpmRows) return {SlotGroup::Rpm, row};
    int slot = header.secondGenLayout == 1 ? row - 2 : row - 5;
    return slot <= 50 ? RowSlot{SlotGroup::Analog, slot} : RowSlot{};
}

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

int64_t channelPosition(const RawHeader& header, int row, int64_t sample) {
    sample = std::clamp(sample, -kPositionLimit, kPositionLimit);
    RowSlot slot = rowSlot(header, row);
    switch (slot.group) {
    case SlotGroup::Block:
        return blockOffset(header.v1, slot.index) + sample;
    case SlotGroup::Rpm:
        return header.v2.rpm.Strt[slot.index - 1] + 2 * sample;
    case SlotGroup::Analog:
        return header.v2.analog.Strt[slot.index - 1] + 2 * sample;
    case SlotGroup::Timer:
        return header.v2.timerStrt[slot.index - 1] + 4 * sample;
    case SlotGroup::None:
        break;
    }
    return 0;
}

int channelRate(const RawHeader& header, int row) {
    RowSlot slot = rowSlot(header, row);
    if (!header.secondGeneration) {
        const DatHeaderV1& h = header.v1;
        int16_t own = row == 2 ? h.FreqHz2 : row == 3 ? h.FreqHz3 : 0;
        return (own != 0 && own != kNoReading) ? own : h.FreqHz1;
    }
    if (slot.group != SlotGroup::Rpm && slot.group != SlotGroup::Analog) return 0;
    std::size_t i = static_cast<std::size_t>(slot.index - 1);
    bool rpm = slot.group == SlotGroup::Rpm;
    int32_t clock = rpm ? header.v2.rpm.Clock[i] : header.v2.analog.Clock[i];
    int32_t freq = rpm ? header.v2.rpm.Freq[i] : header.v2.analog.Freq[i];
    return toInt(roundedQuotient(clock, freq));
}

std::vector<int16_t> readChannelSamples(const RawHeader& header, const std::string& datPath,
                                        int row, int64_t first, int32_t last, int step) {
    std::vector<int16_t> out;
    if (last < 0) return out;
    step = std::max(step, 1);
    RowSlot slot = rowSlot(header, row);
    if (slot.group == SlotGroup::None || slot.group == SlotGroup::Timer) return out;
    BlockBytes block = blockBytes(header, row);
    if (block.begin == 0) return out;
    first = std::clamp(first, -kPositionLimit, kPositionLimit);
    int64_t start = header.secondGeneration ? first : header.v1.DataStartByteCh1 + 2 * first;

    RawFile file(datPath);
    if (!file.ok()) return out;
    int64_t limit = std::min(block.end, file.end());
    if (start < block.begin || start + 2 > limit) return out;
    int64_t inputs = (limit - start) / 2;
    int64_t outputs = std::min<int64_t>(int64_t{last} + 1, (inputs - 1) / step + 1);

    bool beacon = !header.secondGeneration && slot.index == 3 && header.v1.FreqHz3 == kNoReading;
    int64_t span = beacon ? std::min(inputs, outputs * step) : (outputs - 1) * step + 1;
    std::string bytes = file.read(start, 2 * span);
    span = static_cast<int64_t>(bytes.size() / 2);
    outputs = std::min(outputs, (span + step - 1) / step);
    out.reserve(static_cast<std::size_t>(std::max<int64_t>(outputs, 0)));

    if (!beacon) {
        for (int64_t i = 0; i < outputs; ++i)
            out.push_back(int16At(bytes, static_cast<std::size_t>(2 * i * step)));
        return out;
    }
    // Lap-beacon events: the time inside the group grows by one sample period per place.
    int64_t period = header.v1.FreqHz1 > 0 ? roundedQuotient(10000, header.v1.FreqHz1) : 0;
    for (int64_t i = 0; i < outputs; ++i) {
        int16_t value = 0;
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

std::vector<int16_t> readChannelSamples(const TestRecord& test, int row, int64_t first,
                                        int32_t last, int step) {
    return readChannelSamples(test.rawHeader, rawDataPath(test), row, first, last, step);
}

std::vector<float> readTimerSlot(const RawHeader& header, const std::string& datPath, int row) {
    RowSlot slot = rowSlot(header, row);
    if (slot.group != SlotGroup::Timer) return {};
    RawFile file(datPath);
    if (!file.ok()) return {};
    return timerValues(header, file, slot.index);
}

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
    out.assign(kHeaderV2Size, '\0');
    auto place = [&](int32_t& strt, int32_t& numPts, std::size_t size) {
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

bool extractRawSpan(TestRecord& test, UserDialogs& dialogs, const std::string& newPath,
                    double begin, double end, int mode) {
    if (mode < extract_mode::Seconds || mode > extract_mode::ReplaceOwn) return false;
    if (mode == extract_mode::ToNewFile && newPath.empty()) return false;
    const RawHeader& h = test.rawHeader;
    std::string sourcePath = rawDataPath(test);
    std::string source;
    RawFile probe(sourcePath);
    if (!probe.ok() || !readFileBytes(sourcePath, source)) {
        dialogs.inform("Error reading from file " + test.testBaseName());
        return false;
    }

    if (mode == extract_mode::Seconds) {
        double rate = h.secondGeneration ? channelRate(h, 1) : h.v1.FreqHz1;
        begin *= rate;
        end *= rate;
    }
    int64_t from = std::max<int64_t>(roundHalfUp(begin), 0);
    int64_t to = std::min(roundHalfUp(end), channelOneHeld(h, probe));
    // An empty span would leave a test without samples.
    if (to <= from) return false;
    int64_t n = to - from;

    std::string out;
    RawHeader result = h;
    if (h.secondGeneration) {
        DatHeaderV2& nh = result.v2;
        out.assign(kHeaderV2Size, '\0');
        auto copySlot = [&](int32_t& strt, int32_t& numPts, BlockBytes block) {
            strt = static_cast<int32_t>(out.size() + 1);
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
            std::vector<float> stamps = timerValues(h, probe, k + 1);
            nh.timerStrt[k] = static_cast<int32_t>(out.size() + 1);
            int32_t kept = 0;
            for (float t : stamps) {
                if (rate > 0) {
                    double shifted = double{t} - static_cast<double>(from) / rate;
                    if (!(shifted >= 0 && shifted <= static_cast<double>(n) / rate)) continue;
                    t = static_cast<float>(shifted);
                }
                appendSingle(out, t);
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

    std::string work = joinPath(test.testFolder(), "TEMP$$$$");
    SaveResult saved = saveFileAtomically(work, out);
    if (!saved) {
        dialogs.inform("Error writing to file " + work + "\n\n" + saved.errorText);
        return false;
    }
    std::string target = mode == extract_mode::ToNewFile ? newPath : sourcePath;
    bool moved = moveFile(work, target);
    if (!moved && mode == extract_mode::ToNewFile) {
        std::error_code ec;
        std::filesystem::remove(target, ec);
        moved = moveFile(work, target);
        // Another file system: copy through a temporary file there instead.
        if (!moved && saveFileAtomically(target, out)) {
            std::error_code ec2;
            std::filesystem::remove(work, ec2);
            moved = true;
        }
    }
    if (!moved) {
        std::error_code ec;
        std::filesystem::remove(work, ec);
        dialogs.inform("Error writing to file " + target);
        return false;
    }
    if (mode != extract_mode::ToNewFile) test.rawHeader = result;
    return true;
}

} // namespace kvl
