#pragma once
// The text a logger sends before a channel's data: its clock, how it samples, and what kind of
// channel follows.
//
// Second generation: "clock, a1, a2, a3, a4, KIND ..."; ticks per sample are a1 * a2 * a4 and the
// counting rate clock / a1 / a3. First generation: "clock, ... rate, ..." with the samples per
// second in the four characters before the first comma after the clock, and the kind anywhere.

#include <string>
#include <string_view>

namespace kvl {

enum class PreambleKind { None, EngineRpm, Rpm, Analog, Switch, Timer, LapTimer };

// The first generation's slots: engine, driveshaft (axle), wheel, analog.
inline constexpr int kNoSlot = 0, kEngineSlot = 1, kAxleSlot = 2, kWheelSlot = 3, kAnalogSlot = 4;

struct ChannelPreamble {
    PreambleKind kind = PreambleKind::None;
    double clock = 0;
    std::string sample; // the text after the clock, trimmed

    // Second generation.
    double a1 = 0, a2 = 0, a3 = 0, a4 = 0;
    bool corrupted = false; // a factor is 0: no rate can be derived
    bool thermocouple = false;
    double tickRate = 0;  // clock ticks per sample
    double countRate = 0; // counts per second of an RPM or timer channel

    // First generation.
    int slot = kNoSlot;
    double samplesPerSecond = 0;
};

// `channel` is the number the channel was asked for with (1 = engine RPM).
ChannelPreamble parsePreamble(std::string_view text, bool secondGeneration, int channel);

bool isRpmKind(PreambleKind kind);

} // namespace kvl
