/*
 * Implements `kvl info`, which reads a test into the workspace and writes everything stored in it
 * as one JSON object. The object holds the read flags, non-empty specs, used channel rows, texts,
 * file paths, the raw header, the run table and the weather computed from the test. testInfoJson
 * only reads ws.current, so the test, its raw header and its run table must be loaded first, as
 * runInfoCommand does. Each helper appends one section to the shared JsonWriter and closes every
 * object and array it opens.
 */
#include "cli/info_command.hpp"
#include "library/test_reading.hpp"

#include "base/json_writer.hpp"
#include "base/paths.hpp"
#include "base/text.hpp"
#include "calc/weather_source.hpp"
#include "cli/read_test.hpp"
#include "cli/weather_command.hpp"
#include "formats/raw_data.hpp"
#include "formats/run_table.hpp"

#include <ostream>

namespace kvl {
namespace {

// Product names are stored as Windows-1252 bytes; they are converted to UTF-8 so the JSON text
// stays valid.
std::string bytesText(const std::string& cp1252) {
    return cp1252ToUtf8(cp1252);
}

// A slot whose start, frequency, clock and point count are all zero and whose PPR is 0.0 is left
// out. Slots are numbered from 1, and the 32-bit counts are widened to long long for the writer.
template <std::size_t N>
void slotArray(JsonWriter& j, std::string_view name, const SlotArrays<N>& s, bool withPpr = true) {
    j.key(name).beginArray();
    for (std::size_t k = 0; k < N; ++k) {
        bool any = s.Strt[k] || s.Freq[k] || s.Clock[k] || s.NumPts[k] || s.PPR[k] != 0.0f;
        if (!any) continue;
        j.beginObject()
            .field("slot", static_cast<int>(k + 1))
            .field("Strt", static_cast<long long>(s.Strt[k]))
            .field("Freq", static_cast<long long>(s.Freq[k]))
            .field("Clock", static_cast<long long>(s.Clock[k]))
            .field("NumPts", static_cast<long long>(s.NumPts[k]));
        if (withPpr) j.field("PPR", static_cast<double>(s.PPR[k]));
        j.endObject();
    }
    j.endArray();
}

// First-generation headers are written field by field under their stored names. The PPR array is
// written whole, zero entries included.
void headerV1(JsonWriter& j, const DatHeaderV1& h) {
    j.field("Product", bytesText(h.Product))
        .field("Laps", h.Laps)
        .field("Channels", h.Channels)
        .field("FreqHz1", h.FreqHz1)
        .field("FreqHz2", h.FreqHz2)
        .field("FreqHz3", h.FreqHz3)
        .field("Clock1", static_cast<long long>(h.Clock1))
        .field("Clock2", static_cast<long long>(h.Clock2))
        .field("Clock3", static_cast<long long>(h.Clock3))
        .field("DataStartByteCh1", static_cast<long long>(h.DataStartByteCh1))
        .field("EngPts", static_cast<long long>(h.EngPts))
        .field("AxlePts", static_cast<long long>(h.AxlePts))
        .field("WheelPts", static_cast<long long>(h.WheelPts))
        .field("EnginePPR", static_cast<double>(h.EnginePPR));
    j.key("PPR").beginArray();
    for (int16_t p : h.PPR)
        j.value(p);
    j.endArray();
}

// The RPM and analog slots go through slotArray. Timer slots have only a start and a point count
// and are skipped when both are zero.
void headerV2(JsonWriter& j, const DatHeaderV2& h) {
    j.field("Product", bytesText(h.Product)).field("NumRPMChannels", h.NumRPMChannels);
    slotArray(j, "rpm", h.rpm);
    j.field("NumAnalogChannels", h.NumAnalogChannels);
    slotArray(j, "analog", h.analog);
    j.field("NumSwitchChannels", h.NumSwitchChannels);
    j.field("NumTimerChannels", h.NumTimerChannels);
    j.key("timer").beginArray();
    for (std::size_t k = 0; k < h.timerStrt.size(); ++k) {
        if (!h.timerStrt[k] && !h.timerNumPts[k]) continue;
        j.beginObject()
            .field("slot", static_cast<int>(k + 1))
            .field("Strt", static_cast<long long>(h.timerStrt[k]))
            .field("NumPts", static_cast<long long>(h.timerNumPts[k]))
            .endObject();
    }
    j.endArray();
}

void rawHeader(JsonWriter& j, const TestRecord& t) {
    const RawHeader& h = t.rawHeader;
    j.key("rawHeader").beginObject();
    // The generation flag chooses which header layout is written; secondGenLayout is reported as
    // stored, either way.
    j.field("generation", h.secondGeneration ? 2 : 1).field("secondGenLayout", h.secondGenLayout);
    if (h.secondGeneration)
        headerV2(j, h.v2);
    else
        headerV1(j, h.v1);
    j.key("rowRates").beginObject();
    // Only rows with samples get a rate, keyed by row number. Timer rows are written with rate 0
    // instead of channelRate.
    for (int row = 1; row <= kChannelRows; ++row) {
        if (rowSlot(h, row).group == SlotGroup::Timer) {
            if (channelSampleCount(h, row) > 0) j.field(std::to_string(row), 0);
            continue;
        }
        if (channelSampleCount(h, row) > 0) j.field(std::to_string(row), channelRate(h, row));
    }
    j.endObject();
    j.endObject();
}

// The output nests a "runs" array inside a "runs" object next to its count. Each run's columns are
// [begin, end] sample pairs, cut to the shorter of the two vectors.
void runTable(JsonWriter& j, const RunTable& runs) {
    j.key("runs").beginObject().field("count", runs.runCount());
    j.key("runs").beginArray();
    for (const RunSpan& r : runs.runs) {
        j.beginObject().field("startTime", r.startTime).field("endTime", r.endTime);
        j.key("columns").beginArray();
        for (std::size_t c = 0; c < r.beginSample.size() && c < r.endSample.size(); ++c) {
            j.beginArray()
                .value(static_cast<long long>(r.beginSample[c]))
                .value(static_cast<long long>(r.endSample[c]))
                .endArray();
        }
        j.endArray().endObject();
    }
    j.endArray().endObject();
}

} // namespace

std::string testInfoJson(const Workspace& ws, const ConfigReadResult& read) {
    const TestRecord& t = ws.current;
    JsonWriter j;
    j.beginObject();
    j.field("magic", read.magic).field("metric", read.metric).field("validFile", read.validFile);
    j.key("specs").beginObject();
    // Specs are keyed by their index as a string, and empty specs are left out.
    for (int i = 0; i < kSpecCount; ++i)
        if (!t.specs.at(i).empty()) j.field(std::to_string(i), t.specs.at(i));
    j.endObject();
    j.key("channels").beginArray();
    for (int row = 1; row <= kChannelRows; ++row) {
        const ChannelSpec& c = t.channels[static_cast<std::size_t>(row)];
        // A row with kind -1 and no data name or calibration counts as unset and is skipped.
        if (c.kind == -1 && c.dataName.empty() && c.sensorCalibration.empty()) continue;
        j.beginObject()
            .field("row", row)
            .field("kind", c.kind)
            .field("used", c.used)
            .field("dataName", c.dataName)
            .field("sensorCalibration", c.sensorCalibration)
            .endObject();
    }
    j.endArray();
    j.key("texts")
        .beginObject()
        .field("testComments", t.texts.testComments)
        .field("engineComments", t.texts.engineComments)
        .field("vehicleComments", t.texts.vehicleComments)
        .field("tireComments", t.texts.tireComments)
        .field("chassisText", t.texts.chassisText)
        .endObject();
    j.key("paths")
        .beginObject()
        .field("testPath", t.testPath)
        .field("vehiclePath", t.vehiclePath)
        .field("enginePath", t.enginePath)
        .endObject();
    rawHeader(j, t);
    runTable(j, t.runs);
    j.key("weather").beginObject();
    // The weather is computed from the current test's own data, through the same field writer as
    // the weather command.
    weatherResultFields(j, computeWeatherFrom(ws, WeatherSource::CurrentTest));
    j.endObject();
    j.endObject();
    return j.text() + "\n";
}

CommandSyntax infoSyntax(std::string& path) {
    CommandSyntax s;
    s.name = "info";
    s.operand = "TEST.cfg";
    s.into = &path;
    s.summary = "the test's specs, channels, texts, raw header and runs as JSON";
    return s;
}

int runInfoCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) {
    std::string path;
    if (const auto status = readCommandLine(infoSyntax(path), args, out, err)) return *status;
    ConfigReadResult read;
    // What the test holds is shown even when its raw data or run file is missing: said, not fatal.
    if (readTestAndHeader(ws, "info", path, err, &read) == TestFiles::Unreadable) return 1;
    // The run table is read separately after the header, because testInfoJson writes t.runs and
    // expects it loaded.
    readRunTable(ws.current, ws.dialogs);
    out << testInfoJson(ws, read);
    return 0;
}

} // namespace kvl
