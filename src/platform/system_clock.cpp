#include "platform/clock.hpp"

#include <chrono>
#include <ctime>
#include <thread>

namespace kvl {
namespace {

class SystemClock final : public Clock {
  public:
    double secondsSinceMidnight() override {
        // The whole seconds and their fraction from one reading: read apart, a second that ticks
        // between them sets the clock back by a second, which every wait takes for midnight.
        const auto moment = std::chrono::system_clock::now();
        const auto whole = std::chrono::floor<std::chrono::seconds>(moment);
        const std::time_t seconds = std::chrono::system_clock::to_time_t(whole);
        std::tm local{};
        localtime_r(&seconds, &local);
        return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
               std::chrono::duration<double>(moment - whole).count();
    }
    DateTime now() override {
        std::time_t seconds = std::time(nullptr);
        std::tm local{};
        localtime_r(&seconds, &local);
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour,        local.tm_min,     local.tm_sec};
    }
    void pause(double seconds) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
};

} // namespace

std::unique_ptr<Clock> makeSystemClock() {
    return std::make_unique<SystemClock>();
}

} // namespace kvl
