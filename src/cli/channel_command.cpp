/*
 * Runs `kvl channel`: channelSyntax binds --row, --first and --count to a ChannelQuery, and
 * channelJson turns one row of the workspace's current test into JSON. runChannelCommand reads the
 * test and its raw header before channelJson runs, because channelJson indexes the test's channels
 * and reads samples from its raw data. Timer rows give stamps in seconds and pulse rows give their
 * stored counts unchanged. Every other row goes through the analog conversion, whose notices are
 * shown through the workspace's dialogs.
 */
#include "cli/channel_command.hpp"
#include "library/test_reading.hpp"

#include "base/json_writer.hpp"
#include "base/text.hpp"
#include "cli/options.hpp"
#include "cli/read_test.hpp"
#include "formats/raw_data.hpp"
#include "library/config_file.hpp"
#include "platform/show_notices.hpp"
#include "processing/analog_specs.hpp"
#include "processing/rpm_channels.hpp"
#include "processing/sensor_calibration.hpp"

#include <algorithm>
#include <ostream>

namespace kvl {
namespace {

// The largest first sample or count accepted: twelve nines, the most that the 12-digit limit in
// wholeNumber lets through.
constexpr long long kMaxSample = 999999999999;

// Accepts only plain decimal digits with no sign or spaces, and at most 12 of them, so std::stoll
// cannot throw or overflow. Empty text fails, and "007" gives 7. `value` is written only on
// success.
bool wholeNumber(const std::string& text, long long low, long long high, long long& value) {
    if (text.empty() || text.size() > 12 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const long long v = std::stoll(text);
    if (v < low || v > high) return false;
    value = v;
    return true;
}

// Turns a channel's kind code into its JSON name; codes outside 0 to 4 give "not offered".
const char* kindName(int kind) {
    switch (kind) {
    case 0:
        return "engine";
    case 1:
        return "frequency";
    case 2:
        return "analog";
    case 3:
        return "switch";
    case 4:
        return "timer";
    default:
        return "not offered";
    }
}

} // namespace

// The options write straight into `query` through captured references, so `query` must outlive
// every use of the returned syntax.
CommandSyntax channelSyntax(ChannelQuery& query) {
    CommandSyntax s;
    s.name = "channel";
    s.operand = "TEST.cfg";
    s.into = &query.path;
    s.summary = "one channel converted to engineering units as JSON";
    // Builds a value option whose parser stores into `into` only when the text passes wholeNumber
    // within [low, high]; the range also goes into the option's help.
    auto whole = [](std::string name, std::string values, std::string help, long long low,
                    long long high, long long& into) {
        return valueOption(std::move(name), std::move(values), std::move(help),
                           "a whole number from " + std::to_string(low) + " to " +
                               std::to_string(high),
                           [low, high, &into](const std::string& text) {
                               return wholeNumber(text, low, high, into);
                           });
    };
    s.options = {
        whole("--row", "N", "the channel row", 1, kChannelRows, query.row),
        whole("--first", "S", "the first sample (0 is the first)", 0, kMaxSample, query.first),
        whole("--count", "C", "how many samples (all to the end without it)", 0, kMaxSample,
              query.count),
    };
    // --row is the first option and the only required one; without --count, count stays -1,
    // meaning to the end.
    s.options[0].required = true;
    return s;
}

bool parseChannelArgs(const std::vector<std::string>& args, ChannelQuery& query,
                      std::string& error) {
    // Only Parsed::Run counts as success, so any other outcome of parseArguments returns false.
    return parseArguments(channelSyntax(query), args, error) == Parsed::Run;
}

std::string channelJson(const Workspace& ws, const ChannelQuery& query) {
    const TestRecord& test = ws.current;
    const RawHeader& header = test.rawHeader;
    const ChannelSpec& spec = test.channels[static_cast<std::size_t>(query.row)];
    const int row = static_cast<int>(query.row);

    // Clamps the range to the channel: a first past the end becomes the end, so count becomes 0.
    // For example, with 100 samples, --first 90 --count 50 gives count 10, and --first 90 without
    // --count also gives 10.
    long long total = channelSampleCount(header, row);
    long long first = std::min(query.first, total);
    long long count = query.count < 0 ? total - first : std::min(query.count, total - first);

    JsonWriter j;
    j.beginObject()
        .field("row", row)
        .field("kind", kindName(spec.kind))
        .field("used", spec.used)
        .field("dataName", spec.dataName)
        .field("sensor", spec.sensorCalibration)
        .field("samplesInFile", total)
        .field("first", first)
        .field("count", count);

    const RawData data = rawDataOf(test);
    std::vector<double> values;
    // Any row of kind 4, or any row at or past kFirstTimerRow, is read as timer stamps in seconds.
    // The loop also stops at the stamps' size, so a short timer list ends the values early.
    if (spec.kind == 4 || row >= kFirstTimerRow) {
        std::vector<float> stamps = data.timerValues(row);
        j.field("units", "s");
        for (long long i = first; i < first + count && i < static_cast<long long>(stamps.size());
             ++i)
            values.push_back(stamps[static_cast<std::size_t>(i)]);
    } else {
        std::vector<int16_t> counts;
        // Samples are read only for a positive count, so an empty range leaves the values array
        // empty.
        if (count > 0) counts = data.samples(row, first, count);
        // Row 1 and rows of kind 0 or 1 are pulse channels; their counts are copied into the
        // values as they are.
        if (row == 1 || spec.kind == 0 || spec.kind == 1) {
            // Stored pulse channels already hold RPM (Hz when no magnets are set).
            std::string units = "RPM";
            // Row 1 reports pulsesPerRev from its engine text; other pulse rows report their
            // magnets, and 0 magnets switches the units to Hz.
            if (row == 1) {
                EngineSetup engine = parseEngineText(spec.sensorCalibration);
                j.field("pulsesPerRev", engine.pulsesPerRev);
            } else {
                int magnets = frequencyMagnets(spec.sensorCalibration);
                j.field("magnets", magnets);
                if (magnets == 0) units = "Hz";
            }
            j.field("label", spec.dataName + " " + units).field("units", units);
            values.assign(counts.begin(), counts.end());
        } else {
            // The conversion uses the header's second-generation layout and allows correction only
            // when the AllowCorrection preference is exactly 1.
            AnalogRequest request = analogRequestForRow(test, row);
            SensorContext context;
            context.secondGenLayout = header.secondGenLayout;
            context.allowCorrection = ws.preferences[pref::AllowCorrection] == 1;
            AnalogColumn column = GetAnalogSpecs(counts, request, context);
            showNotices(ws.dialogs, column.notices);
            j.field("label", column.label)
                .field("countScale", countScale(row, header.secondGenLayout));
            // A table calibration writes empty units and its x and y point arrays; any other
            // calibration writes its units and the coefficients a0 to a3.
            if (column.table) {
                j.field("units", "");
                j.key("table").beginObject();
                j.key("x").beginArray();
                for (double x : column.tableX)
                    j.value(x);
                j.endArray().key("y").beginArray();
                for (double y : column.tableY)
                    j.value(y);
                j.endArray().endObject();
            } else {
                const SensorCalibration& c = column.calibration;
                j.field("units", c.units);
                j.key("coefficients")
                    .beginObject()
                    .field("a0", c.a0)
                    .field("a1", c.a1)
                    .field("a2", c.a2)
                    .field("a3", c.a3)
                    .endObject();
            }
            // The converted values replace the raw counts as the output values.
            values = std::move(column.values);
        }
    }
    j.key("values").beginArray();
    for (double v : values)
        j.value(v);
    j.endArray();
    j.endObject();
    return j.text() + "\n";
}

int runChannelCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err) {
    ChannelQuery query;
    // readCommandLine returns a status only when the command must stop, such as after help or a
    // wrong command line.
    if (const auto status = readCommandLine(channelSyntax(query), args, out, err)) return *status;
    // Anything other than Ready stops the command before channelJson would index the channels or
    // read samples.
    if (readTestAndHeader(ws, "channel", query.path, err) != TestFiles::Ready) return 1;
    out << channelJson(ws, query);
    return 0;
}

} // namespace kvl
