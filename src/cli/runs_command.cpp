#include "cli/runs_command.hpp"
#include "library/test_reading.hpp"

#include "base/json_writer.hpp"
#include "base/text.hpp"
#include "calc/time_slip.hpp"
#include "cli/arguments.hpp"
#include "cli/read_test.hpp"
#include "formats/raw_data.hpp"
#include "library/config_file.hpp"
#include "processing/noise_edit.hpp"
#include "processing/run_detection.hpp"
#include "processing/run_split.hpp"
#include "processing/speed_channels.hpp"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace kvl {
namespace {} // namespace

bool parseRunsArgs(const std::vector<std::string>& args, RunsQuery& query, std::string& error) {
    bool beaconsGiven = false, lapTimeGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--redetermine") {
            query.redetermine = true;
        } else if (a == "--split") {
            query.split = true;
        } else if (a == "--beacons") {
            double v = 0;
            if (i + 1 >= args.size() || !numberArgument(args[i + 1], 2, 6, v) ||
                v != std::floor(v)) {
                error = "--beacons needs a whole number from 2 to 6";
                return false;
            }
            query.beacons = static_cast<int>(v);
            beaconsGiven = true;
            ++i;
        } else if (a == "--lap-time") {
            if (i + 1 >= args.size() || !numberArgument(args[i + 1], 10, 500, query.lapTime)) {
                error = "--lap-time needs a time between 10 and 500 seconds";
                return false;
            }
            lapTimeGiven = true;
            ++i;
        } else if (query.path.empty() && !a.starts_with("--")) {
            query.path = a;
        } else {
            error = "unexpected argument " + a;
            return false;
        }
    }
    if (query.path.empty()) {
        error = "runs needs TEST.cfg";
        return false;
    }
    if ((beaconsGiven || lapTimeGiven || query.split) && !query.redetermine) {
        error = "--beacons, --lap-time and --split go with --redetermine";
        return false;
    }
    return true;
}

std::string runsJson(const Workspace& ws, const std::string& source) {
    const TestRecord& t = ws.current;
    JsonWriter j;
    j.beginObject().field("test", t.testPath);
    if (!source.empty()) j.field("source", source);
    j.field("sampleRate", runSampleRate(t.rawHeader)).field("runCount", t.runs.runCount());
    j.key("runs").beginArray();
    for (const RunSpan& r : t.runs.runs) {
        j.beginObject().field("startTime", r.startTime).field("endTime", r.endTime);
        j.key("beginSample").beginArray();
        for (int32_t s : r.beginSample)
            j.value(static_cast<long long>(s));
        j.endArray().key("endSample").beginArray();
        for (int32_t s : r.endSample)
            j.value(static_cast<long long>(s));
        j.endArray().endObject();
    }
    j.endArray().endObject();
    return j.text() + "\n";
}

int runRunsCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) {
    RunsQuery query;
    std::string error;
    if (!parseRunsArgs(args, query, error)) {
        err << "kvl: " << error << "\n";
        return 2;
    }
    if (!readTestAndHeader(ws, query.path)) return 1;
    std::string source;
    if (query.redetermine) {
        DetectOptions options;
        options.beaconCount = query.beacons;
        options.typicalLap = query.lapTime;
        DetectResult r = determineRuns(ws.current, ws.preferences, ws.appType, ws.dialogs, options);
        source = runSourceName(r.source);
        if (!r.written) {
            err << "kvl: the run/lap index file could not be written\n";
            return 1;
        }
        if (ws.current.testChanged)
            writeConfigFile(ws, ConfigKind::Test, write_mode::OwnPath); // the data type was reset
        // A drag pass is matched to its time slip right after it is found.
        if (ws.appType == ApplicationType::DragRacing && r.runCount > 0 &&
            ws.preferences[pref::MatchTimeSlip] != match_method::None &&
            readRunTable(ws.current, ws.dialogs)) {
            TimeSlipFactor held;
            matchRunToTimeSlip(ws, r.selectedRun, held);
        }
        if (query.split && r.runCount > 1) {
            SplitResult split = breakUpTest(ws);
            if (split.failed) {
                err << "kvl: the test could not be broken up into runs, since a file could not be "
                       "saved; every file is as it was\n";
                return 1;
            }
            out << runsJson(ws, source);
            for (const std::string& path : split.savedPaths) {
                if (!readTestAndHeader(ws, path)) continue;
                readRunTable(ws.current, ws.dialogs);
                out << runsJson(ws, "split");
            }
            return 0;
        }
    }
    // What the file holds (the detection leaves run lengths in memory).
    if (!readRunTable(ws.current, ws.dialogs)) return 1;
    out << runsJson(ws, source);
    return 0;
}

int runDespikeCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err) {
    std::string path;
    bool check = false;
    for (const std::string& a : args) {
        if (a == "--check") {
            check = true;
        } else if (path.empty() && !a.starts_with("--")) {
            path = a;
        } else {
            err << "kvl: unexpected argument " << a << "\n";
            return 2;
        }
    }
    if (path.empty()) {
        err << "kvl: despike needs TEST.cfg\n";
        return 2;
    }
    if (!readConfigFile(ws, ConfigKind::Test, read_purpose::Open, path).ok()) return 1;
    if (!openRawHeader(ws.current, ws.dialogs, rawDataPath(ws.current))) {
        err << "kvl: the raw data file could not be read\n";
        return 1;
    }
    // The edit asks its warning question first; declined, it only reports.
    std::optional<SpikeReport> edit;
    if (!check) edit = editNoiseSpikes(ws.current, ws.dialogs);
    const bool edited = edit.has_value();
    const SpikeReport report = edited ? *edit : findNoiseSpikes(ws.current, false);
    JsonWriter j;
    j.beginObject().field("test", ws.current.testPath).field("edited", edited);
    j.field("spikes", report.total()).field("report", spikeReportText(report));
    j.key("rows").beginArray();
    for (const SpikeRow& r : report.rows)
        j.beginObject()
            .field("row", r.row)
            .field("analog", r.analog)
            .field("spikes", r.spikes)
            .endObject();
    j.endArray().endObject();
    out << j.text() << "\n";
    return 0;
}

} // namespace kvl
