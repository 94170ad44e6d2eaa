#include "web/browser_key.hpp"

#include "console/key_names.hpp"
#include "console/utf8.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace quellix {
namespace {

constexpr Key unknown = Key::named(KeyName::Unknown);
constexpr Key character(std::uint8_t code) { return Key::character(code); }
constexpr Key named(KeyName name, std::uint8_t byte = 0) { return Key::named(name, byte); }

// The key values of the named keys, as the game's keys pressed alone; keyOfPress makes them with
// the modifiers held.
struct NamedKey {
    std::string_view name;
    Key key;
};

constexpr std::array<NamedKey, 21> namedKeys{{
    {"Enter", character(keycode::Enter)},
    {"Backspace", character(keycode::Backspace)},
    {"Tab", character(keycode::Tab)},
    {"Escape", character(keycode::Esc)},
    {"Esc", character(keycode::Esc)},
    {"Delete", named(KeyName::Delete)},
    {"Del", named(KeyName::Delete)},
    {"Insert", named(KeyName::Insert)},
    {"ArrowLeft", named(KeyName::Left)},
    {"Left", named(KeyName::Left)},
    {"ArrowRight", named(KeyName::Right)},
    {"Right", named(KeyName::Right)},
    {"ArrowUp", named(KeyName::Up)},
    {"Up", named(KeyName::Up)},
    {"ArrowDown", named(KeyName::Down)},
    {"Down", named(KeyName::Down)},
    {"Home", named(KeyName::Home)},
    {"End", named(KeyName::End)},
    {"PageUp", named(KeyName::PageUp)},
    {"PageDown", named(KeyName::PageDown)},
    {"Clear", unknown}, // the keypad's 5 without Num Lock
}};

// Keys that are no key of the game: modifiers alone, the locks, and the keys of the system, the
// browser and the media, which stay theirs. F11 and F12 (full screen, the developer tools) too: the
// game's function keys are F1 to F10.
constexpr std::array<std::string_view, 30> browserKeys{
    "Shift", "Control",  "Alt",         "AltGraph", "Meta",       "OS",        "Super",      "Hyper",
    "Fn",    "FnLock",   "CapsLock",    "NumLock",  "ScrollLock", "Symbol",    "SymbolLock", "PrintScreen",
    "Power", "PowerOff", "WakeUp",      "Sleep",    "Standby",    "Hibernate", "Eject",      "LogOff",
    "F11",   "F12",      "ContextMenu", "Help",     "Select",     "Compose",
};
constexpr std::array<std::string_view, 8> browserKeyGroups{
    "Audio", "Media", "Browser", "Launch", "Brightness", "Mic", "Zoom", "Volume",
};

// Keys whose character comes later, as inserted text: a dead key waits for the next one, an input
// method composes, and on-screen keyboards often name no key at all.
constexpr std::array<std::string_view, 3> textKeys{"Dead", "Process", "Unidentified"};

template <std::size_t N>
bool isOneOf(std::string_view key, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), key) != names.end();
}

template <std::size_t N>
bool startsWithOneOf(std::string_view key, const std::array<std::string_view, N>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](std::string_view prefix) { return key.substr(0, prefix.size()) == prefix; });
}

constexpr bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }

// One UTF-8 character from the front of `text`, which it leaves after it; nothing when the bytes
// there are malformed (a stray continuation byte, a cut-off character, an overlong form, a
// surrogate), in which case the bytes up to the fault are dropped (only the first one when the text
// ends inside the character).
std::optional<char32_t> takeCharacter(std::string_view& text) {
    Utf8Decoder utf8;
    if (!utf8.begin(static_cast<unsigned char>(text.front())) || text.size() < utf8.length()) {
        text.remove_prefix(1);
        return std::nullopt;
    }
    for (std::size_t i = 1; i < utf8.length(); ++i) {
        if (!utf8.add(static_cast<unsigned char>(text[i]))) {
            text.remove_prefix(i);
            return std::nullopt;
        }
    }
    text.remove_prefix(utf8.length());
    return utf8.character();
}

// The one character that `key` is, if it is one (a named key's value is a word).
std::optional<char32_t> singleCharacter(std::string_view key) {
    if (key.empty()) return std::nullopt;
    std::string_view rest = key;
    const std::optional<char32_t> c = takeCharacter(rest);
    if (!c || !rest.empty()) return std::nullopt;
    return c;
}

// The letter or digit of a physical key ("KeyQ", "Digit7"), for layouts whose characters are not
// ASCII and for the Alt forms some systems turn into other characters.
std::optional<char32_t> asciiOfCode(std::string_view code, bool shift) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return static_cast<char32_t>(shift ? code[3] : code[3] - 'A' + 'a');
    }
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && isAsciiDigit(static_cast<char32_t>(code[5]))) {
        return static_cast<char32_t>(code[5]);
    }
    return std::nullopt;
}

