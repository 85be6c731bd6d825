#pragma once
// A clock for tests: time moves a little on every read and pause, so a polling loop's time-out
// runs in microseconds, the same way every time.

#include "platform/clock.hpp"

#include <cmath>

namespace kvl::testing {

class TestClock final : public Clock {
  public:
    explicit TestClock(double startSeconds = 12 * 3600.0, double stepSeconds = 0.001)
        : seconds_(startSeconds), step_(stepSeconds) {}

    double secondsSinceMidnight() override {
        advance(step_);
        return seconds_;
    }
    DateTime now() override {
        auto whole = static_cast<int>(seconds_);
        return {2026, 6, 13 + days_, whole / 3600, whole / 60 % 60, whole % 60};
    }
    void pause(double seconds) override { advance(seconds); }

    void advance(double seconds) {
        seconds_ += seconds;
        while (seconds_ >= kDay)
            seconds_ -= kDay, ++days_;
    }

  private:
    static constexpr double kDay = 86400.0;
    double seconds_;
    double step_;
    int days_ = 0;
};

} // namespace kvl::testing
