#pragma once
// The setup texts of the engine and frequency channels and the pulses per revolution they give.

#include "formats/raw_data.hpp"
#include "formats/test_record.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kvl {

// The engine channel text as the calculation menu reads it.
struct EngineSetup {
    bool dyno = false;         // a dyno pickup on the engine channel
    double cylinders = 1;      // ignition: the number before "Cyl"
    double stroke = 4;         // 2 or 4; a dyno pickup counts as 2
    double magnets = 1;        // dyno pickup
    double multiplier = 1;     // ignition: the number after an "x"; dyno: the number in "(...)"
    double pulsesPerRev = 0.5; // ignition cylinders·2/stroke, dyno the magnets
    bool filteringOff = false; // ", Filtering OFF"
};
EngineSetup parseEngineText(std::string_view text);

// Engine pulses per revolution as the download and live readings read the text. `halfRate` is
// the preference "Using 'Divide by 2' IPU".
double enginePulsesPerRev(std::string_view text, bool halfRate);

// "FILTERING OFF" anywhere (any case) turns the second-generation engine RPM filter off.
bool engineFilterOff(std::string_view text);

// The texts the channel editor builds.
std::string ignitionText(int cylinders, int stroke, bool filteringOff = false);
std::string dynoEngineText(int magnets, std::optional<double> number = std::nullopt);
std::string frequencyText(std::string_view dataName, int magnets);

// Magnets of a frequency channel (rows 2-5): the whole number four characters after "RPM";
// 0 (stored in Hz) without "RPM". Limited to 0..32767.
int frequencyMagnets(std::string_view text);

// The pulses setup of a channel table.
struct PulsesTable {
    std::array<int, 5> magnets{}; // index 1..4: rows 2..5
    float enginePPR = 0;
    bool engineFilterOff = false;
};
PulsesTable readPulsesSetup(const ChannelTable& channels, bool halfRate);

// The same in the form the rescale of stored RPM values takes.
PulseSetup toPulseSetup(const PulsesTable& table);

} // namespace kvl
