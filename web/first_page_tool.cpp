// Writes the page's first page: the screen a new game shows before its first key, as the game
// itself draws it, so that index.html holds it from the first byte and the page is complete before
// the game's module has loaded (the module then draws the same rows again). Run by node at build
// time.
//
//   node quellix_first_page.js OUT
//
// OUT holds "cursor ROW COLUMN" (the cursor as the page places it), then the 25 rows, each as
// <div>TEXT</div> on a line of its own: the cells' glyphs in UTF-8, with &, < and > as entities.
#include "console/cp437.hpp"
#include "console/devices.hpp"
#include "console/screen_model.hpp"
#include "console/utf8.hpp"
#include "game/play_game.hpp"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace quellix;

// The game asked for its first key: the page it shows then is the first page.
struct FirstKeyWait {};

class NoKeys : public Keyboard {
public:
    Key nextKey() override { throw FirstKeyWait{}; }
    void discardTypedAhead() override {}
};

class StillClock : public Clock {
public:
    TimeOfDay timeOfDay() override { return {12, 0, 0, 0}; }
    void pause(std::chrono::milliseconds) override {}
};

class LastPage : public Display {
public:
    void present(const ScreenModel& screen) override { page = screen; }
    void bell() override {}
    std::optional<ScreenModel> page;
};

// The page's markup of one row; false for a glyph that markup cannot hold as text (none of code
// page 437's glyphs is a control character, but the check costs nothing).
bool appendRow(std::string& out, const ScreenModel& screen, int row) {
    out += "<div>";
    for (int column = 1; column <= ScreenModel::columns; ++column) {
        const char32_t glyph = glyphOf(screen.cell(row, column));
        if (glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) return false;
        if (glyph == '&') out += "&amp;";
        else if (glyph == '<') out += "&lt;";
        else if (glyph == '>') out += "&gt;";
        else appendUtf8(out, glyph);
    }
    out += "</div>\n";
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: quellix_first_page OUT\n", stderr);
        return 2;
    }
    NoKeys keyboard;
    StillClock clock;
    LastPage display;
    try {
        playGame({keyboard, clock, display});
    } catch (const FirstKeyWait&) {
    }
    if (!display.page) {
        std::fputs("quellix_first_page: the game showed no page before its first key\n", stderr);
        return 1;
    }
    const ScreenModel& screen = *display.page;
    std::string text =
        "cursor " + std::to_string(screen.cursorRow()) + ' ' + std::to_string(screen.visibleCursorColumn()) + '\n';
    for (int row = 1; row <= ScreenModel::rows; ++row) {
        if (!appendRow(text, screen, row)) {
            std::fprintf(stderr, "quellix_first_page: row %d has a glyph that markup cannot hold\n", row);
            return 1;
        }
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "quellix_first_page: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
