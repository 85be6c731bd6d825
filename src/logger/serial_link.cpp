/*
 * Implements the program's end of a logger line on top of a serial port, a clock, an event pump
 * and the user's dialogs. Each wait loop is bounded by a TimeLimit and lets events run on every
 * pass. Waits that read the shared LinkFlags see changes made by the screens at their next pass,
 * so a requested abort or demo readings take effect mid-wait. requestReply, stopStreaming and
 * waitForCount also end when the device is lost.
 */
#include "logger/serial_link.hpp"

namespace kvl {

namespace {

// stopStreaming gives up after this many reads that find nothing.
constexpr int kStopEmptyReads = 10;
// A logger that streams without ever confirming the stop must not hold the program.
constexpr double kStopSeconds = 2.0;
// A logger that keeps talking while the input is flushed.
constexpr double kFlushSeconds = 2.0;
// These are the byte counts awaited after the first and second "Q" in quitTextMenu.
constexpr int kMenuFirstReply = 20, kMenuSecondReply = 3;

} // namespace

LinkChoices linkChoicesOf(const Preferences& preferences) {
    // Both are No/Yes choices: position 1 is Yes.
    return {preferences.values[pref::QuellboxHighBaud] == 1,
            preferences.values[pref::OpticalIsolatorPower] == 1};
}

std::string SerialLink::settingsText() const {
    return choices_.highBaud ? "38400,N,8,1" : "9600,N,8,1";
}

bool SerialLink::openLink(int portNumber, bool forDownload) {
    const std::string settings = settingsText();
    if (forDownload) {
        // For downloads, the buffer sizes are set before opening. If that fails on a port already
        // open, the port is closed and both steps are repeated without checking their results.
        const bool selected = port_.selectPort(portNumber) &&
                              port_.setBufferSizes(kDownloadBufferBytes, kDownloadBufferBytes);
        if (!selected && port_.isOpen()) {
            port_.close();
            port_.selectPort(portNumber);
            port_.setBufferSizes(kDownloadBufferBytes, kDownloadBufferBytes);
        }
        port_.setSettings(settings);
        port_.open();
        // Some drivers take the speed only once the port is open.
        port_.setSettings(settings);
        port_.setReadLength(0);
    } else {
        port_.close();
        port_.selectPort(portNumber);
        port_.setSettings(settings);
        port_.open();
    }
    // With isolator power, events run first and then RTS and DTR are raised, whether or not the
    // open succeeded.
    if (choices_.isolatorPower) {
        pump_.pump();
        port_.setRts(true);
        port_.setDtr(true);
    }
    return port_.isOpen();
}

void SerialLink::flushInput(bool untilQuiet) {
    port_.setReadLength(0);
    const TimeLimit limit(clock_, kFlushSeconds);
    // At least one read always happens; without untilQuiet it is the only one. With untilQuiet,
    // reads repeat until one is empty or 2 seconds pass.
    while (!port_.read().empty() && untilQuiet && !limit.passed()) {
        pump_.pump();
        port_.waitForBytes(kPollMilliseconds);
    }
}

bool SerialLink::sendByte(std::uint8_t byte) {
    return port_.write(std::string(1, static_cast<char>(byte)));
}

bool SerialLink::sendText(std::string_view text) {
    return port_.write(text);
}

bool SerialLink::poll() {
    pump_.pump();
    return port_.waitForBytes(kPollMilliseconds);
}

bool SerialLink::abortConfirmed() {
    if (!flags_.abortRequested) return false;
    if (dialogs_.askYesNo("Stop downloading data ?", "Abort Downloading ?", Answer::Yes)) {
        stopStreaming();
        return true;
    }
    flags_.abortRequested = false;
    return false;
}

Reply SerialLink::requestReply(std::uint8_t code, int length) {
    port_.setReadLength(0);
    // Stale input is discarded before the command goes out, so the reply is not mixed with earlier
    // bytes.
    port_.read();
    pump_.pump();
    port_.setReadLength(1);
    sendByte(code);
    const TimeLimit limit(clock_, kReplySeconds);
    port_.setReadLength(length);
    // Demo readings and a lost device end the wait at once; the read then returns whatever
    // arrived, possibly nothing.
    while (port_.bytesWaiting() < length && !limit.passed() && !flags_.demoReadings && !lost()) {
        // A confirmed abort returns no bytes with aborted set, after the stop byte has already
        // been sent.
        if (abortConfirmed()) return {{}, true};
        poll();
    }
    return {port_.read(), false};
}

void SerialLink::stopStreaming() {
    sendByte(link_byte::Stop);
    port_.setReadLength(1);
    const TimeLimit limit(clock_, kStopSeconds);
    bool synSeen = false;
    int emptyReads = 0;
    while (emptyReads < kStopEmptyReads && !limit.passed() && !lost()) {
        pump_.pump();
        port_.waitForBytes(kPollMilliseconds);
        const std::string byte = port_.read();
        // An empty read counts as value 0, the same as a received NUL byte.
        const auto value = byte.empty() ? 0 : static_cast<std::uint8_t>(byte[0]);
        if (value == 0) {
            ++emptyReads;
        } else if (value == link_byte::Syn) {
            synSeen = true;
        } else if (value == link_byte::Stop && synSeen) {
            return;
        } else {
            synSeen = false;
        }
    }
}

void SerialLink::waitForCount(int count, double seconds) {
    const TimeLimit limit(clock_, seconds);
    // The end conditions are the same as in requestReply's wait, but there is no abort question.
    while (port_.bytesWaiting() < count && !limit.passed() && !flags_.demoReadings && !lost())
        poll();
}

void SerialLink::quitTextMenu() {
    flushInput();
    sendText("Q\r");
    // Each "Q" reply is awaited and then discarded whole, so the logger's menu text does not
    // remain as input.
    waitForCount(kMenuFirstReply, kReplySeconds);
    port_.setReadLength(0);
    port_.read();
    sendText("Q\r");
    waitForCount(kMenuSecondReply, kReplySeconds);
    port_.setReadLength(0);
    port_.read();
}

void SerialLink::pauseWithEvents(double seconds) {
    const TimeLimit limit(clock_, seconds);
    while (!limit.passed()) {
        pump_.pump();
        // The poll interval is converted to seconds: 10 ms is 0.01 s.
        clock_.pause(kPollMilliseconds / 1000.0);
    }
}

} // namespace kvl