Modifiers modifiersOf(const BrowserKeyEvent& event) {
    return (event.shift ? modifier::shift : 0) | (event.ctrl ? modifier::ctrl : 0) | (event.alt ? modifier::alt : 0);
}

// A character with Ctrl or Alt held: where the key's character is not the letter (Ctrl) or the
// letter or digit (Alt) that the game wants, the physical key's is taken, for layouts whose
// characters are not ASCII and for the Alt forms some systems turn into other characters.
Key heldWithCharacter(char32_t c, const BrowserKeyEvent& event) {
    const bool wanted = event.ctrl ? isAsciiLetter(c) : isAsciiLetter(c) || isAsciiDigit(c);
    if (!wanted) {
        const std::optional<char32_t> fromCode = asciiOfCode(event.code, event.shift);
        if (fromCode && (!event.ctrl || isAsciiLetter(*fromCode))) c = *fromCode;
    }
    if (c >= 0x80) return unknown;
    return keyOfPress(character(static_cast<std::uint8_t>(c)), modifiersOf(event));
}

// "F1" to the last function key: its number (F11 and F12 stay the browser's, above).
std::optional<std::uint8_t> functionNumber(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
    int number = 0;
    for (char digit : key.substr(1)) {
        if (digit < '0' || digit > '9') return std::nullopt;
        number = number * 10 + (digit - '0');
    }
    if (number < 1 || number > lastFunctionKey || key[1] == '0') return std::nullopt;
    return static_cast<std::uint8_t>(number);
}

DecodedEvent gameKey(Key key) { return {EventUse::Game, {key}}; }

// Copy and paste as terminals have them, Ctrl+Insert, Shift+Insert, Ctrl+Shift+C and Ctrl+Shift+V:
// Ctrl+C is the break and Ctrl+V a control code, so these stay the browser's.
bool isCopyOrPaste(const BrowserKeyEvent& event) {
    if (event.alt) return false;
    if (event.key == "Insert") return event.ctrl != event.shift;
    return event.ctrl && event.shift && (event.code == "KeyC" || event.code == "KeyV");
}

DecodedEvent characterKey(const BrowserKeyEvent& event, char32_t c) {
    // AltGr types the character it shows, whatever else the system reports held with it. Systems
    // that report it only as Ctrl+Alt still give the character it typed, which a letter or digit
    // never is.
    if (event.altGraph) return gameKey(keyOfCharacter(c));
    if (event.ctrl && event.alt) return gameKey(isAsciiLetter(c) || isAsciiDigit(c) ? unknown : keyOfCharacter(c));
    if (event.ctrl || event.alt) return gameKey(heldWithCharacter(c, event));
    return gameKey(keyOfCharacter(c));
}

} // namespace

DecodedEvent decodeKeyEvent(const BrowserKeyEvent& event) {
    const std::string_view key = event.key;
    if (event.composing || isOneOf(key, textKeys)) return {EventUse::Text, {}};
    // The Pause key is Ctrl+Break with any modifier: with Ctrl held, browsers name it "Cancel".
    if (key == "Pause" || key == "Cancel" || event.code == "Pause") return gameKey(named(KeyName::Break));
    // Meta belongs to the system and the browser (copy, paste, switching windows); no PC key has it.
    if (event.meta || isOneOf(key, browserKeys) || startsWithOneOf(key, browserKeyGroups)) return {};
    if (isCopyOrPaste(event)) return {};

    if (const std::optional<std::uint8_t> number = functionNumber(key))
        return gameKey(keyOfPress(named(KeyName::Function, *number), modifiersOf(event)));
    const auto* namedKey =
        std::find_if(namedKeys.begin(), namedKeys.end(), [&](const NamedKey& row) { return row.name == key; });
    if (namedKey != namedKeys.end()) return gameKey(keyOfPress(namedKey->key, modifiersOf(event)));
    if (const std::optional<char32_t> c = singleCharacter(key)) return characterKey(event, *c);
    // A key that types several characters at once (some layouts have them), or names a key the game
    // does not know: the characters one by one, or the bell.
    if (!key.empty() && !event.ctrl && !event.alt && (key[0] < 'A' || key[0] > 'Z'))
        return {EventUse::Game, keysOfText(key)};
    return gameKey(unknown);
}

std::vector<Key> keysOfText(std::string_view utf8) {
    std::vector<Key> keys;
    keys.reserve(utf8.size());
    while (!utf8.empty()) {
        const std::optional<char32_t> c = takeCharacter(utf8);
        if (!c) {
            keys.push_back(unknown);
        } else if (*c == '\r' || *c == '\n') {
            if (*c == '\r' && !utf8.empty() && utf8.front() == '\n') utf8.remove_prefix(1);
            keys.push_back(character(keycode::Enter));
        } else if (*c == '\t') {
            keys.push_back(character(keycode::Tab));
        } else {
            keys.push_back(keyOfCharacter(*c));
        }
    }
    return keys;
}

} // namespace quellix
