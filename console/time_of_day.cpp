#include "console/time_of_day.hpp"

#include <array>
#include <cstdio>

namespace quellix {

std::optional<TimeOfDay> readTimeOfDay(std::string_view text) {
    if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return std::nullopt;
    constexpr std::array<int, 4> highest{23, 59, 59, 99};
    std::array<int, 4> parts{};
    for (std::size_t part = 0; part < parts.size(); ++part) {
        const char tens = text[part * 3];
        const char ones = text[part * 3 + 1];
        if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
        parts[part] = (tens - '0') * 10 + (ones - '0');
        if (parts[part] > highest[part]) return std::nullopt;
    }
    return TimeOfDay{parts[0], parts[1], parts[2], parts[3]};
}

std::string timeOfDayText(TimeOfDay time) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", time.hours, time.minutes, time.seconds, time.hundredths);
    return text;
}

} // namespace quellix
