/*
 * Parses a logger's channel preamble: the clock before the first comma, the trimmed rest as the
 * sample text, and then the kind and rates for the generation in use. The second generation reads
 * four factors from the sample text, and the first generation reads a slot and a
 * samples-per-second figure.
 */
#include "logger/channel_preamble.hpp"

#include "base/text.hpp"

#include <array>

namespace kvl {
namespace {

bool has(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

void parseSecondGeneration(ChannelPreamble& p, std::string_view text, int channel) {
    std::array<double*, 4> factors = {&p.a1, &p.a2, &p.a3, &p.a4};
    std::string_view rest = p.sample;
    for (double* factor : factors) {
        const std::size_t comma = rest.find(',');
        *factor = numberAtStart(trim(rest.substr(0, comma)));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    // A zero factor would divide by zero or give a zero rate, so neither rate is set. Example: a
    // clock of 1000000 with factors 10, 5, 2, 4 gives tickRate 200 and countRate 50000.
    p.corrupted = p.a1 == 0 || p.a2 == 0 || p.a3 == 0 || p.a4 == 0;
    if (!p.corrupted) {
        p.tickRate = p.a1 * p.a2 * p.a4;
        p.countRate = p.clock / p.a1 / p.a3;
    }
    // The tests run in order and the first match wins. CYL counts only on channel 1 and RPM only
    // above it, and TIMER is the only word matched regardless of case.
    if (has(text, "CYL") && channel == 1)
        p.kind = PreambleKind::EngineRpm;
    else if (has(text, "RPM") && channel > 1)
        p.kind = PreambleKind::Rpm;
    else if (has(text, "ANALOG_A/D")) {
        p.kind = PreambleKind::Analog;
        p.thermocouple = has(text, "EGT CYL #");
    } else if (has(text, "SWITCH"))
        p.kind = PreambleKind::Switch;
    else if (has(toUpper(text), "TIMER"))
        p.kind = PreambleKind::Timer;
}

void parseFirstGeneration(ChannelPreamble& p, std::string_view text) {
    // A lap timer returns before any rate is read, so samplesPerSecond stays 0.
    if (has(text, "LAP32")) {
        p.kind = PreambleKind::LapTimer;
        return;
    }
    struct Word {
        std::string_view word;
        PreambleKind kind;
        int slot;
    };
    static constexpr std::array<Word, 5> words = {{
        {"AXLE_RPM", PreambleKind::Rpm, kAxleSlot},
        {"WHEEL_RPM", PreambleKind::Rpm, kWheelSlot},
        {"CYL", PreambleKind::EngineRpm, kEngineSlot},
        {"ANALOG_FREQ", PreambleKind::Analog, kAnalogSlot},
        {"ANALOG_A/D", PreambleKind::Analog, kAnalogSlot},
    }};
    // The first listed word found in the text wins, so AXLE_RPM is chosen over CYL when both
    // appear; with no match the slot stays kNoSlot.
    for (const Word& w : words) {
        if (!has(text, w.word)) continue;
        p.kind = w.kind;
        p.slot = w.slot;
        break;
    }
    const std::string_view tail = p.sample;
    const std::size_t comma = tail.find(',');
    // Reading starts four characters before the sample's first comma, or at its start when there
    // is no comma or it comes within the first four characters.
    const std::size_t from = comma == std::string_view::npos || comma < 4 ? 0 : comma - 4;
    p.samplesPerSecond = numberAtStart(tail.substr(from));
}

} // namespace

bool isRpmKind(PreambleKind kind) {
    return kind == PreambleKind::EngineRpm || kind == PreambleKind::Rpm;
}

ChannelPreamble parsePreamble(std::string_view text, bool secondGeneration, int channel) {
    ChannelPreamble p;
    const std::size_t comma = text.find(',');
    p.clock = numberAtStart(text.substr(0, comma));
    p.sample = comma == std::string_view::npos ? std::string() : trim(text.substr(comma + 1));
    if (secondGeneration)
        parseSecondGeneration(p, text, channel);
    else
        parseFirstGeneration(p, text);
    return p;
}

} // namespace kvl
