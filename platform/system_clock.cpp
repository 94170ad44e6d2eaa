#include "platform/system_clock.hpp"

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace quellix {

// Local time, as the player's own clock shows it, with the hundredths of the current second.
TimeOfDay SystemClock::timeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    // A leap second counts as the last ordinary one.
    return {local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(now.tv_nsec / 10'000'000)};
}

// One sleep; a signal (a break, a resize) cuts it short, so it sleeps on for the rest.
void SystemClock::pause(std::chrono::milliseconds length) {
    if (length.count() <= 0) return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(length);
    timespec left{static_cast<std::time_t>(seconds.count()),
                  static_cast<long>(std::chrono::nanoseconds(length - seconds).count())};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

} // namespace quellix
