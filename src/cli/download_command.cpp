#include "cli/download_command.hpp"

#include "base/json_writer.hpp"
#include "base/paths.hpp"
#include "base/text.hpp"
#include "formats/raw_data.hpp"
#include "formats/test_files.hpp"
#include "library/config_file.hpp"
#include "library/master_specs.hpp"
#include "library/spec_lists.hpp"
#include "library/test_reading.hpp"
#include "logger/download.hpp"
#include "platform/clock.hpp"
#include "platform/event_pump.hpp"
#include "platform/port_table.hpp"
#include "processing/rpm_channels.hpp"
#include "processing/run_detection.hpp"

#include <ostream>

namespace kvl {

namespace {

// The download's progress on the error stream: the logger and the channel lines, each when it
// changes; the segment from the command line or the last one recorded.
class ConsoleDownloadView final : public DownloadView {
  public:
    ConsoleDownloadView(std::ostream& err, int segment) : err_(err), segment_(segment) {}

    void showStatus(int line, const std::string& text) override {
        if ((line != kStatusLogger && line != kStatusChannel) || text == shown_[line]) return;
        shown_[line] = text;
        if (!text.empty()) err_ << "kvl download: " << text << "\n";
    }
    std::optional<int> chooseSegment(int lastSegment, int segmentCount) override {
        if (segment_ == 0) return lastSegment;
        if (segment_ <= segmentCount) return segment_;
        err_ << "kvl download: the logger holds" << signedText(segmentCount) << " segments, not"
             << signedText(segment_) << "\n";
        return std::nullopt;
    }

  private:
    std::ostream& err_;
    int segment_;
    std::string shown_[2];
};

std::string loggerTypeName(const Workspace& ws) {
    const std::string& stored = ws.current.specValue(section::Logger, logger_spec::LoggerType);
    const auto types = readSpecList(ws, section::Logger, logger_spec::LoggerType);
    const std::string name = types ? listText(*types, stored) : std::string();
    return name.empty() ? trim(stored) : name;
}

// OUT.cfg as it is, or a new test on the master logger specs.
bool prepareTest(Workspace& ws, const std::string& path, std::ostream& err) {
    if (pathExists(path)) {
        if (readConfigFile(ws, ConfigKind::Test, ReadPurpose::Open, path).ok()) return true;
        err << "kvl download: the test " << path << " could not be read\n";
        return false;
    }
    ws.current = TestRecord(ws.appType);
    if (!masterLoggerSpecs(ws, master_action::LoadIntoTest).ok) {
        err << "kvl download: there are no master logger specs (" << kMasterLoggerFile
            << ") in the program folder to start the new test from\n";
        return false;
    }
    ws.current.testPath = path;
    return true;
}

DownloadRequest requestFor(const Workspace& ws, const DownloadQuery& query) {
    const TestRecord& test = ws.current;
    DownloadRequest request;
    const PathParts parts = splitPath(query.path);
    request.path = joinPath(parts.folder, parts.baseName);
    request.port = query.device.empty() ? query.port : 1;
    const PulsesTable pulses =
        readPulsesSetup(test.channels, ws.preferences.values[pref::DivideBy2Ipu] == 1);
    request.enginePpr = pulses.enginePPR;
    for (int i = 0; i < 4; ++i)
        request.channelPpr[i] = pulses.magnets[i + 1];
    // A device named on the command line is the only port there is.
    request.autoCheckOtherPorts =
        query.device.empty() && ws.preferences.values[pref::CheckOtherComPorts] == 1;
    request.applicationType = ws.appType;
    request.loggerTypeName = loggerTypeName(ws);
    return request;
}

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
    s.options = {
        textOption("--device", "PATH", "the logger's serial device", "a device path", query.device),
        numberOption("--port", "N", "the logger's port in the port table (kvl ports)", 1, 20, true,
                     [&query](double v) { query.port = static_cast<int>(v); }),
        numberOption("--segment", "N",
                     "a Korvalog II's recording segment (else the last one recorded)", 1, 15, true,
                     [&query](double v) { query.segment = static_cast<int>(v); }),
        valueOption("--baud", "9600|38400", "the line speed (else as the preferences say)",
                    "9600 or 38400",
                    [&query](const std::string& v) {
                        if (v != "9600" && v != "38400") return false;
                        query.baud = std::stoi(v);
                        return true;
                    }),
    };
    s.check = [&query]() -> std::string {
        if (query.device.empty() == (query.port == 0)) return "give either --device or --port";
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

    PortTable table;
    if (!query.device.empty()) {
        table.assign(1, query.device);
    } else {
        const WithNotices<PortTable> machine = portTableFromEnvironment(machinePortTable());
        for (const Notice& n : machine.notices)
            err << "kvl download: " << n.text << "\n";
        table = machine.value;
    }
    LinkChoices choices = linkChoicesOf(ws.preferences);
    if (query.baud != 0) choices.highBaud = query.baud == 38400;
    const std::unique_ptr<SerialPort> port = makeSerialPort(table);
    NoEventPump pump;
    const std::unique_ptr<Clock> clock = makeSystemClock();
    LinkFlags flags;
    SerialLink link(*port, *clock, pump, ws.dialogs, flags, choices);
    ConsoleDownloadView view(err, query.segment);

    const DownloadRequest request = requestFor(ws, query);
    const double start = clock->secondsSinceMidnight();
    const DownloadResult result = downloadLogger(request, ws.current, link, view);
    double seconds = clock->secondsSinceMidnight() - start;
    if (seconds < 0) seconds += 24 * 3600.0;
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
    if (!determineRuns(ws.current, ws.preferences, ws.appType, ws.dialogs).written)
        err << "kvl download: the run/lap index file could not be written\n";
    out << summaryJson(ws, result, seconds);
    return 0;
}

} // namespace kvl
