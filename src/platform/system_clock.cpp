#include "platform/clock.hpp"

#include <chrono>
#include <ctime>
#include <thread>

namespace kvl {
namespace {

class SystemClock final : public Clock {
  public:
    double secondsSinceMidnight() override {
        DateTime t = now();
        auto fraction =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        return t.hour * 3600.0 + t.minute * 60.0 + t.second +
               (fraction - static_cast<long long>(fraction));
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
