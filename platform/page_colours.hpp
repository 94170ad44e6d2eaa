#pragma once
// The page's colours, light grey (#AAAAAA) on black (#000000) as on a VGA text screen, as exactly as
// the terminal's description says it can show them.
#include <string>

namespace quellix {

// Needs a started terminal session. Makes the colours those of pair 0, the pair every cell is drawn
// in, so that the terminal library never switches colours around a change and an echo stays the
// character alone:
// - direct colour (the description numbers 2^24 colours, each its RGB value): both exactly;
// - 256 colours: black is entry 16 of the standard palette, exactly #000000, and the grey entry 248
//   (#A8A8A8, the palette's nearest), set to exactly #AAAAAA where the description can set an entry
//   and put the palette back afterwards (initc and oc);
// - fewer: the palette's white on black (how those look is the terminal's own choice).
// Returns the bytes that put the palette back (empty when it was not changed), for the ways out that
// do not pass through the terminal library's end, which sends them itself.
std::string usePageColours();

} // namespace quellix
