/*
 * Turns a saved test into the RecordingSource the emulator serves. readRecordingSource opens the
 * test's configuration through a workspace of the application type that wrote it, then opens its
 * raw data and passes three things to recordingSource: every recorded slot's samples (gathered by
 * recordedSamples), the channel table and the rate choice. recordingSource adds the pulse setup
 * and marks which analog slots are thermocouples. versionFromProduct reads a firmware version out
 * of a Product string.
 */
#include "image_from_test.hpp"

#include "base/text.hpp"
#include "formats/spec_numbers.hpp"
#include "formats/test_config.hpp"
#include "formats/test_files.hpp"
#include "library/config_file.hpp"
#include "library/workspace.hpp"
#include "platform/console_dialogs.hpp"
#include "processing/rpm_channels.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kvl::emulator {
namespace {

// The specs' 'Korvalog II Rate, samples/sec' choice.
constexpr int kRateChoiceSpec = 5;

} // namespace

RawChannelData recordedSamples(const RawData& raw) {
    RawChannelData d;
    const RawHeader& h = raw.header();
    auto put = [](auto& groups, int index, auto values) {
        // Slot indexes are 1-based, so index 1 lands at position 0; a group vector grows to fit
        // the highest index seen, and positions no slot fills stay empty. For example, an Rpm slot
        // of index 3 arriving first resizes d.rpm to 3.
        const auto at = static_cast<std::size_t>(index - 1);
        if (groups.size() <= at) groups.resize(at + 1);
        groups[at] = std::move(values);
    };
    for (int row = 1; row <= kChannelRows; ++row) {
        const RowSlot slot = rowSlot(h, row);
        if (slot.group == SlotGroup::None) continue;
        if (slot.group == SlotGroup::Timer) {
            put(d.timers, slot.index, raw.timerValues(row));
            continue;
        }
        std::vector<int16_t> values = raw.samples(row, 0, raw.sampleCount(row));
        if (slot.group == SlotGroup::Block) put(d.blocks, slot.index, std::move(values));
        if (slot.group == SlotGroup::Rpm) put(d.rpm, slot.index, std::move(values));
        if (slot.group == SlotGroup::Analog) put(d.analog, slot.index, std::move(values));
    }
    return d;
}

std::optional<RecordingSource> readRecordingSource(const std::string& cfgPath, std::string& error) {
    std::ostringstream quiet;
    // Dialogs write to a discarded stream under the No policy, so any question raised while
    // reading is answered no without reaching the user.
    ConsoleDialogs dialogs(quiet, ConsoleDialogs::Policy::No);
    std::ifstream in(cfgPath, std::ios::binary);
    std::string firstLine;
    std::getline(in, firstLine);
    // Read by the application type that saved it, the test is not converted.
    const ApplicationType type = writerOfTest(firstLine).value_or(ApplicationType::DragRacing);
    const std::filesystem::path folder = std::filesystem::path(cfgPath).parent_path();
    // A bare file name has an empty parent path, which means the current folder.
    Workspace ws(type, folder.empty() ? std::filesystem::path(".") : folder, dialogs);
    // The stream check fails when the file could not be opened or had no first line to read.
    if (in && readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, cfgPath).ok()) {
        const RawData raw = RawData::open(rawDataPath(ws.current), ws.current.testBaseName());
        if (!raw.usable()) {
            error = "the test " + cfgPath + " has no readable raw data file";
            return std::nullopt;
        }
        return recordingSource(
            raw.header(), recordedSamples(raw), ws.current.channels,
            static_cast<int>(ws.current.specNumber(section::Logger, kRateChoiceSpec)));
    }
    error = "could not read the test " + cfgPath;
    return std::nullopt;
}

RecordingSource recordingSource(const RawHeader& header, RawChannelData data,
                                const ChannelTable& channels, int rateChoice) {
    RecordingSource source;
    source.header = header;
    source.data = std::move(data);
    source.pulses = toPulseSetup(readPulsesSetup(channels, false));
    source.rateChoice = rateChoice;
    for (int row = 1; row <= kChannelRows; ++row) {
        const RowSlot slot = rowSlot(header, row);
        // The flag array is indexed by slot index less one, while the channel table is indexed by
        // the row itself; an analog slot counts as a thermocouple when its row's calibration text
        // contains "Thermocouple".
        if (slot.group == SlotGroup::Analog)
            source.thermocouple[static_cast<std::size_t>(slot.index - 1)] =
                channels[static_cast<std::size_t>(row)].sensorCalibration.find("Thermocouple") !=
                std::string::npos;
    }
    return source;
}

void versionFromProduct(const std::string& product, int& whole, int& hundredths) {
    // Takes the text after " v": "2.38" gives 2 and 38, "2.5" pads its fraction to "50", "2" gives
    // 0 hundredths, and "2.385" keeps only the first two fraction digits, 38.
    const std::size_t v = product.find(" v");
    const std::string number = v == std::string::npos ? "" : trim(product.substr(v + 2));
    const std::size_t dot = number.find('.');
    whole = static_cast<int>(numberAtStart(number));
    std::string fraction = dot == std::string::npos ? "" : number.substr(dot + 1, 2);
    while (fraction.size() < 2)
        fraction += '0';
    hundredths = static_cast<int>(numberAtStart(fraction));
}

} // namespace kvl::emulator
