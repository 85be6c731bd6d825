#pragma once
// The bytes the emulated logger has to send, released no faster than its line would carry them:
// a pseudo-terminal has no line rate of its own, and a program that keeps up only on an
// infinitely fast line would pass tests it fails against hardware.

#include "platform/clock.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kvl::emulator {

class PacedOutput {
  public:
    // `baud` 0: no pacing. Ten bits a byte (start, eight data, stop).
    PacedOutput(Clock& clock, int baud) : clock_(clock), bytesPerSecond_(baud / 10.0) {}

    void push(std::string_view bytes);
    // Nothing leaves before `seconds` from now.
    void holdFor(double seconds);
    // The bytes whose time has come.
    std::string release();
    bool empty() const { return queued_.empty(); }
    void clear() { queued_.clear(); }
    // Until the next byte is due; nothing when the queue is empty.
    std::optional<double> secondsUntilDue();

  private:
    // Seconds that keep counting across midnight.
    double now();

    Clock& clock_;
    double bytesPerSecond_;
    std::string queued_;
    double holdUntil_ = 0;
    // Byte i after the epoch is due at epoch + i / rate; a quiet line restarts the epoch.
    double epoch_ = 0;
    std::size_t releasedSinceEpoch_ = 0;
    double lastReading_ = -1, days_ = 0;
};

} // namespace kvl::emulator
