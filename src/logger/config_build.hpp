#pragma once
// The configuration a Korvalog II should hold for the program's logger specs and channel table.

#include "formats/test_record.hpp"
#include "logger/config_image.hpp"

#include <array>
#include <string>
#include <vector>

namespace kvl {

// The pulses per revolution as the channel setup texts give them (a "Dyno" engine sensor: the
// number before "Magnet"; an RPM channel: the number after "RPM"), read by the caller from the
// channel table.
struct ConfigPulses {
    double engine = 1;
    std::array<int, 4> frequency{}; // rows 2 to 5
    bool engineFilterOff = false;
};

struct WantedConfig {
    ConfigFields fields;
    // What had to change to fit the box ("Freq 2 PPR changed to 1").
    std::vector<std::string> adjustments;
};

// Samples per second, in tenths, of a rate choice (100, 50, 25, 12.5, 5 per second).
int rateTenths(int rateChoice);
// A thermocouple is never read faster than this.
inline constexpr int kThermocoupleTenths = 250;

bool isStdThermocouple(const ChannelSpec& channel);

WantedConfig wantedConfig(const TestRecord& test, const ConfigPulses& pulses);

} // namespace kvl
