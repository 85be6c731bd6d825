#pragma once
// The logger's byte-command side on the device end of a serial line: identification, segment
// information and choice, channel masks, each channel as acknowledged packets, the stop command,
// a live-readings stream, and the text side handed to the TextConsole. It never blocks: whoever
// owns the line calls service() whenever bytes may have arrived or time has passed.

#include "logger_image.hpp"
#include "paced_output.hpp"
#include "text_console.hpp"

#include "platform/clock.hpp"
#include "platform/serial_port.hpp"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace kvl::emulator {

// Line faults, counted over the packets of the session (preambles, byte counts and data alike);
// resends do not count.
struct FaultPlan {
    int corruptEvery = 0;          // every Nth packet first goes out with a damaged byte
    int dropEvery = 0;             // every Nth packet first goes out only when the program NAKs
    std::optional<int> stallAfter; // after N packets the line is silent for stallSeconds
    double stallSeconds = 0;
    std::optional<int> hangupAfter; // after N packets the device disappears
    bool garbage = false;           // noise before the first answer and each channel's packets
    unsigned seed = 1;              // for the noise
};

class EmulatedLogger {
  public:
    EmulatedLogger(LoggerImage& image, SerialPort& port, Clock& clock, FaultPlan faults = {},
                   int baud = 0);

    // As a logger left in live-readings mode: frames with SYN bytes until it gets the stop byte.
    void startStreaming();
    // Answers what has arrived and sends what is due; false once the device has hung up.
    bool service();
    // Until service() has something to do that no arriving byte starts; nothing when only input
    // can.
    std::optional<double> secondsUntilDue();

    bool hungUp() const { return hungUp_; }
    int packetsSent() const { return packetsSent_; }
    int packetsResent() const { return packetsResent_; }

  private:
    enum class Mode { Command, Transfer, Streaming, Text };
    struct Transfer {
        const WireChannel* channel = nullptr;
        std::size_t packet = 0; // 0 preamble, 1 byte count, then the data packets
        bool onWire = false;    // false while a dropped packet waits for the NAK
    };

    void handle(std::uint8_t byte);
    void command(std::uint8_t byte);
    void transferByte(std::uint8_t byte);
    void answer(const std::string& bytes);
    void answer(const std::string& bytes, bool noisy);
    void answerSegmentInfo();
    void startTransfer(const WireChannel& channel);
    std::size_t packetCount() const;
    std::string packetData(std::size_t index) const;
    void sendPacket();
    void resendPacket();
    void stop();
    void hangUp();
    const Segment* selectedSegment() const;
    std::string noise();
    double now();

    LoggerImage& image_;
    SerialPort& port_;
    Clock& clock_;
    FaultPlan faults_;
    PacedOutput output_;
    TextConsole console_;
    std::minstd_rand random_;

    Mode mode_ = Mode::Command;
    // 0xE0 and 0xE0 0xE1 wait a moment for the rest of the identification request.
    int identPrefix_ = 0;
    double identDeadline_ = 0;
    bool segmentNumberNext_ = false;
    int segment_ = 0; // 1-based; 0 until chosen, then the last recorded one is served
    Transfer transfer_;
    int packetsSent_ = 0, packetsResent_ = 0;
    bool stalled_ = false, hungUp_ = false;
    bool answered_ = false; // noise comes before the first answer only
    double nextFrame_ = 0, lastService_ = -1;
    std::string textInput_;
};

} // namespace kvl::emulator
