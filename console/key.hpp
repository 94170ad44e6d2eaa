#pragma once
// A key as the console sees it: a character byte, or a named special key.
#include <cstdint>

namespace quellix {

// clang-format off
enum class KeyName : std::uint8_t {
    // `byte` holds the character code, 0 to 255. The keys that are bytes on the console's keyboard
    // come this way: Enter 13, Tab 9, Esc 27, Backspace 8, Ctrl+C 3, Ctrl+T 20 and the other Ctrl codes.
    Character,
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
    CtrlLeft, CtrlRight, CtrlHome, CtrlEnd, CtrlPageUp, CtrlPageDown,
    ShiftTab,
    Function, ShiftFunction, CtrlFunction, AltFunction, // `byte` holds the number of the key (below)
    Alt,     // Alt with a letter or digit; `byte` holds that character
    Break,   // Ctrl+Break
    // A character typed or pasted as text whose code page byte is a control code (1 to 31: ♥ is 3,
    // ♪ 13); `byte` holds that byte. It is typed as that character, never taken for the control key.
    Glyph,
    Unknown, // anything else a keyboard can send
};
// clang-format on

// The function keys: F1 to F12 alone, and F1 to F10 with Shift, Ctrl or Alt. The line editor
// ignores F1 to F10 (the legend's numbers) and refuses the others.
inline constexpr std::uint8_t lastFunctionKey = 12, lastModifiedFunctionKey = 10;

struct Key {
    KeyName name = KeyName::Character;
    std::uint8_t byte = 0;

    static constexpr Key character(std::uint8_t code) noexcept { return {KeyName::Character, code}; }
    static constexpr Key named(KeyName name, std::uint8_t byte = 0) noexcept { return {name, byte}; }
    constexpr bool isCharacter(std::uint8_t code) const noexcept { return name == KeyName::Character && byte == code; }
    friend constexpr bool operator==(Key, Key) noexcept = default;
};

// Character codes of the keys that have one.
namespace keycode {
inline constexpr std::uint8_t CtrlB = 2, CtrlC = 3, CtrlE = 5, CtrlF = 6, CtrlG = 7, Backspace = 8, Tab = 9,
                              LineFeed = 10, CtrlK = 11, CtrlL = 12, Enter = 13, CtrlN = 14, CtrlR = 18, CtrlT = 20,
                              CtrlU = 21, Esc = 27, CtrlBackslash = 28, CtrlRightBracket = 29, CtrlCaret = 30,
                              CtrlUnderscore = 31;
} // namespace keycode

} // namespace quellix
