#pragma once
// The page's colours, light grey (#AAAAAA) on black (#000000) as on a VGA text screen, as exactly as
// the terminal's description says it can show them.
#include "platform/terminal_mode_change.hpp"

namespace quellix {

// Needs a started terminal session. Makes the colours those of pair 0, the pair every cell is drawn
// in, so that the terminal library never switches colours around a change and an echo stays the
// character alone:
// - direct colour (the description numbers 2^24 colours, each its RGB value): both exactly;
// - 256 colours: black is entry 16 of the standard palette, exactly #000000, and the grey entry 248
//   (#A8A8A8, the palette's nearest), set to exactly #AAAAAA where the description can set an entry
//   and put the palette back afterwards (initc and oc);
// - fewer: the palette's white on black (how those look is the terminal's own choice).
// The terminal's default background, which some show in a border round the cells, is made black
// too where the description gives xterm's resets of its dynamic colours (Cr, OSC 112): the enter
// sets it (OSC 11) with the default foreground light grey (OSC 10), so that a game killed before
// the leave (SIGKILL) leaves a shell whose text reads grey on black, never black on black; the
// cursor's colour is made grey (OSC 12), so that a cursor drawn in the default foreground or a
// player's dark colour shows on the black page. The leave puts all three back (OSC 110, 111, 112).
// rxvt-unicode, which draws its cursor black unless told, gets the grey cursor too, and keeps it:
// it has no reset. The leave also puts back palette entry 248 by its number (OSC 104 ; 248), which
// terminals that ignore a bare OSC 104 (oc) honour as well.
TerminalModeChange usePageColours();

} // namespace quellix
