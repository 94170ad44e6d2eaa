#pragma once
// The codes of the keys that have no fixed code in the terminal library, looked up at start.
#include "platform/key_decoder.hpp"

#include <vector>

namespace quellix {

// Needs a started terminal session. Gives each code of a key in the terminal's description the key
// that its sequence stands for (keyOfSequence), so that a key means what the terminal sends for it
// rather than what the capability's name suggests. Then teaches the library the xterm sequences that
// the description lacks, so that a terminal described too meagrely (screen) or wrongly (xterm inside
// tmux, whose Home and End differ) still gives them as codes.
std::vector<ExtendedKeyCode> learnExtendedKeys();

} // namespace quellix
