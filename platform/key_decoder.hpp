#pragma once
// Key decoding: what the terminal library gives for one key press, turned into a console Key.
//
// Pure: the decoder reads codes through a small source interface and knows nothing of the
// terminal, so it is tested with tables of code sequences.
#include "console/key.hpp"
#include "console/key_names.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellix {

// Where the decoder reads the rest of a key that arrives as more than one code.
class KeyCodeSource {
public:
    virtual ~KeyCodeSource() = default;
    // The next code if it has already arrived; never waits.
    virtual std::optional<int> nextIfWaiting() = 0;
    // The next code of a key whose first bytes have come: waits for it up to the escape delay, since
    // a slow line (ssh) may hand a key's bytes over apart.
    virtual std::optional<int> nextOfKey() = 0;
    // Puts back a code that belongs to the next key, so that the next read gives it again.
    virtual void giveBack(int code) = 0;
};

// A code the terminal library gives for a key it has no fixed code for (Ctrl+Left and friends).
// The codes differ between terminals and runs, so they are looked up at start.
struct ExtendedKeyCode {
    int code = 0;
    Key key;
};

// How typed characters beyond ASCII arrive.
enum class TextEncoding { Utf8, Ascii };

// The xterm sequences of the keys the line editor needs, taught to the terminal library where the
// terminal's description lacks them or names other ones than the terminal sends, so that they
// arrive as key codes; the decoder reads them by keyOfSequence in any case.
struct KeySequence {
    std::string_view bytes; // from the ESC on
    Key key;
};

inline constexpr std::array<KeySequence, 25> xtermKeySequences{{
    {"\033[1;5D", Key::named(KeyName::CtrlLeft)},
    {"\033[1;5C", Key::named(KeyName::CtrlRight)},
    {"\033[1;5F", Key::named(KeyName::CtrlEnd)},
    {"\033[1;5H", Key::named(KeyName::CtrlHome)},
    {"\033[6;5~", Key::named(KeyName::CtrlPageDown)},
    {"\033[5;5~", Key::named(KeyName::CtrlPageUp)},
    {"\033[1~", Key::named(KeyName::Home)},
    {"\033[H", Key::named(KeyName::Home)},
    {"\033OH", Key::named(KeyName::Home)},
    {"\033[4~", Key::named(KeyName::End)},
    {"\033[F", Key::named(KeyName::End)},
    {"\033OF", Key::named(KeyName::End)},
    {"\033[A", Key::named(KeyName::Up)},
    {"\033OA", Key::named(KeyName::Up)},
    {"\033[B", Key::named(KeyName::Down)},
    {"\033OB", Key::named(KeyName::Down)},
    {"\033[C", Key::named(KeyName::Right)},
    {"\033OC", Key::named(KeyName::Right)},
    {"\033[D", Key::named(KeyName::Left)},
    {"\033OD", Key::named(KeyName::Left)},
    {"\033[2~", Key::named(KeyName::Insert)},
    {"\033[3~", Key::named(KeyName::Delete)},
    {"\033[5~", Key::named(KeyName::PageUp)},
    {"\033[6~", Key::named(KeyName::PageDown)},
    {"\033[Z", Key::named(KeyName::ShiftTab)},
}};

// The fixed key code that the terminal library gives `key`, if it has one (KEY_LEFT for Left).
std::optional<int> libraryCodeOf(Key key) noexcept;

// The key that an escape sequence (from the ESC on) stands for, read by the encodings terminals
// use: xterm's modifier parameter after ESC [ or ESC O (2 Shift, 3 Alt, 5 Ctrl: ESC [ 1 ; 5 D,
// ESC O 2 P), rxvt's forms (ESC [ n ~ with $ for Shift, ^ for Ctrl, @ for both; ESC O a-d for
// Ctrl with an arrow), the VT220's numbering of F13 to F20 (ESC [ 25 ~ to ESC [ 34 ~, which a PC
// keyboard sends for Shift+F3 to Shift+F10), the application keypad (ESC O p to ESC O y, as with
// NumLock off) and the Linux console's ESC [ [ A to E. Key Unknown: a key the console has no name
// for (Shift+Up, a mouse report); nothing: not a complete sequence.
std::optional<Key> keyOfSequence(std::string_view bytes);

class KeyDecoder {
public:
    // `mouseKey` is the start of a mouse report as the terminal's description names it (kmous),
    // which the terminal library hands over as KEY_MOUSE, the rest of the report following as bytes.
    KeyDecoder(std::vector<ExtendedKeyCode> extended, TextEncoding encoding, std::string mouseKey = {});

    // The key that begins with `first`, reading the rest of it from `more`. A code that does not
    // belong to the key is given back. Whatever cannot be decoded is KeyName::Unknown, swallowed
    // whole, so that no part of it is ever taken for a typed character. What a terminal sends that
    // is no key at all gives nothing, swallowed whole too: a mouse report of any form (X10 and its
    // UTF-8 form, SGR, urxvt) and a string (OSC, DCS, SOS, PM, APC), read to its terminator however
    // long it is. A character typed as text is never a control key (keyOfCharacter).
    std::optional<Key> decode(int first, KeyCodeSource& more) const;

private:
    Key libraryKey(int code) const noexcept;
    std::optional<Key> afterEscape(KeyCodeSource& more) const;
    std::optional<Key> afterOneEscape(std::optional<int> next, KeyCodeSource& more) const;
    std::optional<Key> mouseReportRest(KeyCodeSource& more) const;
    Key textCharacter(int lead, KeyCodeSource& more) const;

    std::vector<ExtendedKeyCode> extended_;
    TextEncoding encoding_;
    std::string mouseKey_;
};

} // namespace quellix
