/*
 * Turns the --device, --port and --baud options into a LoggerLine, and builds from that line the
 * serial session and the download request that the logger commands use. LoggerSession opens its
 * port in one of two ways. With a device named, the port table holds just that device. Otherwise
 * it uses the machine's table, read through the environment, and each notice from that reading
 * goes to the error stream. ConsoleDownloadView prints progress on the same stream, and
 * loggerRequest fills in the port, pulse counts and logger type from the workspace's current test
 * and preferences.
 */
#include "cli/logger_session.hpp"

#include "base/paths.hpp"
#include "base/text.hpp"
#include "library/spec_lists.hpp"
#include "platform/port_table.hpp"
#include "processing/rpm_channels.hpp"

#include <ostream>

namespace kvl {

namespace {

// With --device the table holds only that device, as port 1, which is why loggerRequest asks for
// port 1 in that case.
PortTable portTableOf(const LoggerLine& line, const std::string& command, std::ostream& err) {
    PortTable table;
    if (!line.device.empty()) {
        table.assign(1, line.device);
        return table;
    }
    const WithNotices<PortTable> machine = portTableFromEnvironment(machinePortTable());
    for (const Notice& n : machine.notices)
        err << "kvl " << command << ": " << n.text << "\n";
    return machine.value;
}

LinkChoices choicesOf(const Workspace& ws, const LoggerLine& line) {
    LinkChoices choices = linkChoicesOf(ws.preferences);
    // A --baud of 38400 turns the high speed on and 9600 turns it off; 0 leaves the preferences'
    // choice.
    if (line.baud != 0) choices.highBaud = line.baud == 38400;
    return choices;
}

std::string loggerTypeName(const Workspace& ws) {
    const std::string& stored = ws.current.specValue(section::Logger, logger_spec::LoggerType);
    const auto types = readSpecList(ws, section::Logger, logger_spec::LoggerType);
    // Uses the list's text for the stored value when the spec list exists and has one; otherwise
    // falls back to the stored value, trimmed.
    const std::string name = types ? listText(*types, stored) : std::string();
    return name.empty() ? trim(stored) : name;
}

} // namespace

std::vector<Option> loggerLineOptions(LoggerLine& line) {
    return {
        textOption("--device", "PATH", "the logger's serial device", "a device path", line.device),
        numberOption("--port", "N", "the logger's port in the port table (kvl ports)", 1, 20, true,
                     [&line](double v) { line.port = static_cast<int>(v); }),
        valueOption("--baud", "9600|38400", "the line speed (else as the preferences say)",
                    "9600 or 38400",
                    [&line](const std::string& v) {
                        // Only these two exact strings get past here, so stoi never sees other
                        // text; anything else fails with "--baud needs 9600 or 38400".
                        if (v != "9600" && v != "38400") return false;
                        line.baud = std::stoi(v);
                        return true;
                    }),
    };
}

std::string loggerLineProblem(const LoggerLine& line) {
    // Wrong both when neither is given (empty device, port 0) and when both are; the 1 to 20 range
    // on --port keeps a given port nonzero.
    if (line.device.empty() == (line.port == 0)) return "give either --device or --port";
    return {};
}

// link_ takes references to port_, pump_, clock_ and flags_, which are declared before it and so
// are built first.
LoggerSession::LoggerSession(Workspace& ws, UserDialogs& dialogs, const LoggerLine& line,
                             const std::string& command, std::ostream& err)
    : port_(makeSerialPort(portTableOf(line, command, err))), clock_(makeSystemClock()),
      link_(*port_, *clock_, pump_, dialogs, flags_, choicesOf(ws, line)) {}

void ConsoleDownloadView::showStatus(int line, const std::string& text) {
    // Only the logger and channel lines are printed, each only when its text changes; an empty
    // text resets the remembered line without printing anything.
    if ((line != kStatusLogger && line != kStatusChannel) || text == shown_[line]) return;
    shown_[line] = text;
    if (!text.empty()) err_ << "kvl " << command_ << ": " << text << "\n";
}

std::optional<int> ConsoleDownloadView::chooseSegment(int lastSegment, int segmentCount) {
    // 0 takes the last recorded segment; a segment past the count is reported and no segment is
    // chosen.
    if (segment_ == 0) return lastSegment;
    if (segment_ <= segmentCount) return segment_;
    err_ << "kvl " << command_ << ": the logger holds" << signedText(segmentCount)
         << " segments, not" << signedText(segment_) << "\n";
    return std::nullopt;
}

DownloadRequest loggerRequest(const Workspace& ws, const std::string& testPath,
                              const LoggerLine& line) {
    const TestRecord& test = ws.current;
    DownloadRequest request;
    const PathParts parts = splitPath(testPath);
    request.path = joinPath(parts.folder, parts.baseName);
    request.port = line.device.empty() ? line.port : 1;
    const PulsesTable pulses =
        readPulsesSetup(test.channels, ws.preferences.values[pref::DivideBy2Ipu] == 1);
    request.enginePpr = pulses.enginePPR;
    // magnets is read from index 1, so channelPpr[0] to [3] take magnets[1] to [4].
    for (int i = 0; i < 4; ++i)
        request.channelPpr[i] = pulses.magnets[i + 1];
    // A device named on the command line is the only port there is.
    request.autoCheckOtherPorts =
        line.device.empty() && ws.preferences.values[pref::CheckOtherComPorts] == 1;
    request.applicationType = ws.appType;
    request.loggerTypeName = loggerTypeName(ws);
    return request;
}

} // namespace kvl
