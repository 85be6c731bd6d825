/*
 * Rescales the stored RPM samples of a raw data file where the pulses per revolution now set up
 * differ from those its header recorded. CheckANDModifyDAT first lists channels with the factor
 * recorded ÷ new. It then reads the whole file and multiplies each listed block in place. It
 * writes the new values into the header, encodes that header over the file's first bytes and saves
 * atomically. FirstError shows at most one error per call.
 */
#include "formats/raw_data.hpp"

#include "base/lines.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace kvl {
namespace {

// Reports the first error of a call only.
class FirstError {
  public:
    explicit FirstError(UserDialogs& dialogs) : dialogs_(dialogs) {}
    void report(const std::string& description) {
        if (shown_) return;
        shown_ = true;
        dialogs_.inform("Error in CheckANDModifyDAT Sub:  " + description);
    }

  private:
    UserDialogs& dialogs_;
    bool shown_ = false;
};

// A magnets count of 0 or less stands for 60.
double magnets(double value) {
    return value <= 0 ? 60.0 : value;
}

struct Rescale {
    int channel = 0;   // 1 = engine
    double factor = 1; // recorded ÷ new
    double newValue = 0;
};

// position is 1-based, like the header's start fields, and the end is cut to the buffer, so a
// short file scales only what it holds. kNoReading samples stay unchanged. Others are clamped to
// ±32000 and truncated toward zero: factor 2 on 20000 gives 32000, and 0.5 on -7 gives -3.
void rescaleBlock(std::string& bytes, int64_t position, int64_t count, double factor) {
    if (position < 1 || count <= 0) return;
    int64_t size = static_cast<int64_t>(bytes.size());
    int64_t end = std::min(position - 1 + 2 * count, size);
    for (int64_t at = position - 1; at + 2 <= end; at += 2) {
        int16_t value;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        if (value == kNoReading) continue;
        double scaled = std::clamp(factor * value, -32000.0, 32000.0);
        value = static_cast<int16_t>(std::trunc(scaled));
        std::memcpy(bytes.data() + at, &value, sizeof value);
    }
}

} // namespace

std::string CheckANDModifyDAT(TestRecord& test, UserDialogs& dialogs, const PulseSetup& newSetup) {
    std::string path = rawDataPath(test);
    if (!openRawHeader(test, dialogs, path)) return {};
    RawHeader& h = test.rawHeader;
    const bool second = h.secondGeneration;

    std::vector<Rescale> work;
    // Engine: a new value of 0 (or less) is no setup at all.
    double recordedEngine = second ? h.v2.rpm.PPR[0] : h.v1.EnginePPR;
    double newEngine = newSetup.enginePPR;
    // For example, recorded 2 and new 1 give factor 2, which doubles every stored engine value.
    if (newEngine > 0 && newEngine != recordedEngine && recordedEngine > 0)
        work.push_back({1, recordedEngine / newEngine, newEngine});
    int channels = second ? 5 : 4;
    for (int k = 2; k <= channels; ++k) {
        double recorded = second ? static_cast<double>(h.v2.rpm.PPR[k - 1])
                                 : static_cast<double>(h.v1.PPR[k - 2]);
        double wanted = newSetup.channelPPR[k - 2];
        if (wanted == recorded) continue;
        // Channel 3 carries lap-beacon events, not RPM.
        if (!second && k == 3 && h.v1.FreqHz3 == kNoReading) continue;
        // Counts of 0 or less become 60 before dividing, so recorded 0 and wanted 60 give factor 1
        // and are skipped. A NaN count makes the factor non-finite and is skipped too.
        double factor = magnets(recorded) / magnets(wanted);
        if (factor == 1 || !std::isfinite(factor)) continue;
        work.push_back({k, factor, magnets(wanted)});
    }
    if (work.empty()) return {};

    FirstError error(dialogs);
    std::string bytes;
    if (!readFileBytes(path, bytes)) {
        // errno falls back to EIO, so the message names an error even when the read set no code.
        error.report(std::strerror(errno != 0 ? errno : EIO));
        return {};
    }
    std::size_t headerSize = second ? kHeaderV2Size : kHeaderV1Size;
    if (bytes.size() < headerSize) {
        error.report("Input past end of file");
        return {};
    }

    // This copy is taken before any header field changes, so a failed save can put back the header
    // that still matches the file on disk.
    RawHeader before = h;
    std::string updated;
    for (const Rescale& r : work) {
        int k = r.channel;
        int64_t position = 0, count = 0;
        if (second) {
            position = h.v2.rpm.Strt[k - 1];
            count = std::max(h.v2.rpm.NumPts[k - 1], 0);
            // A slot that was not recorded has nothing to rescale.
            if (position == 0 || count == 0) continue;
        } else {
            if (rowSlot(h, k).group != SlotGroup::Block) continue;
            position = h.v1.DataStartByteCh1 + 2 * channelPosition(h, k);
            count = channelSampleCount(h, k);
        }
        rescaleBlock(bytes, position, count, r.factor);
        if (second) {
            h.v2.rpm.PPR[k - 1] = static_cast<float>(r.newValue);
        } else if (k == 1) {
            h.v1.EnginePPR = static_cast<float>(r.newValue);
        } else {
            // First-generation channel counts are int16, so the new value is rounded and clamped
            // to that range.
            h.v1.PPR[k - 2] = static_cast<int16_t>(
                std::clamp<long>(std::lround(r.newValue), std::numeric_limits<int16_t>::min(),
                                 std::numeric_limits<int16_t>::max()));
        }
        // Each name ends with a space, e.g. "Engine Channel3 ".
        updated += k == 1 ? "Engine " : "Channel" + std::to_string(k) + " ";
    }
    if (updated.empty()) return {};

    // The encoded record is exactly headerSize bytes, so the sample bytes after it keep their
    // positions.
    bytes.replace(0, headerSize, second ? h.v2.encode() : h.v1.encode());
    SaveResult saved = saveFileAtomically(path, bytes);
    if (!saved) {
        h = before;
        error.report(saved.errorText);
        return {};
    }
    dialogs.inform("Updated these data channels:\n\n    " + updated);
    return updated;
}

} // namespace kvl
