#pragma once

#include <memory>

namespace kvl {

struct DateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

// Waits on the serial port and the weather station are measured in seconds since midnight and end
// at the midnight wrap, as the logger protocols expect.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double secondsSinceMidnight() = 0;
    virtual DateTime now() = 0;
    virtual void pause(double seconds) = 0;
};

std::unique_ptr<Clock> makeSystemClock();

} // namespace kvl
