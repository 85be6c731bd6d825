/*
 * Turns received channel bytes into the 16-bit samples stored in the raw data file.
 * conversionNumerator computes once per channel the value that storedWord divides each received
 * count into, for RPM kinds and every first-generation slot. Quotients are rounded half to even
 * and held to the int16 range. Switch bytes and second-generation timers have their own
 * conversions.
 */
#include "logger/sample_conversion.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvl {
namespace {

std::int16_t held(double value) {
    constexpr double low = std::numeric_limits<std::int16_t>::min();
    constexpr double high = std::numeric_limits<std::int16_t>::max();
    // Clamping cannot place NaN anywhere in the range, so NaN stores 0.
    if (std::isnan(value)) return 0;
    return static_cast<std::int16_t>(std::clamp(value, low, high));
}

std::int64_t roundedCount(double value) {
    if (!std::isfinite(value)) return 0;
    // The ±1e15 clamp keeps the cast to 64 bits from overflowing; infinities and NaN give 0.
    return static_cast<std::int64_t>(roundHalfEven(std::clamp(value, -1e15, 1e15)));
}

} // namespace

double roundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5) return floor + 1;
    if (fraction < 0.5) return floor;
    // An exact half keeps the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, which
    // is odd) gives -2.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::int64_t conversionNumerator(const ChannelPreamble& preamble, bool secondGeneration,
                                 double pulsesPerRevolution) {
    if (secondGeneration) {
        if (!isRpmKind(preamble.kind)) return 0;
        // Example: a rate of 1,000,000 with 2 pulses per revolution gives 30,000,000.
        return roundedCount(pulsesPerRevolution != 0 ? preamble.countRate / pulsesPerRevolution * 60
                                                     : preamble.countRate);
    }
    if (preamble.slot == kNoSlot) return 0;
    // A pulse count below one (none entered) would make every sample infinite.
    return roundedCount(pulsesPerRevolution >= 1 ? preamble.clock / pulsesPerRevolution * 60
                                                 : preamble.clock);
}

std::int16_t storedWord(std::uint8_t high, std::uint8_t low, bool rpm, bool secondGeneration,
                        std::int64_t numerator) {
    const int unsignedValue = high * 256 + low;
    // Bytes 0xFF,0xFE give 65534, which becomes -2.
    const int v = unsignedValue > 32767 ? unsignedValue - 65536 : unsignedValue;
    const bool divides = rpm || !secondGeneration;
    if (v == -1 || v == -2) return 0;
    if (v == 0) return secondGeneration ? 0 : -99;
    // Only -1 and -2 are reserved; every other negative value is an unsigned count again, so -3
    // becomes 65533.
    const int count = v < -2 ? v + 65536 : v;
    if (!divides) return held(count);
    // Example: a numerator of 3,000,000 with a count of 1,000 stores 3000; a count of 10 gives
    // 300,000, which is held at 32767.
    return held(roundHalfEven(static_cast<double>(numerator) / count));
}

std::int16_t storedSwitch(std::uint8_t byte, int channel) {
    const int bit = channel >= 21 && channel <= 24 ? 1 << (channel - 21) : 0;
    return (byte & bit) != 0 ? 1 : 0;
}

float TimerSamples::next(std::uint32_t count) {
    counts_ += count;
    return countRate_ > 0 ? static_cast<float>(counts_ / countRate_) : 0.0f;
}

} // namespace kvl
