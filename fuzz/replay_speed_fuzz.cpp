// The replay's speed factor on any text. What it promises:
//   - a text is accepted exactly when it is a plain decimal (digits with at most one point, at least
//     one digit, nothing else) whose value is at most 1000;
//   - the value accepted is the one the C library reads from the same text;
//   - the shortest plain decimal of an accepted value reads back as that value.
#include "fuzz/property_check.hpp"
#include "replay/replay_speed.hpp"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace quellix;
using namespace quellix::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> speed = replay::parseReplaySpeed(text);

    const bool plain =
        std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) &&
        std::count(text.begin(), text.end(), '.') <= 1 &&
        std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The C library's reading, in the "C" locale the program never leaves.
    const double value = plain ? std::strtod(text.c_str(), nullptr) : 0;
    const bool wanted = plain && value <= replay::maxReplaySpeed;
    require(speed.has_value() == wanted,
            wanted ? "a plain decimal up to 1000 is accepted" : "only a plain decimal up to 1000 is accepted",
            visible(text));
    if (!speed) return 0;
    require(*speed == value, "the value is the C library's",
            [&] { return visible(text) + " gave " + std::to_string(*speed) + ", not " + std::to_string(value); });

    char shortest[400];
    const auto [end, fault] = std::to_chars(shortest, shortest + sizeof shortest, *speed, std::chars_format::fixed);
    require(fault == std::errc{}, "an accepted speed can be written out", visible(text));
    const std::string_view written(shortest, static_cast<std::size_t>(end - shortest));
    require(replay::parseReplaySpeed(written) == speed, "the shortest decimal of a speed reads back as it",
            [&] { return visible(text) + " written as " + std::string(written); });
    return 0;
}
