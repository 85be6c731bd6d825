/*
 * Turns the logger's pulse setup into the pulse counts the wanted Korvalog configuration is built
 * from.
 */
#include "specs/korvalog_config.hpp"

#include "processing/rpm_channels.hpp"

namespace kvl {

ConfigPulses configPulsesOf(const TestRecord& test, bool halfRate) {
    const PulsesTable table = readPulsesSetup(test.channels, halfRate);
    ConfigPulses pulses;
    pulses.engine = table.enginePPR;
    pulses.engineFilterOff = table.engineFilterOff;
    for (std::size_t i = 0; i < pulses.frequency.size(); ++i)
        pulses.frequency[i] = table.magnets[i + 1];
    return pulses;
}

} // namespace kvl
