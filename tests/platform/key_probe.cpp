// A stand-in for the game that shows what the terminal layer does: the page shows every screen
// byte as its glyph, and every key is written to the log file named on the command line, one line
// each, by its name as a replay file has it. Q ends it; P pauses half a second and then discards
// the keys typed meanwhile; H hides the cursor, and shows it again the next time (the same page but
// for the cursor, for a screenshot to be compared with).
#include "console/console.hpp"
#include "console/key_names.hpp"
#include "console/screen_model.hpp"
#include "platform/terminal.hpp"

#include <curses.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using quellix::Key;

void printAt(quellix::ScreenModel& screen, int row, const std::string& text) {
    screen.moveCursor(row, 1);
    for (int column = 1; column <= quellix::ScreenModel::columns; ++column) screen.writeCharacter(' ');
    screen.moveCursor(row, 1);
    for (char c : text) screen.writeCharacter(static_cast<std::uint8_t>(c));
}

// Rows 1 to 4: the bytes 0 to 255, 64 a row. Row 25: marks both ends of the last row.
void drawGlyphs(quellix::ScreenModel& screen) {
    for (int code = 0; code < 256; ++code) {
        screen.moveCursor(1 + code / 64, 1 + code % 64);
        screen.writeCharacter(static_cast<std::uint8_t>(code));
    }
    printAt(screen, 6, "Keys:");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: key_probe LOG\n");
        return 2;
    }
    std::ofstream log(argv[1]);
    try {
        quellix::Terminal terminal;
        quellix::ScreenModel screen;
        drawGlyphs(screen);
        bool cursorHidden = false;
        for (;;) {
            terminal.display().present(screen);
            const Key key = terminal.keyboard().nextKey();
            log << quellix::keyName(key) << std::endl;
            printAt(screen, 7, quellix::keyName(key));
            if (key.isCharacter('Q')) break;
            if (key.isCharacter('H')) {
                cursorHidden = !cursorHidden;
                curs_set(cursorHidden ? 0 : 1);
            }
            if (key.isCharacter('P')) {
                terminal.clock().pause(std::chrono::milliseconds(500));
                terminal.keyboard().discardTypedAhead();
                log << "discarded" << std::endl;
            }
        }
        terminal.display().present(screen);
        terminal.close();
    } catch (const quellix::TerminalUnavailable& unavailable) {
        std::fprintf(stderr, "key_probe: %s\n", unavailable.what());
        return 1;
    } catch (const quellix::ProgramEnd& end) {
        log << "ProgramEnd" << std::endl;
        return end.exitStatus;
    }
    return 0;
}
