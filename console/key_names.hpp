#pragma once
// The game's keys by name, and how a keyboard makes each of them: the one vocabulary of keys. The
// replay file and the test scripts write these names ("Ctrl+Left", "Shift+F3", "Enter", "a"); both
// key decoders, the terminal's and the page's, turn a key pressed with modifiers into a game key by
// keyOfPress, so which combinations exist is decided here alone.
#include "console/key.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellix {

// Modifier keys held with a key, as bits; the order is xterm's, whose modifier parameter is 1 + their sum.
using Modifiers = unsigned;
namespace modifier {
inline constexpr Modifiers none = 0, shift = 1, alt = 2, ctrl = 4;
} // namespace modifier

// A key pressed on a keyboard: the key as it is alone (Left, F3, the character 'a', Enter) and the
// modifiers held with it.
struct KeyPress {
    Key base;
    Modifiers modifiers = modifier::none;

    friend constexpr bool operator==(KeyPress, KeyPress) noexcept = default;
};

// The game's key for a key pressed with modifiers, or Unknown (the bell) where the game has none.
// The game has: F1 to F12 alone and F1 to F10 with one of Shift, Ctrl or Alt; Ctrl with Left, Right,
// Home, End, PageUp and PageDown; Shift with Tab; Enter and Backspace alike with Shift or Ctrl, Esc
// with Shift; Ctrl with a character that has a control code; Alt with a letter or digit. A printable
// character already carries its Shift (Shift with 'a' types 'A'), so Shift is no modifier of it.
Key keyOfPress(Key base, Modifiers held) noexcept;

// How a keyboard makes `key` (the first such way, where there are several); nothing for Unknown.
std::optional<KeyPress> pressOf(Key key) noexcept;

// The key of a character typed as text: the code page byte with the same glyph (the glyph key where
// that byte is a control code, so that ♥ is never Ctrl+C), or Unknown for a control character and a
// character the code page lacks.
Key keyOfCharacter(char32_t character) noexcept;

// A key's name ("Enter", "Ctrl+Left", "F5", "Alt+x", "a", "Ctrl+A", "0x82"), and back.
std::string keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

// Every key that has a name: each byte, then each named key (Unknown last).
std::vector<Key> everyKey();

} // namespace quellix
