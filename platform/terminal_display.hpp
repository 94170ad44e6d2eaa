#pragma once
// The screen model on a real terminal: the 80x25 page at the top-left, light grey on black, every
// byte drawn as its code page 437 glyph. The terminal library compares with what the terminal
// already shows and sends only the changes.
#include "console/devices.hpp"
#include "console/screen_model.hpp"
#include "platform/key_decoder.hpp"
#include "platform/terminal_mode_change.hpp"

#include <string>

namespace quellix {

class TerminalDisplay final : public Display {
public:
    // Needs a started terminal session.
    explicit TerminalDisplay(TextEncoding encoding);

    void present(const ScreenModel& screen) override;
    void bell() override;

    // Draws the last page again, for instance after the terminal has changed its size.
    void redraw();
    // The terminal is too small and shows the size notice instead of the page.
    bool showsSizeNotice() const noexcept { return noticeShown_; }
    // After the session has ended: the last page on the terminal's normal screen, cursor and all,
    // so that it stays readable after the program.
    void leaveLastPage() const;

    // What the page's colours change beyond the library's cells (the default background) and what
    // puts that and the palette back, for every way out.
    const TerminalModeChange& pageColours() const noexcept { return pageColours_; }

    // The smallest terminal that shows the game: row 25 only ever holds the function-key legend.
    static constexpr int neededColumns = ScreenModel::columns;
    static constexpr int neededRows = ScreenModel::printRows;

private:
    // Hands the terminal library the rows that differ from `before`, or every row without one.
    void drawPage(const ScreenModel* before);
    void drawRow(int row);
    void drawSizeNotice();

    TextEncoding encoding_;
    TerminalModeChange pageColours_;
    ScreenModel shown_;
    bool noticeShown_ = false;
};

} // namespace quellix
