#include "lap_timer_image.hpp"

#include "logger/lap_channel.hpp"

#include <cmath>

namespace kvl::emulator {

LapTimerData lapTimerData(const std::vector<std::int16_t>& lap, double samplesPerSecond,
                          double clock) {
    LapTimerData out;
    if (samplesPerSecond <= 0 || clock <= 0) {
        out.inexactSamples = static_cast<int>(lap.size());
        return out;
    }
    const double dt = 1 / samplesPerSecond;
    // The download counts from one second before the first engine sample it keeps.
    double total = 0, counted = -clock;
    std::vector<double> records;
    for (std::size_t q = 0; q < lap.size(); ++q) {
        const std::int16_t v = lap[q];
        if (v == 0) continue;
        // A mark of `v` at sample q is a record |v| / 10000 s into the period of sample q + 1.
        const double seconds = static_cast<double>(q + 1) * dt + std::abs(v) / 10000.0;
        const double target = std::round((seconds + 1) * clock);
        const bool negative = v < 0;
        double count = target - total;
        if (count < 1) count = 1;
        if ((static_cast<std::uint64_t>(count) % 2 == 1) != negative) count += 1;
        total += count;
        counted += count;
        const auto c = static_cast<std::uint32_t>(count);
        for (int shift = 24; shift >= 0; shift -= 8)
            out.bytes.push_back(static_cast<char>((c >> shift) & 0xFF));
        records.push_back(negative ? -counted / clock : counted / clock);
    }
    // What the download will make of these records, sample by sample.
    std::vector<std::int16_t> built(lap.size(), 0);
    for (const LapMark& m : lapMarks(records, static_cast<std::int64_t>(lap.size()),
                                     samplesPerSecond, [](std::int64_t) { return std::nullopt; }))
        if (m.sample >= 0 && static_cast<std::size_t>(m.sample) < built.size())
            built[static_cast<std::size_t>(m.sample)] = m.value;
    for (std::size_t i = 0; i < lap.size(); ++i)
        out.inexactSamples += built[i] == lap[i] ? 0 : 1;
    return out;
}

} // namespace kvl::emulator
