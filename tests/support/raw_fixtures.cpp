/*
 * Builds raw data files byte by byte, separately from the program's writers. Samples are appended
 * as their in-memory bytes. The file builders fill the header's counts and offsets from the blocks
 * and then append the header's encoding and the data. The header builders give fixed field values
 * for each generation, and the caller can change them before building a file.
 */
#include "support/raw_fixtures.hpp"

#include <cstring>

namespace kvl::testing {
namespace {

// memcpy copies the value's object bytes as they are, with no conversion.
template <typename T> void append(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

} // namespace

std::string int16Bytes(const Samples& samples) {
    std::string out;
    for (int16_t s : samples)
        append(out, s);
    return out;
}

std::string singleBytes(const std::vector<float>& values) {
    std::string out;
    for (float v : values)
        append(out, v);
    return out;
}

// The header is taken by reference and changed, so the caller can inspect the filled fields
// afterwards. For example, blocks of 100 and 50 samples give Channels 2, EngPts 100, AxlePts 50
// and WheelPts 0, because count gives 0 for a missing block.
std::string firstGenFile(DatHeaderV1& header, const std::vector<Samples>& blocks) {
    auto count = [&](std::size_t k) {
        return k < blocks.size() ? static_cast<int32_t>(blocks[k].size()) : 0;
    };
    header.Channels = static_cast<int16_t>(blocks.size());
    header.DataStartByteCh1 = 103;
    header.EngPts = count(0), header.AxlePts = count(1), header.WheelPts = count(2);
    std::string data;
    for (const auto& b : blocks)
        data += int16Bytes(b);
    return header.encode() + data;
}

std::string secondGenFile(DatHeaderV2& header, const SecondGenSlots& slots) {
    std::string data;
    // Strt is taken before this slot's bytes are appended, so it is the slot's own offset. With a
    // 4-sample RPM slot 0 and a 2-sample slot 1, the offsets are 1635 and 1643. An empty slot gets
    // Strt 0 and adds no bytes.
    auto place = [&](int32_t& strt, int32_t& numPts, std::size_t size, std::string bytes) {
        strt = size == 0 ? 0 : static_cast<int32_t>(1635 + data.size());
        numPts = static_cast<int32_t>(size);
        data += bytes;
    };
    // The loops cover exactly 10 RPM, 50 analog and 10 timer slots. Missing entries become empty
    // slots, and entries past those counts are ignored.
    for (std::size_t k = 0; k < 10; ++k) {
        Samples s = k < slots.rpm.size() ? slots.rpm[k] : Samples{};
        place(header.rpm.Strt[k], header.rpm.NumPts[k], s.size(), int16Bytes(s));
    }
    for (std::size_t k = 0; k < 50; ++k) {
        Samples s = k < slots.analog.size() ? slots.analog[k] : Samples{};
        place(header.analog.Strt[k], header.analog.NumPts[k], s.size(), int16Bytes(s));
    }
    for (std::size_t k = 0; k < 10; ++k) {
        std::vector<float> t = k < slots.timers.size() ? slots.timers[k] : std::vector<float>{};
        place(header.timerStrt[k], header.timerNumPts[k], t.size(), singleBytes(t));
    }
    return header.encode() + data;
}

DatHeaderV1 firstGenHeader(int16_t freqHz1, bool beacon) {
    DatHeaderV1 h;
    h.Product = "Korva-Log v1.1 ";
    h.Notice = standardNotice();
    h.Channels = 3;
    h.FreqHz1 = freqHz1;
    h.FreqHz3 = beacon ? -99 : 0;
    h.Clock1 = h.Clock2 = h.Clock3 = 1000000;
    h.EnginePPR = 2;
    h.PPR = {1, 1, 1};
    h.Reserved = std::string(11, ' ');
    return h;
}

// Any layout other than 1 or 2 gets the third product string and the switch and timer counts.
DatHeaderV2 secondGenHeader(int layout, int32_t rate) {
    DatHeaderV2 h;
    h.Product = layout == 1   ? "Korva-Log v21.1"
                : layout == 2 ? "Korva-Log v22.1"
                              : "Korva-Log v2.38";
    h.Notice = standardNotice();
    h.NumRPMChannels = layout == 1 ? 2 : 5;
    h.NumAnalogChannels = layout == 1 ? 12 : 21;
    h.NumSwitchChannels = layout == 0 ? 4 : 0;
    h.NumTimerChannels = layout == 0 ? 2 : 0;
    h.rpm.Clock.fill(16000000);
    // Integer division, so a rate of 1000 gives 16000, and a rate that does not divide 16000000 is
    // truncated.
    h.rpm.Freq.fill(16000000 / rate);
    h.rpm.PPR.fill(1);
    h.analog.Clock.fill(16000000);
    h.analog.Freq.fill(16000000 / rate);
    h.analog.PPR.fill(1);
    h.Reserved = std::string(100, ' ');
    return h;
}

TestRecord testIn(const std::string& folder, const std::string& base) {
    TestRecord test;
    test.testPath = folder + "/" + base + ".CFG";
    return test;
}

} // namespace kvl::testing
