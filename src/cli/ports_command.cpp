/*
 * Implements `kvl ports`. Without a check option it lists the workspace's port table as text or
 * JSON. Otherwise it opens a serial link on that table and runs one check: the loopback test, the
 * port search or the RPM watch. For the watch, WatchPump is given to both the link and the check,
 * and it cancels the check on a pump call once the time limit passes or the SIGINT handler has set
 * the interrupted flag. InterruptGuard installs that handler just for the watch and puts the
 * previous one back when it goes out of scope.
 */
#include "cli/ports_command.hpp"

#include "base/json_writer.hpp"
#include "logger/com_port_check.hpp"
#include "logger/port_check.hpp"
#include "platform/port_table.hpp"
#include "platform/serial_port.hpp"

#include <csignal>
#include <filesystem>
#include <memory>
#include <ostream>

namespace kvl {
namespace {

// Written from the SIGINT handler, which is why it is a volatile sig_atomic_t.
volatile std::sig_atomic_t interrupted = 0;

// Ends the RPM watch when its time is up or the user presses Ctrl+C, so that the logger is still
// told to leave its debug console.
class WatchPump final : public EventPump {
  public:
    // A seconds of 0 sets no time limit, so only Ctrl+C ends the watch.
    WatchPump(Clock& clock, double seconds) : limit_(clock, seconds), timed_(seconds > 0) {}
    void pump() override {
        // Does nothing until check is set, which runPortsCommand does only after the guard is in
        // place.
        if (check && (interrupted || (timed_ && limit_.passed()))) check->cancel();
    }
    ComPortCheck* check = nullptr;

  private:
    TimeLimit limit_;
    bool timed_;
};

class InterruptGuard {
  public:
    // Clears the flag so an earlier interrupt cannot end a new watch; the lambda captures nothing,
    // so it converts to the function pointer signal takes.
    InterruptGuard() : old_(std::signal(SIGINT, [](int) { interrupted = 1; })) { interrupted = 0; }
    ~InterruptGuard() { std::signal(SIGINT, old_); }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

  private:
    void (*old_)(int);
};

// The heading over the readings, the logger's own line ends dropped.
std::string consoleLines(std::string text) {
    std::erase(text, '\r');
    std::erase(text, '\n');
    // After every line end is removed, one newline goes in right after the heading's length,
    // putting the readings on a line of their own.
    return text.insert(std::string_view(ComPortCheck::kTachHeading).size(), "\n");
}

int listPorts(const PortTable& table, bool json, std::ostream& out) {
    // A device counts as present when its path exists; an error while checking counts as absent
    // rather than throwing.
    auto present = [](const std::string& device) {
        std::error_code ec;
        return std::filesystem::exists(device, ec);
    };
    if (!json) {
        if (table.entries().empty()) out << "No serial ports found.\n";
        for (const auto& [number, device] : table.entries())
            out << "Com Port " << number << ": " << device
                << (present(device) ? "" : "  (not present)") << "\n";
        return 0;
    }
    JsonWriter j;
    j.beginObject().key("ports").beginArray();
    for (const auto& [number, device] : table.entries())
        j.beginObject()
            .field("port", number)
            .field("device", device)
            .field("present", present(device))
            .endObject();
    j.endArray().endObject();
    out << j.text() << "\n";
    return 0;
}

} // namespace

CommandSyntax portsSyntax(PortsQuery& query) {
    CommandSyntax s;
    s.name = "ports";
    s.summary = "the port numbers 1 - 20 and the serial devices they open: this machine's serial\n"
                "ports, USB adapters first, with the devices chosen on the Preferences screen,\n"
                "or the table KORVALOG_PORTS gives (\"1=/dev/ttyUSB0;2=/dev/pts/7\"); or a check\n"
                "of the ports";
    s.options = {
        switchOption("--json", "JSON instead of text", query.json),
        switchOption("--find", "which of the ports 1 - 12 open", query.find),
        numberOption("--test", "N",
                     "the paper-clip loopback test of port N (exit status 1 unless it talks\n"
                     "correctly)",
                     kFirstPortNumber, kLastPortNumber, true,
                     [&query](double n) { query.test = static_cast<int>(n); }),
        numberOption("--rpm", "N",
                     "watch the RPM inputs of the second-generation logger on port N, a tach\n"
                     "line each reading",
                     kFirstPortNumber, kLastPortNumber, true,
                     [&query](double n) { query.rpm = static_cast<int>(n); }),
        numberOption("--seconds", "S", "with --rpm: stop after S seconds (default: at Ctrl+C)", 0.1,
                     86400, false, [&query](double s) { query.seconds = s; }),
    };
    s.check = [&query]() -> std::string {
        // Counts which of the three checks were asked for; more than one is an error.
        if (int(query.find) + int(query.test > 0) + int(query.rpm > 0) > 1)
            return "--find, --test and --rpm are one at a time";
        if (query.seconds > 0 && query.rpm == 0) return "--seconds goes with --rpm";
        if (query.json && (query.find || query.test || query.rpm))
            return "--json only lists the ports";
        return {};
    };
    return s;
}

int runPortsCommand(Workspace& ws, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
    PortsQuery query;
    if (const auto status = readCommandLine(portsSyntax(query), args, out, err)) return *status;
    if (!query.find && !query.test && !query.rpm) return listPorts(ws.ports, query.json, out);

    const std::unique_ptr<SerialPort> port = makeSerialPort(ws.ports);
    const std::unique_ptr<Clock> clock = makeSystemClock();
    WatchPump pump(*clock, query.seconds);
    LinkFlags flags;
    SerialLink link(*port, *clock, pump, ws.dialogs, flags, checkLinkChoices(ws.preferences));
    if (query.test) {
        const std::string report = loopbackReport(link, query.test);
        out << report << "\n";
        // Exit status 1 unless the report contains the success sentence.
        return report.find("Com port is talking correctly") == std::string::npos ? 1 : 0;
    }
    const auto mode = query.find ? ComPortCheck::Mode::Silent : ComPortCheck::Mode::Rpm;
    ComPortCheck check(link, pump, mode, query.rpm);
    if (query.find) {
        check.findPorts();
        out << check.foundPorts() << "\n";
        return 0;
    }
    // Only the RPM watch replaces the Ctrl+C handler; the search and the loopback test keep the
    // default one.
    InterruptGuard guard;
    pump.check = &check;
    const bool watched = check.checkRpms(
        [&out](const std::string& line) { out << consoleLines(line) << std::endl; });
    // The check is cancelled after the watch returns as well, whichever way the watch ended.
    check.cancel();
    return watched ? 0 : 1;
}

} // namespace kvl
