// A raw data file of either generation: the header, every row's samples in whole and in a few
// windows, the timer slots, cutting out a span and rescaling RPM values.

#include "formats/raw_data.hpp"
#include "fuzz_support.hpp"

#include <limits>

namespace {

// Parameters taken from the input's last bytes, so the fuzzer steers them with the file.
struct Window {
    int64_t first, count;
    int step;
};

unsigned byteFromEnd(std::string_view bytes, std::size_t k) {
    return k < bytes.size() ? static_cast<unsigned char>(bytes[bytes.size() - 1 - k]) : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kvl;
    const std::string bytes(fuzz::asText(data, size));
    static const std::string path = (fuzz::programFolder() / "RAW.DAT").string();
    fuzz::writeFile(path, bytes);

    const unsigned a = byteFromEnd(bytes, 0), b = byteFromEnd(bytes, 1), c = byteFromEnd(bytes, 2);
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    const Window windows[] = {
        {0, kMost, 1},
        {a, b + 1, static_cast<int>(c % 9)},
        {a * 256 + b, 3, -static_cast<int>(c)},
        {kMost, kMost, std::numeric_limits<int>::max()},
    };

    RawData raw = RawData::open(path, "FUZZ");
    for (int row = -1; row <= kFirstTimerRow + 11; ++row) {
        for (const Window& w : windows)
            (void)raw.samples(row, w.first, w.count, w.step);
        (void)raw.timerValues(row);
        (void)raw.sampleCount(row);
        (void)raw.rate(row);
    }

    RawHeader span;
    (void)extractSpan(raw.header(), bytes, 0, kMost, span);
    (void)extractSpan(raw.header(), bytes, a, a + b * 16 + 1, span);

    RawHeader header = raw.header();
    std::string rescaled = bytes;
    PulseSetup setup;
    setup.enginePPR = a % 5;
    for (std::size_t k = 0; k < setup.channelPPR.size(); ++k)
        setup.channelPPR[k] = static_cast<double>((b >> k) % 4) / 2;
    (void)rescaleRpmSamples(header, rescaled, setup);
    return 0;
}
