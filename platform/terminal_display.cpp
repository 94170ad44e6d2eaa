#include "platform/terminal_display.hpp"

#include "console/cp437.hpp"
#include "console/utf8.hpp"
#include "platform/page_colours.hpp"
#include "platform/terminfo.hpp"

#include <curses.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace quellix {
namespace {

// What stands on the terminal for a screen byte. Without UTF-8, ASCII is all the terminal is sure
// to show, so a byte whose glyph is beyond it shows as a question mark.
wchar_t glyphOn(TextEncoding encoding, std::uint8_t code) {
    const char32_t glyph = glyphOf(code);
    if (encoding == TextEncoding::Utf8 || glyph < 0x80) return static_cast<wchar_t>(glyph);
    return glyph == U'\u00A0' ? L' ' : L'?';
}

bool terminalTooSmall() noexcept {
    return COLS < TerminalDisplay::neededColumns || LINES < TerminalDisplay::neededRows;
}

} // namespace

// Light grey on black whatever the terminal's own colours are, as the colours of pair 0 (what
// use_default_colors would leave to the terminal). Every cell is drawn in pair 0, so the library
// never switches colours back and forth around a change: an echo is the character alone.
TerminalDisplay::TerminalDisplay(TextEncoding encoding) : encoding_(encoding), pageColours_(usePageColours()) {}

void TerminalDisplay::present(const ScreenModel& screen) {
    const ScreenModel before = std::exchange(shown_, screen);
    if (terminalTooSmall()) {
        drawSizeNotice();
    } else {
        // A key changes a row or two: only those are handed over again.
        drawPage(noticeShown_ ? nullptr : &before);
    }
}

void TerminalDisplay::bell() { beep(); }

void TerminalDisplay::redraw() {
    if (terminalTooSmall()) {
        drawSizeNotice();
    } else {
        drawPage(nullptr);
    }
}

void TerminalDisplay::drawPage(const ScreenModel* before) {
    if (noticeShown_) {
        erase();
        curs_set(1);
        noticeShown_ = false;
    }
    const int rows = std::min(LINES, ScreenModel::rows);
    for (int row = 1; row <= rows; ++row) {
        if (before == nullptr || !before->sameRow(shown_, row)) drawRow(row);
    }
    move(shown_.cursorRow() - 1, shown_.visibleCursorColumn() - 1);
    refresh();
}

// The cells up to the last that is not blank one by one, the blanks after it in one go: the same
// cells in the library's window, for a fraction of the calls (a page is mostly blank).
void TerminalDisplay::drawRow(int row) {
    int used = ScreenModel::columns;
    while (used > 0 && glyphOn(encoding_, shown_.cell(row, used)) == L' ') --used;
    for (int column = 1; column <= used; ++column) {
        const wchar_t glyph[2] = {glyphOn(encoding_, shown_.cell(row, column)), L'\0'};
        cchar_t cell{};
        setcchar(&cell, glyph, A_NORMAL, 0, nullptr);
        mvadd_wch(row - 1, column - 1, &cell);
    }
    if (used < ScreenModel::columns) mvhline(row - 1, used, ' ', ScreenModel::columns - used);
}

// Nothing of the game is lost meanwhile: the page is drawn again as soon as the terminal is large
// enough.
void TerminalDisplay::drawSizeNotice() {
    const std::string lines[] = {
        "Quellix needs a terminal of at least " + std::to_string(neededColumns) + "x" + std::to_string(neededRows) +
            ".",
        "This one is " + std::to_string(COLS) + "x" + std::to_string(LINES) + ": please make it larger.",
        "Keys typed until then are ignored.",
    };
    erase();
    int row = 0;
    for (const std::string& line : lines) mvaddnstr(row++, 0, line.c_str(), COLS);
    curs_set(0);
    refresh();
    noticeShown_ = true;
}

void TerminalDisplay::leaveLastPage() const {
    const std::string clear = terminfo::sequence("clear");
    if (clear.empty()) return;
    std::string page = clear;
    const int rows = std::min(LINES, ScreenModel::rows);
    const int columns = std::min(COLS, ScreenModel::columns);
    for (int row = 1; row <= rows; ++row) {
        std::string text;
        int used = 0; // up to the last cell that is not blank
        for (int column = 1; column <= columns; ++column) {
            const wchar_t glyph = glyphOn(encoding_, shown_.cell(row, column));
            appendUtf8(text, static_cast<char32_t>(glyph));
            if (glyph != L' ') used = static_cast<int>(text.size());
        }
        if (used == 0) continue;
        page += terminfo::cursorTo(row - 1, 0);
        page.append(text, 0, static_cast<std::size_t>(used));
    }
    page +=
        terminfo::cursorTo(std::min(shown_.cursorRow(), rows) - 1, std::min(shown_.visibleCursorColumn(), columns) - 1);
    std::fwrite(page.data(), 1, page.size(), stdout);
    std::fflush(stdout);
}

} // namespace quellix
