/*
 * Builds the fields a Korvalog II should hold for a test: header values from the logger specs,
 * then one entry for each row from 1 to 31 whose kind follows the row's place in the table. Pulse
 * counts the box cannot hold are replaced by 1, and each replacement on an enabled frequency
 * channel is recorded as a message for the user.
 */
#include "logger/config_build.hpp"

#include "base/text.hpp"

#include <algorithm>
#include <cmath>

namespace kvl {

namespace {

constexpr std::array<int, 5> kRateTenths = {1000, 500, 250, 125, 50};

// Rows 2 to 5 are frequency, 6 to 25 analog unless the sensor is a standard thermocouple, 26 to 29
// switches and 30 onward timers.
int kindOfRow(int row, const ChannelSpec& channel) {
    if (row == 1) return config_kind::Engine;
    if (row <= 5) return config_kind::Frequency;
    if (row <= 25)
        return isStdThermocouple(channel) ? config_kind::Thermocouple : config_kind::Analog;
    if (row <= 29) return config_kind::Switch;
    return config_kind::Timer;
}

// The box counts pulses in whole numbers of one byte.
bool usablePulses(double pulses) {
    return pulses >= 1 && pulses <= 255 && pulses == std::floor(pulses);
}

} // namespace

int rateTenths(int rateChoice) {
    // Out-of-range choices are clamped, so choice 7 gives index 4, which is 50 tenths (5 per
    // second).
    return kRateTenths[static_cast<std::size_t>(std::clamp(rateChoice, 0, 4))];
}

bool isStdThermocouple(const ChannelSpec& channel) {
    return toUpper(channel.sensorCalibration).find("STD THERMOCOUPLE") != std::string::npos;
}

WantedConfig wantedConfig(const TestRecord& test, const ConfigPulses& pulses) {
    WantedConfig wanted;
    ConfigFields& f = wanted.fields;
    f.marked = true;
    f.version = kConfigLayoutVersion;
    f.segments = static_cast<int>(test.specNumber(section::Logger, logger_spec::RecordingSegments));
    f.rateChoice = std::clamp(
        static_cast<int>(test.specNumber(section::Logger, logger_spec::RateChoice)), 0, 4);
    f.engineFiltering = !pulses.engineFilterOff;
    f.enginePpr = usablePulses(pulses.engine) ? static_cast<int>(pulses.engine) : 1;
    const int tenths = rateTenths(f.rateChoice);
    for (int row = 1; row <= kConfigChannels; ++row) {
        // test.channels is indexed by row, so its element 0 is never read here.
        const ChannelSpec& channel = test.channels[static_cast<std::size_t>(row)];
        ConfigEntry& e = f.channels[static_cast<std::size_t>(row - 1)];
        e.enabled = row == 1 || channel.used != 0;
        e.kind = kindOfRow(row, channel);
        e.program = row;
        // At rate choice 0, which is 1000 tenths, a thermocouple row gets 250 instead.
        e.tenthsPerSecond =
            e.kind == config_kind::Thermocouple ? std::min(tenths, kThermocoupleTenths) : tenths;
        if (row == 1) e.pulsesPerRev = f.enginePpr;
        if (e.kind != config_kind::Frequency) continue;
        const std::string name = "Freq" + signedText(row);
        if (e.enabled && channel.kind != static_cast<int>(ChannelKind::Frequency))
            wanted.adjustments.push_back(name + " Channel Type changed to 1");
        const int magnets = pulses.frequency[static_cast<std::size_t>(row - 2)];
        e.pulsesPerRev = usablePulses(magnets) ? magnets : 1;
        // A disabled channel also gets PPR 1, with no message.
        if (e.enabled && !usablePulses(magnets))
            wanted.adjustments.push_back(name + " PPR changed to 1");
    }
    return wanted;
}

} // namespace kvl
