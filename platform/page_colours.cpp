#include "platform/page_colours.hpp"

#include "platform/terminfo.hpp"

#include <curses.h>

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

// Most direct colour descriptions send the numbers 0 to 7 as the palette's eight colours
// (xterm-direct's "setab" gives ESC [ 4 0 m for 0, the palette's black, often a dark grey); there
// black goes as the neutral #010101, the nearest they send as RGB.
int directBlack() {
    const bool sentAsRgb = terminfo::withParameter("setab", black).find("48") != std::string::npos;
    return sentAsRgb ? black : 0x010101;
}

} // namespace

std::string usePageColours() {
    if (!has_colors() || start_color() != OK) return {};
    if (COLORS >= directColours) {
        assume_default_colors(grey, directBlack());
        return {};
    }
    if (COLORS >= paletteColours) {
        std::string restore = terminfo::sequence("oc");
        const bool changed = can_change_color() && !restore.empty() &&
                             init_extended_color(paletteGrey, greyPart, greyPart, greyPart) == OK;
        assume_default_colors(paletteGrey, paletteBlack);
        return changed ? restore : std::string{};
    }
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    return {};
}

} // namespace quellix
