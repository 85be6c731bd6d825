/*
 * Implements `kvl runs` and `kvl despike`. Each command builds a CommandSyntax that parses its
 * arguments into a query struct, loads the test through readTestAndHeader, works on the
 * workspace's current test, prints JSON to `out` and diagnostics to `err`, and returns the exit
 * status. Redetermining runs needs the raw samples (TestFiles::Ready). It writes the run/lap index
 * and the test, and with --split it breaks the test into one test per run, printing the original's
 * run table and then one for each saved piece. runsJson always reads ws.current, so the wanted
 * test must be loaded before each call.
 */
#include "cli/runs_command.hpp"
#include "library/test_reading.hpp"

#include "base/json_writer.hpp"
#include "base/text.hpp"
#include "calc/redetermine_runs.hpp"
#include "cli/arguments.hpp"
#include "cli/options.hpp"
#include "cli/read_test.hpp"
#include "formats/raw_data.hpp"
#include "library/config_file.hpp"
#include "processing/noise_edit.hpp"
#include "processing/run_detection.hpp"
#include "processing/run_split.hpp"
#include "processing/speed_channels.hpp"

#include <algorithm>
#include <ostream>

namespace kvl {

// The options and the check capture `query` by reference, so `query` must outlive the returned
// syntax and every parse done with it.
CommandSyntax runsSyntax(RunsQuery& query) {
    CommandSyntax s;
    s.name = "runs";
    s.operand = "TEST.cfg";
    s.into = &query.path;
    s.summary = "the run table as JSON; --redetermine finds the runs or laps again and writes them";
    s.options = {
        switchOption("--redetermine", "find the passes, pulls or laps again (writes the test)",
                     query.redetermine),
        numberOption("--beacons", "N", "the track's beacon count (2 to 6)", 2, 6, true,
                     [&query](double v) { query.beacons = static_cast<int>(v); }),
        switchOption("--split", "break a download into one test per run", query.split),
        valueOption(
            "--lap-time", "S", "the answer to the typical-lap-time question",
            "a time between 10 and 500 seconds",
            [&query](const std::string& v) { return numberArgument(v, 10, 500, query.lapTime); }),
    };
    // Runs after every option is parsed. A sub-option counts as given when it differs from its
    // RunsQuery default (beacons 0, lapTime -1, split false); for example `--lap-time 120` without
    // --redetermine gives lapTime 120 >= 0 and is refused. A real --beacons value is at least 2,
    // so 0 reliably means absent.
    s.check = [&query]() -> std::string {
        if ((query.beacons != 0 || query.lapTime >= 0 || query.split) && !query.redetermine)
            return "--beacons, --lap-time and --split go with --redetermine";
        return {};
    };
    return s;
}

bool parseRunsArgs(const std::vector<std::string>& args, RunsQuery& query, std::string& error) {
    // Any outcome of parseArguments other than Parsed::Run, errors included, gives false.
    return parseArguments(runsSyntax(query), args, error) == Parsed::Run;
}

CommandSyntax despikeSyntax(DespikeQuery& query) {
    CommandSyntax s;
    s.name = "despike";
    s.operand = "TEST.cfg";
    s.into = &query.path;
    s.summary = "the noise spikes of the raw data as JSON; without --check they are edited out\n"
                "(after the warning: --yes)";
    s.options = {switchOption("--check", "only report the spikes", query.check)};
    return s;
}

// The "source" key is left out when `source` is empty. Sample indexes are widened to long long for
// the writer. The trailing newline keeps the output of successive calls apart.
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
    // A set status means the command line already ended the command, and that status becomes the
    // exit code.
    if (const auto status = readCommandLine(runsSyntax(query), args, out, err)) return *status;
    // The stored table is shown without raw data (said); finding runs needs the samples.
    const TestFiles files = readTestAndHeader(ws, "runs", query.path, err);
    // Results short of Ready still allow printing the stored run table; only Unreadable stops
    // here.
    if (files == TestFiles::Unreadable) return 1;
    std::string source;
    if (query.redetermine) {
        if (files != TestFiles::Ready) {
            err << "kvl runs: the runs were not redetermined\n";
            return 1;
        }
        // Unset options pass through unchanged (beacons 0, lapTime below 0).
        DetectOptions options;
        options.beaconCount = query.beacons;
        options.typicalLap = query.lapTime;
        const RedeterminedRuns redone = redetermineRuns(ws, options);
        const DetectResult& r = redone.detect;
        source = runSourceName(r.source);
        // The index file is checked before the test save; either failure returns 1 before any JSON
        // is printed.
        if (!r.written) {
            err << "kvl runs: the run/lap index file could not be written\n";
            return 1;
        }
        if (!redone.saved) {
            err << "kvl runs: the test " << query.path << " could not be written\n";
            return 1;
        }
        // With a single run found, there is nothing to split, so control falls through to print
        // the stored table.
        if (query.split && r.runCount > 1) {
            SplitResult split = breakUpTest(ws);
            if (split.failed) {
                err << "kvl: the test could not be broken up into runs, since a file could not be "
                       "saved; every file is as it was\n";
                return 1;
            }
            // The original's table comes first, labelled with the detection source. Each saved
            // piece is then loaded into ws.current and labelled "split". A piece that cannot be
            // read is skipped; its diagnostics already went to `err`.
            out << runsJson(ws, source);
            for (const std::string& path : split.savedPaths) {
                if (readTestAndHeader(ws, "runs", path, err) == TestFiles::Unreadable) continue;
                readRunTable(ws.current, ws.dialogs);
                out << runsJson(ws, "split");
            }
            // Even when the pieces were printed, a test that was not broken up still exits 1.
            if (split.brokenUp) return 0;
            err << "kvl runs: " << query.path << " was not broken up into one test per run\n";
            return 1;
        }
    }
    // What the file holds (the detection leaves run lengths in memory).
    if (!readRunTable(ws.current, ws.dialogs)) {
        err << "kvl runs: the run file of " << query.path << " could not be read\n";
        return 1;
    }
    out << runsJson(ws, source);
    return 0;
}

int runDespikeCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err) {
    DespikeQuery query;
    if (const auto status = readCommandLine(despikeSyntax(query), args, out, err)) return *status;
    const std::string& path = query.path;
    const bool check = query.check;
    // Despiking always needs the raw data, so anything short of Ready ends the command.
    if (readTestAndHeader(ws, "despike", path, err) != TestFiles::Ready) return 1;
    // The edit asks its warning question first; declined, it only reports.
    std::optional<SpikeReport> edit;
    if (!check) edit = editNoiseSpikes(ws.current, ws.dialogs);
    const bool edited = edit.has_value();
    // When --check was given or the warning was declined, the spikes are only found and nothing is
    // edited.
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
    // The JSON is printed before the status checks, so failing runs still show their report.
    out << j.text() << "\n";
    if (!report.fileRead) {
        err << "kvl despike: the raw data file of " << path << " could not be read\n";
        return 1;
    }
    // --check ends here with 0 once the file could be read.
    if (check) return 0;
    if (!edited) {
        err << "kvl despike: nothing was edited: the warning was answered No (--yes answers Yes)\n";
        return 1;
    }
    // A failed write matters only when there were spikes; with zero spikes there is nothing to
    // rewrite, and the result is 0.
    if (report.total() > 0 && !report.written) {
        err << "kvl despike: the raw data file of " << path
            << " could not be rewritten; it is as it was\n";
        return 1;
    }
    return 0;
}

} // namespace kvl
