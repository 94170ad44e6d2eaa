#include "web/browser_key.hpp"

#include "console/cp437.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace quellix {
namespace {

constexpr Key unknown = Key::named(KeyName::Unknown);
constexpr Key character(std::uint8_t code) { return Key::character(code); }
constexpr Key named(KeyName name, std::uint8_t byte = 0) { return Key::named(name, byte); }

// A named key and what it is plain, with Shift and with Ctrl. Alt with any of them is unknown, and
// so is any pair of modifiers: the forms a PC keyboard gives the game and the terminal build decodes.
struct NamedKey {
    std::string_view name;
    Key plain;
    Key shifted;
    Key controlled;
};

// Enter, Backspace and Esc are the same key with Shift or Ctrl held; a terminal sends them so too.
constexpr std::array<NamedKey, 21> namedKeys{{
    {"Enter", character(keycode::Enter), character(keycode::Enter), character(keycode::Enter)},
    {"Backspace", character(keycode::Backspace), character(keycode::Backspace), character(keycode::Backspace)},
    {"Tab", character(keycode::Tab), named(KeyName::ShiftTab), unknown},
    {"Escape", character(keycode::Esc), character(keycode::Esc), unknown},
    {"Esc", character(keycode::Esc), character(keycode::Esc), unknown},
    {"Delete", named(KeyName::Delete), unknown, unknown},
    {"Del", named(KeyName::Delete), unknown, unknown},
    {"Insert", named(KeyName::Insert), unknown, unknown},
    {"ArrowLeft", named(KeyName::Left), unknown, named(KeyName::CtrlLeft)},
    {"Left", named(KeyName::Left), unknown, named(KeyName::CtrlLeft)},
    {"ArrowRight", named(KeyName::Right), unknown, named(KeyName::CtrlRight)},
    {"Right", named(KeyName::Right), unknown, named(KeyName::CtrlRight)},
    {"ArrowUp", named(KeyName::Up), unknown, unknown},
    {"Up", named(KeyName::Up), unknown, unknown},
    {"ArrowDown", named(KeyName::Down), unknown, unknown},
    {"Down", named(KeyName::Down), unknown, unknown},
    {"Home", named(KeyName::Home), unknown, named(KeyName::CtrlHome)},
    {"End", named(KeyName::End), unknown, named(KeyName::CtrlEnd)},
    {"PageUp", named(KeyName::PageUp), unknown, named(KeyName::CtrlPageUp)},
    {"PageDown", named(KeyName::PageDown), unknown, named(KeyName::CtrlPageDown)},
    {"Clear", unknown, unknown, unknown}, // the keypad's 5 without Num Lock
}};

// Keys that are no key of the game: modifiers alone, the locks, and the keys of the system, the
// browser and the media, which stay theirs. F11 and F12 (full screen, the developer tools) too: the
// game's function keys are F1 to F10.
constexpr std::array<std::string_view, 30> browserKeys{
    "Shift",       "Control",    "Alt",      "AltGraph", "Meta",        "OS",     "Super",    "Hyper",
    "Fn",          "FnLock",     "CapsLock", "NumLock",  "ScrollLock",  "Symbol", "SymbolLock",
    "PrintScreen", "Power",      "PowerOff", "WakeUp",   "Sleep",       "Standby", "Hibernate",
    "Eject",       "LogOff",     "F11",      "F12",      "ContextMenu", "Help",   "Select",   "Compose",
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
constexpr bool isControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// One UTF-8 character from the front of `text`, which it leaves after it; nothing when the bytes
// there are malformed (a stray continuation byte, a cut-off character, an overlong form, a
// surrogate), in which case one byte is dropped.
std::optional<char32_t> takeCharacter(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    struct Form {
        unsigned char firstLead, lastLead;
        std::size_t length;
        unsigned char leadBits;
        char32_t smallest;
    };
    static constexpr std::array<Form, 4> forms{{
        {0x00, 0x7F, 1, 0x7F, 0},
        {0xC2, 0xDF, 2, 0x1F, 0x80},
        {0xE0, 0xEF, 3, 0x0F, 0x800},
        {0xF0, 0xF4, 4, 0x07, 0x10000},
    }};
    const auto* form = std::find_if(forms.begin(), forms.end(),
                                    [&](const Form& f) { return lead >= f.firstLead && lead <= f.lastLead; });
    if (form == forms.end() || text.size() < form->length) {
        text.remove_prefix(1);
        return std::nullopt;
    }
    char32_t c = lead & form->leadBits;
    for (std::size_t i = 1; i < form->length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            text.remove_prefix(i);
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3Fu);
    }
    text.remove_prefix(form->length);
    if (c < form->smallest || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
    return c;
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

// A typed character: the code page byte with the same glyph; a control character, or one the code
// page lacks, is unknown.
Key typedCharacter(char32_t c) {
    if (isControlCharacter(c)) return unknown;
    const std::optional<std::uint8_t> byte = byteOfGlyph(c);
    return byte ? character(*byte) : unknown;
}

// Ctrl with a letter is its control code, 1 to 26 (Ctrl+H is Backspace, Ctrl+M Enter); Ctrl with
// the keys that a PC keyboard gives the other control codes is that code; anything else is unknown.
Key controlKey(char32_t c, std::string_view code, bool shift) {
    if (!isAsciiLetter(c)) {
        if (const std::optional<char32_t> letter = asciiOfCode(code, shift); letter && isAsciiLetter(*letter)) c = *letter;
    }
    if (isAsciiLetter(c)) return character(static_cast<std::uint8_t>((c | 0x20) - 'a' + 1));
    struct ControlCode {
        char32_t key;
        std::uint8_t code;
    };
    static constexpr std::array<ControlCode, 11> codes{{
        {'@', 0}, {' ', 0}, {'2', 0},
        {'[', keycode::Esc}, {'{', keycode::Esc},
        {'\\', keycode::CtrlBackslash}, {'|', keycode::CtrlBackslash},
        {']', keycode::CtrlRightBracket}, {'}', keycode::CtrlRightBracket},
        {'^', keycode::CtrlCaret}, {'6', keycode::CtrlCaret},
    }};
    if (c == '_' || c == '-') return character(keycode::CtrlUnderscore);
    const auto* found = std::find_if(codes.begin(), codes.end(), [&](const ControlCode& row) { return row.key == c; });
    return found == codes.end() ? unknown : character(found->code);
}

// Alt with a letter or digit is a key of its own; Alt with anything else is unknown.
Key altKey(char32_t c, std::string_view code, bool shift) {
    if (!isAsciiLetter(c) && !isAsciiDigit(c)) {
        const std::optional<char32_t> fromCode = asciiOfCode(code, shift);
        if (!fromCode) return unknown;
        c = *fromCode;
    }
    return named(KeyName::Alt, static_cast<std::uint8_t>(c));
}

// "F1" to "F10": the function key's number.
std::optional<std::uint8_t> functionNumber(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
    int number = 0;
    for (char digit : key.substr(1)) {
        if (digit < '0' || digit > '9') return std::nullopt;
        number = number * 10 + (digit - '0');
    }
    if (number < 1 || number > 10 || key[1] == '0') return std::nullopt;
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

// Which modifier is held, when at most one of Shift, Ctrl and Alt is.
enum class Held { None, Shift, Ctrl, Alt, Several };

Held heldModifier(const BrowserKeyEvent& event) {
    const int count = int{event.shift} + int{event.ctrl} + int{event.alt};
    if (count > 1) return Held::Several;
    if (event.shift) return Held::Shift;
    if (event.ctrl) return Held::Ctrl;
    if (event.alt) return Held::Alt;
    return Held::None;
}

DecodedEvent characterKey(const BrowserKeyEvent& event, char32_t c) {
    // AltGr types the character it shows, whatever else the system reports held with it. Systems
    // that report it only as Ctrl+Alt still give the character it typed, which a letter or digit
    // never is.
    if (event.altGraph) return gameKey(typedCharacter(c));
    if (event.ctrl && event.alt) return gameKey(isAsciiLetter(c) || isAsciiDigit(c) ? unknown : typedCharacter(c));
    if (event.ctrl) return gameKey(controlKey(c, event.code, event.shift));
    if (event.alt) return gameKey(altKey(c, event.code, event.shift));
    return gameKey(typedCharacter(c));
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

    const Held held = heldModifier(event);
    if (const std::optional<std::uint8_t> number = functionNumber(key)) {
        switch (held) {
        case Held::None: return gameKey(named(KeyName::Function, *number));
        case Held::Shift: return gameKey(named(KeyName::ShiftFunction, *number));
        case Held::Ctrl: return gameKey(named(KeyName::CtrlFunction, *number));
        case Held::Alt: return gameKey(named(KeyName::AltFunction, *number));
        case Held::Several: return gameKey(unknown);
        }
    }
    const auto* namedKey = std::find_if(namedKeys.begin(), namedKeys.end(),
                                        [&](const NamedKey& row) { return row.name == key; });
    if (namedKey != namedKeys.end()) {
        switch (held) {
        case Held::None: return gameKey(namedKey->plain);
        case Held::Shift: return gameKey(namedKey->shifted);
        case Held::Ctrl: return gameKey(namedKey->controlled);
        case Held::Alt:
        case Held::Several: return gameKey(unknown);
        }
    }
    if (const std::optional<char32_t> c = singleCharacter(key)) return characterKey(event, *c);
    // A key that types several characters at once (some layouts have them), or names a key the game
    // does not know: the characters one by one, or the bell.
    if (!key.empty() && !event.ctrl && !event.alt && (key[0] < 'A' || key[0] > 'Z')) return {EventUse::Game, keysOfText(key)};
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
            keys.push_back(typedCharacter(*c));
        }
    }
    return keys;
}

} // namespace quellix
