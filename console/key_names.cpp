#include "console/key_names.hpp"

#include "console/cp437.hpp"
#include "console/escaped_text.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace quellix {
namespace {

constexpr Key unknown = Key::named(KeyName::Unknown);
constexpr Key named(KeyName name) { return Key::named(name); }
constexpr Key character(std::uint8_t code) { return Key::character(code); }

// A named key: its name, and the key and modifiers a keyboard makes it with. The function keys and
// Alt with a character are named by a prefix and their number or character.
struct NamedKey {
    KeyName key;
    std::string_view name;
    KeyPress press;
};

using modifier::alt;
using modifier::ctrl;
using modifier::none;
using modifier::shift;

constexpr std::array<NamedKey, 25> namedKeys{{
    {KeyName::Up, "Up", {named(KeyName::Up), none}},
    {KeyName::Down, "Down", {named(KeyName::Down), none}},
    {KeyName::Left, "Left", {named(KeyName::Left), none}},
    {KeyName::Right, "Right", {named(KeyName::Right), none}},
    {KeyName::Home, "Home", {named(KeyName::Home), none}},
    {KeyName::End, "End", {named(KeyName::End), none}},
    {KeyName::PageUp, "PageUp", {named(KeyName::PageUp), none}},
    {KeyName::PageDown, "PageDown", {named(KeyName::PageDown), none}},
    {KeyName::Insert, "Insert", {named(KeyName::Insert), none}},
    {KeyName::Delete, "Delete", {named(KeyName::Delete), none}},
    {KeyName::CtrlLeft, "Ctrl+Left", {named(KeyName::Left), ctrl}},
    {KeyName::CtrlRight, "Ctrl+Right", {named(KeyName::Right), ctrl}},
    {KeyName::CtrlHome, "Ctrl+Home", {named(KeyName::Home), ctrl}},
    {KeyName::CtrlEnd, "Ctrl+End", {named(KeyName::End), ctrl}},
    {KeyName::CtrlPageUp, "Ctrl+PageUp", {named(KeyName::PageUp), ctrl}},
    {KeyName::CtrlPageDown, "Ctrl+PageDown", {named(KeyName::PageDown), ctrl}},
    {KeyName::ShiftTab, "Shift+Tab", {character(keycode::Tab), shift}},
    {KeyName::Break, "Break", {named(KeyName::Break), none}},
    // Numbered: "F5" is Function 5, "Shift+F5" is F5 with Shift.
    {KeyName::Function, "F", {named(KeyName::Function), none}},
    {KeyName::ShiftFunction, "Shift+F", {named(KeyName::Function), shift}},
    {KeyName::CtrlFunction, "Ctrl+F", {named(KeyName::Function), ctrl}},
    {KeyName::AltFunction, "Alt+F", {named(KeyName::Function), alt}},
    // "Alt+x": Alt with a letter or digit.
    {KeyName::Alt, "Alt+", {character(0), alt}},
    // "U+2665": a character typed as text whose byte is a control code, by its Unicode number. It
    // comes from no key pressed.
    {KeyName::Glyph, "U+", {unknown, none}},
    {KeyName::Unknown, "Unknown", {unknown, none}},
}};

constexpr bool isFunction(KeyName name) {
    return name == KeyName::Function || name == KeyName::ShiftFunction || name == KeyName::CtrlFunction ||
           name == KeyName::AltFunction;
}
constexpr bool isNumbered(KeyName name) { return isFunction(name) || name == KeyName::Alt || name == KeyName::Glyph; }
// The control codes that a character typed as text can have for its byte.
constexpr bool isGlyphByte(int byte) { return byte >= 1 && byte < 32; }

const NamedKey& rowOf(KeyName name) {
    return *std::find_if(namedKeys.begin(), namedKeys.end(), [&](const NamedKey& row) { return row.key == name; });
}

// The named key, not a numbered one, that `press` makes; Unknown when there is none.
Key namedKeyOf(KeyPress press) {
    const auto* found = std::find_if(namedKeys.begin(), namedKeys.end(),
                                     [&](const NamedKey& row) { return !isNumbered(row.key) && row.press == press; });
    return found == namedKeys.end() ? unknown : named(found->key);
}

// The character bytes that have a key and a name of their own; the other control bytes are Ctrl
// with a character.
struct ByteName {
    std::uint8_t byte;
    std::string_view name;
};
constexpr std::array<ByteName, 5> byteNames{{
    {keycode::Backspace, "Backspace"},
    {keycode::Tab, "Tab"},
    {keycode::Enter, "Enter"},
    {keycode::Esc, "Esc"},
    {' ', "Space"},
}};
constexpr bool hasKeyOfItsOwn(std::uint8_t byte) {
    return byte != ' ' &&
           std::any_of(byteNames.begin(), byteNames.end(), [&](const ByteName& row) { return row.byte == byte; });
}

// Ctrl with a character: a letter is its control code, 1 to 26 (Ctrl+H is Backspace, Ctrl+M
// Enter); the keys that a PC keyboard gives the other control codes give them, the first of each
// being the way it is typed.
struct ControlCode {
    char character;
    std::uint8_t code;
};
constexpr std::array<ControlCode, 13> controlCodes{{
    {' ', 0},
    {'@', 0},
    {'2', 0},
    {'[', keycode::Esc},
    {'{', keycode::Esc},
    {'\\', keycode::CtrlBackslash},
    {'|', keycode::CtrlBackslash},
    {']', keycode::CtrlRightBracket},
    {'}', keycode::CtrlRightBracket},
    {'^', keycode::CtrlCaret},
    {'6', keycode::CtrlCaret},
    {'_', keycode::CtrlUnderscore},
    {'-', keycode::CtrlUnderscore},
}};

constexpr bool isAsciiLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isAsciiLetterOrDigit(int c) { return isAsciiLetter(c) || (c >= '0' && c <= '9'); }
constexpr bool isPrintableAscii(int c) { return c >= 0x20 && c < 0x7F; }

Key withCtrl(std::uint8_t c) {
    if (isAsciiLetter(c)) return character(static_cast<std::uint8_t>((c | 0x20) - 'a' + 1));
    const auto* found = std::find_if(controlCodes.begin(), controlCodes.end(),
                                     [&](const ControlCode& row) { return row.character == static_cast<char>(c); });
    return found == controlCodes.end() ? unknown : character(found->code);
}

// A character key with modifiers. Enter and Backspace are the same key with Shift or Ctrl held, Esc
// with Shift; a terminal sends them so too.
Key characterWith(std::uint8_t c, Modifiers held) {
    if (isPrintableAscii(c)) {
        held &= ~shift;
        if (held == none) return character(c);
        if (held == ctrl) return withCtrl(c);
        if (held == alt && isAsciiLetterOrDigit(c)) return Key::named(KeyName::Alt, c);
        return unknown;
    }
    if ((c == keycode::Enter || c == keycode::Backspace) && (held == shift || held == ctrl)) return character(c);
    if (c == keycode::Esc && held == shift) return character(c);
    return namedKeyOf({character(c), held});
}

// "1" to the last function key's number, no leading zero.
std::optional<std::uint8_t> functionNumber(std::string_view text) {
    if (text.empty() || text.size() > 2 || text[0] == '0') return std::nullopt;
    int number = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        number = number * 10 + (digit - '0');
    }
    if (number > lastFunctionKey) return std::nullopt;
    return static_cast<std::uint8_t>(number);
}

