#pragma once
// The program's end of a logger line: opening the port as the logger wants it, single command
// bytes and texts, replies awaited under a time limit, stopping a streaming logger and leaving
// the text menu. Every wait is bounded by the clock (and ends at its midnight wrap), lets the
// user interface run and answers the user's abort.

#include "formats/preferences.hpp"
#include "platform/clock.hpp"
#include "platform/event_pump.hpp"
#include "platform/serial_port.hpp"
#include "platform/user_dialogs.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace kvl {

// Set by the screens, read by every wait; owned by whoever runs the exchange.
struct LinkFlags {
    bool abortRequested = false; // the user asked to stop; confirmed by the abort question
    bool stopReadings = false;   // the live readings were closed or paused
    bool demoReadings = false;   // simulated readings: no wait needs a logger
    // The last identification in this run of the program found a second-generation logger, which
    // may have to be brought out of streaming or its menu before it answers again.
    bool secondGenerationSeen = false;
};

// The user's preferences that shape the logger line.
struct LinkChoices {
    bool highBaud = false;      // 38400 instead of 9600 baud
    bool isolatorPower = false; // the optical isolator is powered from RTS and DTR
};
LinkChoices linkChoicesOf(const Preferences& preferences);

namespace link_byte {
inline constexpr std::uint8_t Stx = 2, Ack = 6, Cr = 13, Nak = 21, Syn = 22, Stop = 144;
}

inline constexpr int kDownloadBufferBytes = 4096;
inline constexpr double kReplySeconds = 2.0;
// How long a single poll of the port may sleep: short next to every limit, long enough not to
// spin while the line is quiet.
inline constexpr int kPollMilliseconds = 10;

// A time limit measured in seconds since midnight; it has passed also when the clock reads less
// than at its start (midnight), so no wait outlives the day.
class TimeLimit {
  public:
    TimeLimit(Clock& clock, double seconds)
        : clock_(&clock), start_(clock.secondsSinceMidnight()), seconds_(seconds) {}
    bool passed() const {
        const double now = clock_->secondsSinceMidnight();
        return now < start_ || now - start_ >= seconds_;
    }
    void restart() { start_ = clock_->secondsSinceMidnight(); }

  private:
    Clock* clock_;
    double start_;
    double seconds_;
};

struct Reply {
    std::string bytes; // shorter than asked for when the time ran out
    bool aborted = false;
};

class SerialLink {
  public:
    SerialLink(SerialPort& port, Clock& clock, EventPump& pump, UserDialogs& dialogs,
               LinkFlags& flags, LinkChoices choices)
        : port_(port), clock_(clock), pump_(pump), dialogs_(dialogs), flags_(flags),
          choices_(choices) {}

    // False when the port did not open; the port's openError() says why.
    bool openLink(int portNumber, bool forDownload);
    std::string settingsText() const;
    // Discards what has arrived; `untilQuiet` repeats until a read finds nothing (bounded, for a
    // logger that keeps talking).
    void flushInput(bool untilQuiet = false);
    bool sendByte(std::uint8_t byte);
    bool sendText(std::string_view text);
    // Sends `code` and waits up to 2 seconds for `length` reply bytes.
    Reply requestReply(std::uint8_t code, int length);
    // Stops a logger that is streaming, until it confirms or the line stays quiet.
    void stopStreaming();
    // Brings a second-generation logger out of its text menu.
    void quitTextMenu();
    void pauseWithEvents(double seconds);

    // When the user has asked to abort: asks whether to stop; true (after stopping the logger)
    // when they confirm, else clears the request.
    bool abortConfirmed();
    // Lets events run and waits briefly on the port; true when bytes wait.
    bool poll();
    // The port's device went away (an unplugged adapter): no wait will bring anything.
    bool lost() const { return !port_.lostError().empty(); }

    SerialPort& port() { return port_; }
    Clock& clock() { return clock_; }
    UserDialogs& dialogs() { return dialogs_; }
    LinkFlags& flags() { return flags_; }

    // Waits until `count` bytes wait or `seconds` pass; demo readings end it at once.
    void waitForCount(int count, double seconds);

  private:
    SerialPort& port_;
    Clock& clock_;
    EventPump& pump_;
    UserDialogs& dialogs_;
    LinkFlags& flags_;
    LinkChoices choices_;
};

} // namespace kvl
