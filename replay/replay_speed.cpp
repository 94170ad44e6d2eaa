#include "replay/replay_speed.hpp"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <system_error>

namespace quellix::replay {

std::optional<double> parseReplaySpeed(std::string_view text) {
    const bool digitsAndOnePoint =
        std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) &&
        std::count(text.begin(), text.end(), '.') <= 1 &&
        std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsAndOnePoint) return std::nullopt;
    double value = 0;
    const auto [end, fault] = fast_float::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc{} || end != text.data() + text.size() || value > maxReplaySpeed) return std::nullopt;
    return value;
}

} // namespace quellix::replay
