/*
 * Queues the emulator's outgoing bytes and hands them out on a timeline where byte i after the
 * epoch is due at epoch + i / rate. A hold can push that whole timeline later. now() turns a clock
 * that restarts each midnight into seconds that keep rising.
 */
#include "paced_output.hpp"

#include <algorithm>
#include <cmath>

namespace kvl::emulator {

namespace {
constexpr double kDaySeconds = 86400.0;
}

double PacedOutput::now() {
    const double reading = clock_.secondsSinceMidnight();
    // A reading lower than the previous one means midnight has passed, so a day is added: 86399.9
    // followed by 0.1 gives 86400.1.
    if (reading < lastReading_) days_ += kDaySeconds;
    lastReading_ = reading;
    return reading + days_;
}

void PacedOutput::push(std::string_view bytes) {
    if (queued_.empty() && bytesPerSecond_ > 0) {
        // A line that fell quiet does not owe the time it was idle.
        const double t = now();
        const double due = epoch_ + static_cast<double>(releasedSinceEpoch_) / bytesPerSecond_;
        if (due < t) epoch_ = t, releasedSinceEpoch_ = 0;
    }
    queued_ += bytes;
}

void PacedOutput::holdFor(double seconds) {
    holdUntil_ = now() + seconds;
    // Pacing resumes from the end of the hold, not from before it.
    epoch_ = holdUntil_;
    releasedSinceEpoch_ = 0;
}

std::string PacedOutput::release() {
    if (queued_.empty()) return {};
    const double t = now();
    if (t < holdUntil_) return {};
    std::size_t count = queued_.size();
    if (bytesPerSecond_ > 0) {
        if (t < epoch_) return {};
        // Counts the bytes due by t, less those already out. At 9600 baud (960 bytes a second),
        // with the epoch at 10 and t at 10.01, floor(9.6) + 1 = 10 bytes are due.
        const auto due = static_cast<std::size_t>(std::floor((t - epoch_) * bytesPerSecond_)) + 1;
        count = std::min(count, due > releasedSinceEpoch_ ? due - releasedSinceEpoch_ : 0);
    }
    std::string bytes = queued_.substr(0, count);
    queued_.erase(0, count);
    releasedSinceEpoch_ += count;
    return bytes;
}

std::optional<double> PacedOutput::secondsUntilDue() {
    if (queued_.empty()) return std::nullopt;
    const double t = now();
    double due = holdUntil_;
    if (bytesPerSecond_ > 0)
        due = std::max(due, epoch_ + static_cast<double>(releasedSinceEpoch_) / bytesPerSecond_);
    return std::max(0.0, due - t);
}

} // namespace kvl::emulator