std::string characterName(std::uint8_t byte) {
    for (const ByteName& row : byteNames)
        if (row.byte == byte) return std::string(row.name);
    if (byte < 32) return "Ctrl+" + std::string(1, static_cast<char>(byte + 64));
    if (byte < 127) return std::string(1, static_cast<char>(byte));
    // The bytes beyond ASCII go by their number in hexadecimal: "0x82".
    return std::string("0x") + hexDigits[byte >> 4] + hexDigits[byte & 15];
}

// A character's Unicode number as four hexadecimal digits or more, in upper case: "2665".
std::string unicodeNumber(char32_t c) {
    std::string digits;
    for (int place = 20; place >= 0; place -= 4) {
        const auto digit = static_cast<std::size_t>((c >> place) & 15);
        if (!digits.empty() || digit != 0 || place < 16) digits += static_cast<char>(std::toupper(hexDigits[digit]));
    }
    return digits;
}

// The key of "2665" after "U+": the glyph key of the character with that number, if it has one.
std::optional<Key> glyphKeyOf(std::string_view digits) {
    if (digits.size() < 4 || digits.size() > 6) return std::nullopt;
    char32_t c = 0;
    for (const char digit : digits) {
        const std::size_t value = hexDigits.find(static_cast<char>(std::tolower(static_cast<unsigned char>(digit))));
        if (value == std::string_view::npos) return std::nullopt;
        c = c * 16 + static_cast<char32_t>(value);
    }
    const Key key = keyOfCharacter(c);
    if (key.name != KeyName::Glyph) return std::nullopt;
    return key;
}

} // namespace

Key keyOfPress(Key base, Modifiers held) noexcept {
    if (held == none) return base;
    if (base.name == KeyName::Character) return characterWith(base.byte, held);
    if (base.name == KeyName::Function) {
        if (base.byte > lastModifiedFunctionKey) return unknown;
        for (const NamedKey& row : namedKeys) {
            if (isFunction(row.key) && row.press.modifiers == held) return Key::named(row.key, base.byte);
        }
        return unknown;
    }
    return namedKeyOf({base, held});
}

