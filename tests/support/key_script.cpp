#include "tests/support/key_script.hpp"

#include "console/key_names.hpp"
#include "console/time_of_day.hpp"

#include <charconv>
#include <utility>

namespace quellix::test {
namespace {

template <typename Number>
bool readWhole(std::string_view text, Number& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

// A key by its name, as the replay file has it; a character key goes by its byte instead.
std::optional<Key> readNamedKey(std::string_view line) {
    const std::optional<Key> key = keyFromName(line);
    if (!key || key->name == KeyName::Character) return std::nullopt;
    return key;
}

} // namespace

std::optional<KeyScript> readKeyScript(std::string_view text, ScriptError& error) {
    KeyScript script;
    bool pauseMarked = false;
    const auto fail = [&](std::string message) -> std::optional<KeyScript> {
        error.message = std::move(message);
        return std::nullopt;
    };
    const auto add = [&](Key key) {
        script.keys.push_back({key, pauseMarked, std::nullopt, std::nullopt});
        pauseMarked = false;
    };
    error.line = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++error.line;
        if (line.starts_with("type ")) {
            for (const char c : line.substr(5)) add(Key::character(static_cast<std::uint8_t>(c)));
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t blank = line.find(' ');
        const std::string_view word = line.substr(0, blank);
        const std::string_view argument = blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
        if (word.front() >= '0' && word.front() <= '9') {
            int byte = 0;
            if (!argument.empty() || !readWhole(word, byte) || byte > 255)
                return fail("not a byte: " + std::string(line));
            add(Key::character(static_cast<std::uint8_t>(byte)));
        } else if (word == "pause") {
            pauseMarked = true;
        } else if (word == "clock") {
            const std::optional<TimeOfDay> time = readTimeOfDay(argument);
            if (!time) return fail("not a time of day HH:MM:SS.hh: " + std::string(argument));
            if (script.keys.empty()) script.start = *time;
            else script.keys.back().clockAfter = time;
        } else if (word == "step") {
            int step = 0;
            if (!readWhole(argument, step) || step < 0)
                return fail("not a step in hundredths: " + std::string(argument));
            if (script.keys.empty()) script.step = step;
            else script.keys.back().stepAfter = step;
        } else if (const std::optional<Key> key = readNamedKey(line)) {
            add(*key);
        } else {
            return fail("not a key: " + std::string(line));
        }
    }
    return script;
}

std::string keyLine(Key key) {
    if (key.name == KeyName::Character) return std::to_string(key.byte);
    return keyName(key);
}

std::string clockLine(TimeOfDay time) { return "clock " + timeOfDayText(time); }

TimeOfDay advancedBy(TimeOfDay time, int hundredths) {
    constexpr long day = 24L * 3600 * 100;
    long total = ((time.hours * 60L + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
    total = (total + hundredths) % day;
    const long seconds = total / 100;
    return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
            static_cast<int>(total % 100)};
}

} // namespace quellix::test
