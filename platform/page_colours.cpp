#include "platform/page_colours.hpp"

#include "platform/terminfo.hpp"

#include <curses.h>

#include <string_view>

namespace quellix {
namespace {

constexpr int directColours = 1 << 24;
constexpr int paletteColours = 256;
constexpr int grey = 0xAAAAAA, black = 0x000000;
// The standard 256-colour palette: entry 16 is the colour cube's #000000, entry 248 the grey ramp's
// #A8A8A8. An entry changed and never put back (the game killed by SIGKILL) thus stays within 2/255
// of what it was.
constexpr int paletteBlack = 16, paletteGrey = 248;
// The terminal library's scale of a colour's parts: 0 to 1000. 667 is 170 (0xAA) of 255.
constexpr int greyPart = 667;

// xterm's dynamic colours: the default foreground and background set, and put back as the terminal
// had them; the cursor's colour likewise.
constexpr const char* greyOnBlackDefaults = "\033]10;rgb:aa/aa/aa\007\033]11;rgb:00/00/00\007";
constexpr const char* defaultsReset = "\033]110\007\033]111\007";
constexpr const char* greyCursor = "\033]12;rgb:aa/aa/aa\007";
constexpr const char* cursorReset = "\033]112\007";
constexpr const char* greyReset = "\033]104;248\007";

// The description gives the reset of a dynamic colour (the cursor's, OSC 112) as xterm does: the
// terminal keeps its own default colours to put back, the background's (OSC 111) among them.
bool resetsDynamicColours() { return terminfo::sequence("Cr") == "\033]112\007"; }

// rxvt-unicode draws its cursor in its default foreground (black unless set) where no cursor colour
// is set, unseen on the black page; it sets the cursor's colour (OSC 12) but resets none of its
// dynamic colours, and its description names neither.
bool rxvtCursor() { return std::string_view(termname()).starts_with("rxvt"); }

// Most direct colour descriptions send the numbers 0 to 7 as the palette's eight colours
// (xterm-direct's "setab" gives ESC [ 4 0 m for 0, the palette's black, often a dark grey); there
// black goes as the neutral #010101, the nearest they send as RGB.
int directBlack() {
    const bool sentAsRgb = terminfo::withParameter("setab", black).find("48") != std::string::npos;
    return sentAsRgb ? black : 0x010101;
}

// The cells' colours; returns whether palette entry 248 was changed.
bool useCellColours() {
    if (COLORS >= directColours) {
        assume_default_colors(grey, directBlack());
        return false;
    }
    if (COLORS >= paletteColours) {
        const bool changed = can_change_color() && !terminfo::sequence("oc").empty() &&
                             init_extended_color(paletteGrey, greyPart, greyPart, greyPart) == OK;
        assume_default_colors(paletteGrey, paletteBlack);
        return changed;
    }
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    return false;
}

} // namespace

TerminalModeChange usePageColours() {
    TerminalModeChange change;
    if (!has_colors() || start_color() != OK) return change;
    if (useCellColours()) change.leave += greyReset;
    if (resetsDynamicColours()) {
        change.enter += greyOnBlackDefaults;
        change.enter += greyCursor;
        change.leave += defaultsReset;
        change.leave += cursorReset;
    } else if (rxvtCursor()) {
        change.enter += greyCursor; // stays grey after the game, as visible on its white as on black
    }
    return change;
}

} // namespace quellix
