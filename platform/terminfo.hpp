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

// The sequences of the keys that the terminal's description holds (kf1, khome, kLFT5, ...), standard
// keys first, in the library's order of its capabilities, then the extended ones in the description's
// order: the library's own text, which lasts as long as the description. Read from the description as
// it is loaded, without a search by name for any of them.
std::vector<const char*> keySequences();

// A key code past every code the terminal library gives a key of the description: it numbers the
// extended key capabilities from KEY_MAX on, one code for each extended string at most.
int firstFreeKeyCode();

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
