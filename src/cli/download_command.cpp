/*
 * Runs `kvl download`, which prepares the test OUT.cfg, downloads a logger's memory into it and
 * prints a JSON summary. The test is read as it is, or started from the master logger specs when
 * the file does not exist. Steps after the download run in order: the test file is written, its
 * raw header is reopened from the downloaded data, and its runs are determined. Each earlier step
 * must succeed for the next to run. A run index that cannot be written is reported but still ends
 * with status 0.
 */
#include "cli/download_command.hpp"

#include "cli/logger_session.hpp"

#include "base/json_writer.hpp"
#include "base/paths.hpp"
#include "base/text.hpp"
#include "formats/raw_data.hpp"
#include "formats/test_files.hpp"
#include "library/config_file.hpp"
#include "library/master_specs.hpp"
#include "library/test_reading.hpp"
#include "logger/download.hpp"
#include "processing/run_detection.hpp"

#include <ostream>

namespace kvl {

namespace {

// OUT.cfg as it is, or a new test on the master logger specs.
bool prepareTest(Workspace& ws, const std::string& path, std::ostream& err) {
    // An existing file that cannot be read fails the command; it is never replaced by a new test.
    if (pathExists(path)) {
        if (readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, path).ok()) return true;
        err << "kvl download: the test " << path << " could not be read\n";
        return false;
    }
    // Starts a fresh record of the application type, and sets its path only after the master specs
    // have loaded into it.
    ws.current = TestRecord(ws.appType);
    if (!masterLoggerSpecs(ws, master_action::LoadIntoTest).ok) {
        err << "kvl download: there are no master logger specs (" << kMasterLoggerFile
            << ") in the program folder to start the new test from\n";
        return false;
    }
    ws.current.testPath = path;
    return true;
}

// Counts come from the raw data reopened from disk, one JSON entry per row that holds any samples.
std::string summaryJson(const Workspace& ws, const DownloadResult& result, double seconds) {
    const TestRecord& test = ws.current;
    const std::string dat = rawDataPath(test);
    const RawData data = RawData::open(dat, test.testBaseName());
    const LoggerLayout& layout = loggerLayout(data.header());
    JsonWriter j;
    j.beginObject()
        .field("test", test.testPath)
        .field("model", result.model)
        .field("version", result.version)
        .field("generation", result.secondGeneration ? 2 : 1)
        .field("segment", result.segment)
        .field("port", result.port);
    j.key("channels").beginArray();
    for (int row = 1; row <= kChannelRows; ++row) {
        // Timer rows count their stamps, other rows their samples; rows with a count of 0 or less
        // are left out.
        const long long count = layout.timerRows.contains(row)
                                    ? static_cast<long long>(data.timerValues(row).size())
                                    : data.sampleCount(row);
        if (count <= 0) continue;
        const std::string name = trim(test.channels[row].dataName);
        j.beginObject()
            .field("row", row)
            .field("name", name.empty() ? "Row" + signedText(row) : name)
            .field("samples", count)
            .endObject();
    }
    j.endArray()
        .field("bytes", static_cast<long long>(result.bytesReceived))
        .field("seconds", seconds)
        .field("packetsResent", result.packetsResent)
        .endObject();
    return j.text() + "\n";
}

} // namespace

CommandSyntax downloadSyntax(DownloadQuery& query) {
    CommandSyntax s;
    s.name = "download";
    s.operand = "OUT.cfg";
    s.into = &query.path;
    s.summary = "a logger's memory into the test OUT (made from the master logger specs when\n"
                "OUT.cfg does not exist); finds its runs and prints a summary as JSON";
    // The three entries are taken by index, per the comment, so --segment sits between --port and
    // --baud in help and parsing.
    const std::vector<Option> line = loggerLineOptions(query.line); // --device, --port, --baud
    s.options = {
        line[0],
        line[1],
        numberOption("--segment", "N",
                     "a Korvalog II's recording segment (else the last one recorded)", 1, 15, true,
                     [&query](double v) { query.segment = static_cast<int>(v); }),
        line[2],
    };
    s.check = [&query]() -> std::string {
        if (std::string problem = loggerLineProblem(query.line); !problem.empty()) return problem;
        if (!endsWithCfg(query.path)) return "OUT must be a test's .cfg file";
        return {};
    };
    return s;
}

int runDownloadCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                       std::ostream& err) {
    DownloadQuery query;
    if (const auto status = readCommandLine(downloadSyntax(query), args, out, err)) return *status;
    if (!prepareTest(ws, query.path, err)) return 1;

    LoggerSession session(ws, ws.dialogs, query.line, "download", err);
    ConsoleDownloadView view(err, "download", query.segment);
    const DownloadRequest request = loggerRequest(ws, query.path, query.line);
    Clock& clock = session.clock();
    // Elapsed time is measured in seconds since midnight. A negative difference means midnight
    // passed, so a day is added: a start of 86390 and an end of 10 give 20 seconds.
    const double start = clock.secondsSinceMidnight();
    const DownloadResult result = downloadLogger(request, ws.current, session.link(), view);
    double seconds = clock.secondsSinceMidnight() - start;
    if (seconds < 0) seconds += 24 * 3600.0;
    // nothingForSegment separates an empty segment from a failed download; only the latter message
    // says the test's files are as they were.
    if (!result) {
        err << "kvl download: "
            << (result.nothingForSegment
                    ? "no data was downloaded from the chosen segment"
                    : "the download failed; " + query.path + " and its " + "files are as they were")
            << "\n";
        return 1;
    }

    // The 'Used' flags the download brought in line with the logger.
    if (!writeConfigFile(ws, ConfigKind::Test, WriteMode::OwnPath)) {
        err << "kvl download: the test " << query.path << " could not be written\n";
        return 1;
    }
    if (!openRawHeader(ws.current, ws.dialogs, rawDataPath(ws.current))) {
        err << "kvl download: the downloaded data in " << rawDataPath(ws.current)
            << " cannot be read\n";
        return 1;
    }
    // A run index that is not written only adds a message; the summary is still printed with
    // status 0.
    if (!determineRuns(ws.current, ws.preferences, ws.appType, ws.dialogs).written)
        err << "kvl download: the run/lap index file could not be written\n";
    out << summaryJson(ws, result, seconds);
    return 0;
}

} // namespace kvl
