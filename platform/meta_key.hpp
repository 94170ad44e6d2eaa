#pragma once
// Alt with a key as Esc and the key, in terminals that would otherwise send it as one 8-bit
// character (xterm's default: Alt+a as "á").
#include "platform/terminal_mode_change.hpp"

namespace quellix {

// Needs a started terminal session. For a terminal whose description gives xterm's own mode 1034
// (eightBitInput) as its meta mode (smm), and so follows xterm's Meta handling: saves xterm's
// metaSendsEscape mode (1036) and sets it; the leave puts back the setting the terminal had, as the
// player's resources made it. Terminals of other descriptions send Alt as Esc and the key already,
// or do not know the mode: nothing is sent to them.
TerminalModeChange escapePrefixedMeta();

} // namespace quellix