std::optional<KeyPress> pressOf(Key key) noexcept {
    if (key.name == KeyName::Unknown || key.name == KeyName::Glyph) return std::nullopt;
    if (key.name == KeyName::Character) {
        if (key.byte >= 32 || hasKeyOfItsOwn(key.byte)) return KeyPress{key, none};
        if (key.byte >= 1 && key.byte <= 26)
            return KeyPress{character(static_cast<std::uint8_t>('a' + key.byte - 1)), ctrl};
        const auto* found = std::find_if(controlCodes.begin(), controlCodes.end(),
                                         [&](const ControlCode& row) { return row.code == key.byte; });
        return KeyPress{character(static_cast<std::uint8_t>(found->character)), ctrl};
    }
    KeyPress press = rowOf(key.name).press;
    if (key.name == KeyName::Alt) press.base = character(key.byte);
    else if (isFunction(key.name)) press.base = Key::named(KeyName::Function, key.byte);
    return press;
}

Key keyOfCharacter(char32_t c) noexcept {
    const std::optional<std::uint8_t> byte = byteOfGlyph(c);
    if (!byte) return unknown;
    return isGlyphByte(*byte) ? Key::named(KeyName::Glyph, *byte) : character(*byte);
}

std::string keyName(Key key) {
    if (key.name == KeyName::Character) return characterName(key.byte);
    std::string name(rowOf(key.name).name);
    if (isFunction(key.name)) return name + std::to_string(key.byte);
    if (key.name == KeyName::Alt) return name + static_cast<char>(key.byte);
    if (key.name == KeyName::Glyph) return name + unicodeNumber(glyphOf(key.byte));
    return name;
}

std::optional<Key> keyFromName(std::string_view name) {
    if (name.size() == 1) {
        const auto byte = static_cast<std::uint8_t>(name.front());
        if (byte > 32 && byte < 127) return character(byte);
        return std::nullopt;
    }
    for (const ByteName& row : byteNames) {
        if (row.name == name) return character(row.byte);
    }
    if (name.size() == 4 && name.starts_with("0x")) {
        // The bytes 127 to 255, in lower case; the others have a name of their own.
        const std::size_t high = hexDigits.find(name[2]);
        const std::size_t low = hexDigits.find(name[3]);
        if (high != std::string_view::npos && low != std::string_view::npos) {
            const Key key = character(static_cast<std::uint8_t>(high * 16 + low));
            if (keyName(key) == name) return key;
        }
        return std::nullopt;
    }
    if (name.size() == 6 && name.starts_with("Ctrl+")) {
        // Ctrl with its character: Ctrl+@ is byte 0, Ctrl+A byte 1, on to Ctrl+_ 31; the bytes with a
        // key of their own go by that key's name.
        const char c = name[5];
        if (c >= '@' && c <= '_') {
            const Key key = character(static_cast<std::uint8_t>(c - 64));
            if (keyName(key) == name) return key;
        }
        return std::nullopt;
    }
    for (const NamedKey& row : namedKeys) {
        if (!isNumbered(row.key)) {
            if (row.name == name) return named(row.key);
        } else if (name.size() > row.name.size() && name.starts_with(row.name)) {
            const std::string_view rest = name.substr(row.name.size());
            if (row.key == KeyName::Alt) {
                if (rest.size() == 1 && isAsciiLetterOrDigit(rest[0]))
                    return Key::named(KeyName::Alt, static_cast<std::uint8_t>(rest[0]));
            } else if (row.key == KeyName::Glyph) {
                if (const std::optional<Key> key = glyphKeyOf(rest); key && keyName(*key) == name) return key;
            } else if (const std::optional<std::uint8_t> number = functionNumber(rest)) {
                return Key::named(row.key, *number);
            }
        }
    }
    return std::nullopt;
}

std::vector<Key> everyKey() {
    std::vector<Key> keys;
    keys.reserve(256);
    for (int byte = 0; byte < 256; ++byte) keys.push_back(character(static_cast<std::uint8_t>(byte)));
    for (const NamedKey& row : namedKeys) {
        if (isFunction(row.key)) {
            for (int number = 1; number <= lastFunctionKey; ++number)
                keys.push_back(Key::named(row.key, static_cast<std::uint8_t>(number)));
        } else if (row.key == KeyName::Alt) {
            for (int c = 0; c < 128; ++c)
                if (isAsciiLetterOrDigit(c)) keys.push_back(Key::named(KeyName::Alt, static_cast<std::uint8_t>(c)));
        } else if (row.key == KeyName::Glyph) {
            for (int byte = 0; byte < 32; ++byte)
                if (isGlyphByte(byte)) keys.push_back(Key::named(KeyName::Glyph, static_cast<std::uint8_t>(byte)));
        } else {
            keys.push_back(named(row.key));
        }
    }
    return keys;
}

} // namespace quellix
