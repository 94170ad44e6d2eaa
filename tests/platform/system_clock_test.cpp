#include "platform/system_clock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

namespace quellix {
namespace {

// Runs with the time zone set to `zone`, and puts the old one back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (old_.empty()) unsetenv("TZ");
        else setenv("TZ", old_.c_str(), 1);
        tzset();
    }

private:
    std::string old_;
};

int secondsOfDay(const TimeOfDay& time) { return (time.hours * 60 + time.minutes) * 60 + time.seconds; }

// The player's own clock: local time, not UTC. Five hours and a half east of UTC tells them apart.
TEST(SystemClock, GivesTheLocalTimeOfDay) {
    TimeZone zone("QLX-5:30");
    SystemClock clock;
    const std::time_t before = std::time(nullptr);
    const TimeOfDay time = clock.timeOfDay();
    const int expected = static_cast<int>((before + 5 * 3600 + 30 * 60) % 86400);
    const int difference = (secondsOfDay(time) - expected + 86400) % 86400;
    EXPECT_LE(difference, 1) << time.hours << ":" << time.minutes << ":" << time.seconds;
    EXPECT_GE(time.hundredths, 0);
    EXPECT_LE(time.hundredths, 99);
}

TEST(SystemClock, PauseSleepsTheWholeLength) {
    SystemClock clock;
    const auto start = std::chrono::steady_clock::now();
    clock.pause(std::chrono::milliseconds(40));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
}

} // namespace
} // namespace quellix
