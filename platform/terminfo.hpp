#pragma once
// The few terminal description strings the platform writes itself, outside the terminal library's
// screen handling: the reset written by a signal handler and the last page left after the end.
#include <string>
#include <vector>

namespace quellix::terminfo {

// The string capability `name` of the current terminal, with its padding worked out so that it can
// be written as it is; empty when the terminal has none.
std::string sequence(const char* name);

// The string capability `name` with one number parameter worked out (setab with a colour), empty when
// the terminal has none.
std::string withParameter(const char* name, int value);

// A code past KEY_MAX that the terminal library has named, and the name (the library's own text,
// which lasts as long as the terminal's description).
struct NamedKeyCode {
    int code;
    const char* name;
};

// The codes past KEY_MAX that the terminal library has named, in order: it numbers the description's
// extended key capabilities (kLFT5, ...) from KEY_MAX on and names each code after its capability,
// and the numbering ends after a long enough run of unnamed codes. Each code's name is a search of
// the library's whole key table: ask once and pass the list on.
std::vector<NamedKeyCode> extendedKeyCodes();

// The names of the string capabilities that describe the sequences of keys (kf1, khome, kLFT5, ...),
// standard and extended (from `extended`, what extendedKeyCodes gave), which the terminal's
// description holds.
std::vector<std::string> keyCapabilityNames(const std::vector<NamedKeyCode>& extended);

// Moves the cursor to `row` and `column`, counted from 0; empty when the terminal cannot.
std::string cursorTo(int row, int column);

// What the description of the terminal that TERM names says of it, read before any session starts
// and without sending the terminal anything.
enum class Description {
    Unknown,        // no description of that name
    CannotShowPage, // no cursor addressing or no way to clear the screen (TERM=dumb)
    Usable,
};
Description describeTerminal(int descriptor);

} // namespace quellix::terminfo
