#include "tests/support/key_script.hpp"

#include "console/time_of_day.hpp"

#include <array>
#include <charconv>
#include <utility>

namespace quellix::test {
namespace {

struct NamedKey {
    std::string_view name;
    KeyName key;
};

constexpr std::array namedKeys{
    NamedKey{"Up", KeyName::Up},
    NamedKey{"Down", KeyName::Down},
    NamedKey{"Left", KeyName::Left},
    NamedKey{"Right", KeyName::Right},
    NamedKey{"Home", KeyName::Home},
    NamedKey{"End", KeyName::End},
    NamedKey{"PageUp", KeyName::PageUp},
    NamedKey{"PageDown", KeyName::PageDown},
    NamedKey{"Insert", KeyName::Insert},
    NamedKey{"Delete", KeyName::Delete},
    NamedKey{"CtrlLeft", KeyName::CtrlLeft},
    NamedKey{"CtrlRight", KeyName::CtrlRight},
    NamedKey{"CtrlHome", KeyName::CtrlHome},
    NamedKey{"CtrlEnd", KeyName::CtrlEnd},
    NamedKey{"CtrlPageUp", KeyName::CtrlPageUp},
    NamedKey{"CtrlPageDown", KeyName::CtrlPageDown},
    NamedKey{"ShiftTab", KeyName::ShiftTab},
    NamedKey{"Function", KeyName::Function},
    NamedKey{"ShiftFunction", KeyName::ShiftFunction},
    NamedKey{"CtrlFunction", KeyName::CtrlFunction},
    NamedKey{"AltFunction", KeyName::AltFunction},
    NamedKey{"Alt", KeyName::Alt},
    NamedKey{"Break", KeyName::Break},
    NamedKey{"Unknown", KeyName::Unknown},
};

bool numbered(KeyName name) {
    return name == KeyName::Function || name == KeyName::ShiftFunction || name == KeyName::CtrlFunction ||
           name == KeyName::AltFunction;
}

bool isAltCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

template <typename Number>
bool readWhole(std::string_view text, Number& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc{} && result.ptr == text.data() + text.size();
}

std::optional<Key> readNamedKey(std::string_view name, std::string_view argument) {
    for (const NamedKey& entry : namedKeys) {
        if (entry.name != name) continue;
        if (numbered(entry.key)) {
            int number = 0;
            if (!readWhole(argument, number) || number < 1 || number > 12) return std::nullopt;
            return Key::named(entry.key, static_cast<std::uint8_t>(number));
        }
        if (entry.key == KeyName::Alt) {
            if (argument.size() != 1 || !isAltCharacter(argument[0])) return std::nullopt;
            return Key::named(entry.key, static_cast<std::uint8_t>(argument[0]));
        }
        if (!argument.empty()) return std::nullopt;
        return Key::named(entry.key);
    }
    return std::nullopt;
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
            if (!argument.empty() || !readWhole(word, byte) || byte > 255) return fail("not a byte: " + std::string(line));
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
            if (!readWhole(argument, step) || step < 0) return fail("not a step in hundredths: " + std::string(argument));
            if (script.keys.empty()) script.step = step;
            else script.keys.back().stepAfter = step;
        } else if (const std::optional<Key> key = readNamedKey(word, argument)) {
            add(*key);
        } else {
            return fail("not a key: " + std::string(line));
        }
    }
    return script;
}

std::string_view keyNameWord(KeyName name) {
    if (name == KeyName::Character) return "Character";
    for (const NamedKey& entry : namedKeys)
        if (entry.key == name) return entry.name;
    return "Unknown";
}

std::string keyLine(Key key) {
    if (key.name == KeyName::Character) return std::to_string(key.byte);
    const std::string word(keyNameWord(key.name));
    if (numbered(key.name)) return word + ' ' + std::to_string(key.byte);
    if (key.name == KeyName::Alt) return word + ' ' + static_cast<char>(key.byte);
    return word;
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
