/*
 * Runs the checks of one screen over a link kept for it alone: a port search, a loopback through
 * the selected port, and a repeated RPM watch. The RPM watch puts the logger into its debug
 * console, asks it for tach lines and passes each one found to the caller. startCheck and busy_
 * allow one check at a time, and closed_ stops any new check once cancel() has run or the silent
 * search has ended.
 */
#include "logger/com_port_check.hpp"

#include "base/text.hpp"
#include "logger/port_check.hpp"

namespace kvl {
namespace {

constexpr double kDebugSettleSeconds = 1.0;
constexpr double kTachSeconds = 3.0;
// The search starts at index 29, so cr - 1 and cr - 26 always lie inside the string.
constexpr std::size_t kTachSearchFrom = 29, kTachMinimum = 50, kTachBefore = 26, kTachLength = 28;

} // namespace

std::string tachLine(const std::string& collected) {
    if (collected.size() <= kTachMinimum) return {};
    // A CR at index 40 preceded by a TAB yields the 28 characters from index 14, ending one
    // character past the CR.
    for (std::size_t cr = collected.find('\r', kTachSearchFrom); cr != std::string::npos;
         cr = collected.find('\r', cr + 1))
        if (collected[cr - 1] == '\t') return collected.substr(cr - kTachBefore, kTachLength);
    return {};
}

int loggerPortOf(const TestRecord& test) {
    const double port = test.specNumber(section::Logger, logger_spec::LoggerPort) + 1;
    return port >= kFirstPortNumber && port <= kLastPortNumber ? static_cast<int>(port)
                                                               : kFirstPortNumber;
}

LinkChoices checkLinkChoices(const Preferences& preferences) {
    LinkChoices choices = linkChoicesOf(preferences);
    choices.highBaud = false;
    return choices;
}

bool ComPortCheck::startCheck() {
    // Refusing while busy_ keeps a second button press from starting a check inside the first
    // one's event pumping; once closed_ is set, no check starts again.
    if (busy_ || closed_) return false;
    busy_ = true;
    return true;
}

std::vector<std::string> ComPortCheck::portList(const PortTable& table) {
    std::vector<std::string> list;
    for (int n = kFirstPortNumber; n <= kLastPortNumber; ++n) {
        const std::string device = table.deviceOf(n);
        list.push_back("Com Port " + signedText(n) + "  (" + (device.empty() ? "none" : device) +
                       ")");
    }
    return list;
}

void ComPortCheck::selectPort(int number) {
    if (number >= kFirstPortNumber && number <= kLastPortNumber) selectedPort_ = number;
}

void ComPortCheck::findPorts() {
    if (!startCheck()) return;
    foundPorts_ = findPortsReport(link_.port(), pump_);
    busy_ = false;
    if (mode_ == Mode::Silent)
        closed_ = true;
    else
        link_.dialogs().inform(foundPorts_);
}

void ComPortCheck::testComPort() {
    if (!startCheck()) return;
    const std::string report = loopbackReport(link_, selectedPort_);
    busy_ = false;
    // Cancelled while it waited: the window is gone, and so is the question.
    if (!closed_) link_.dialogs().inform(report);
}

bool ComPortCheck::checkRpms(const std::function<void(const std::string&)>& showTach) {
    if (mode_ != Mode::Rpm || !startCheck()) return false;
    link_.dialogs().inform(kCyclePower);
    rpmRunning_ = true;
    bool opened = true;
    // Each pass opens the port and runs one tach session; a session that timed out returns false
    // and the loop opens the port again, while a cancel ends the loop.
    while (rpmRunning_) {
        if (!link_.openLink(loggerPort_, false)) {
            // opened turns false only here, so a run ended by cancel still returns true.
            rpmRunning_ = opened = false;
            link_.dialogs().inform(link_.port().openError());
            break;
        }
        if (watchTachLines(showTach)) break;
    }
    busy_ = false;
    return opened;
}

bool ComPortCheck::watchTachLines(const std::function<void(const std::string&)>& showTach) {
    SerialPort& port = link_.port();
    port.setReadLength(0);
    link_.sendText("DEBUG\r");
    link_.pauseWithEvents(kDebugSettleSeconds);
    if (!rpmRunning_) return true;
    port.read();
    link_.sendText("T R\r");
    std::string collected;
    TimeLimit limit(link_.clock(), kTachSeconds);
    while (!limit.passed()) {
        link_.poll();
        // The user's cancel runs inside the poll and has closed the port.
        if (!rpmRunning_) return true;
        collected += port.read();
        const std::string line = tachLine(collected);
        if (line.empty()) continue;
        showTach(kTachHeading + line);
        collected.clear();
        // Each line found restarts the 3-second limit, so the timeout comes only after that long
        // without a new line.
        limit.restart();
    }
    link_.dialogs().inform(std::string(kTimedOut) + "\n\n" + collected);
    // True only if rpmRunning_ has been cleared by now; otherwise checkRpms starts another round.
    return !rpmRunning_;
}

void ComPortCheck::cancel() {
    SerialPort& port = link_.port();
    if (rpmRunning_ && port.isOpen()) link_.sendText("Q\r");
    rpmRunning_ = false;
    port.close();
    closed_ = true;
}

} // namespace kvl
