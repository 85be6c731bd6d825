/*
 * Builds the two text reports of the port check screen. findPortsReport tries each port number
 * from kFirstPortNumber to kLastPortSearched on one port and lists the numbers that open.
 * loopbackReport opens a single port through the link and sends a modem attention command. A port
 * that answers OK is reported as a modem; otherwise it sends the alphabet and judges what came
 * back. Whenever the port was opened, it is closed before the report is returned.
 */
#include "logger/port_check.hpp"

#include "base/text.hpp"

namespace kvl {
namespace {

constexpr const char* kCheckSettings = "9600,N,8,1";
constexpr double kLoopbackSeconds = 3.0;

std::string quoted(const std::string& text) {
    return "      \"" + text + "\"";
}

std::string loopbackVerdict(const std::string& received) {
    if (received.empty())
        return "Com port NOT responding.  Check paper clip, cable, etc. and repeat.";
    // Only the first 25 letters must appear, and they may appear anywhere in the reply, so an echo
    // that lost its last letter or has a leading byte still passes.
    if (received.find(std::string(kLoopbackText).substr(0, 25)) == std::string::npos)
        return "Com port NOT talking correctly or dropping characters.";
    return std::string("Com port is talking correctly") +
           (received.front() == '\r' ? " (but has a Carriage Return character at the start)."
                                     : ".") +
           "\n\nTo double check, remove the paper clip and repeat test to check to see that the "
           "Com Port no longer 'talks correctly'.";
}

} // namespace

std::string findPortsReport(SerialPort& port, EventPump& pump) {
    std::string list = "    ";
    for (int number = kFirstPortNumber; number <= kLastPortSearched; ++number) {
        // Each number starts from a closed port with parity replacement cleared, so nothing set
        // for one number carries into the next.
        port.close();
        port.clearParityReplace();
        // The && chain stops at the first step that fails, so a number that cannot be selected is
        // never configured or opened.
        const bool opened =
            port.selectPort(number) && port.setSettings(kCheckSettings) && port.open();
        pump.pump();
        // Each opened number is followed by a comma; ports 1 and 3 give "    1,3,".
        if (opened) list += signedText(number) + ",";
    }
    port.close();
    std::string report = "These appear to be possible Com Ports on this computer.\n\n" + list;
    // Searching for "3," relies on the search ending at 12; a port 13 would also match.
    if (list.find("3,") != std::string::npos)
        report += "\n\nNote that Com 3 is many times a modem port and may not be a good choice for "
                  "connecting your data logger.";
    return report;
}

std::string loopbackReport(SerialLink& link, int portNumber) {
    SerialPort& port = link.port();
    if (!link.openLink(portNumber, false)) return port.openError();
    port.setReadLength(0);
    link.sendText("AT\r");
    // Two bytes are enough for "OK"; the second read collects whatever arrived after the first.
    link.waitForCount(2, kLoopbackSeconds);
    std::string answer = port.read();
    answer += port.read();
    // A loopback echoes "AT\r", which holds no "OK", so only an answering modem matches this
    // case-insensitive test.
    if (toUpper(answer).find("OK") != std::string::npos) {
        port.close();
        return "This port appears to be a Modem port and can not be used with this hardware.";
    }
    link.sendText(kLoopbackText);
    link.waitForCount(26, kLoopbackSeconds);
    const std::string received = port.read();
    port.close();
    const std::string com = signedText(portNumber);
    return "Sent to Com" + com + "\n\n" + quoted(kLoopbackText) + "\n\nReceived from Com" + com +
           "\n\n" + quoted(received) + "\n\n" + loopbackVerdict(received);
}

} // namespace kvl
