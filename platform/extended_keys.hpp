#pragma once
// The codes of the keys that have no fixed code in the terminal library, looked up at start.
#include "platform/key_decoder.hpp"

#include <vector>

namespace quellix {

// Needs a started terminal session. Looks up Ctrl+Left, Ctrl+Right, Ctrl+End, Ctrl+Home, Ctrl+PgDn
// and Ctrl+PgUp by their names in the terminal description (kLFT5 and so on). Then teaches the
// library the xterm sequences that the description lacks, so that a terminal described too
// meagrely (screen) or wrongly (xterm inside tmux, whose Home and End differ) still decodes them.
std::vector<ExtendedKeyCode> learnExtendedKeys();

} // namespace quellix
