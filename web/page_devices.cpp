#include "web/page_devices.hpp"

#include "console/cp437.hpp"
#include "web/page_bridge.hpp"
#include "web/page_keys.hpp"

#include <cstddef>

namespace quellix::web {

// A key typed ahead is taken without suspending the game: Asyncify's unwinding and rewinding of the
// whole stack is only for the wait.
Key PageKeyboard::nextKey() {
    const int queued = quellix_queued_key();
    return keyOfCode(queued >= 0 ? queued : quellix_next_key());
}

void PageKeyboard::discardTypedAhead() { quellix_discard_typed_ahead(); }

// The page gives the time of day as hundredths since midnight.
TimeOfDay PageClock::timeOfDay() {
    const int hundredths = quellix_time_of_day();
    return {hundredths / 360'000, hundredths / 6'000 % 60, hundredths / 100 % 60, hundredths % 100};
}

void PageClock::pause(std::chrono::milliseconds length) { quellix_pause(static_cast<int>(length.count())); }

void PageDisplay::present(const ScreenModel& screen) {
    constexpr int columns = ScreenModel::columns;
    int changedRows = 0; // bit r-1 for row r
    for (int row = 1; row <= ScreenModel::rows; ++row) {
        bool changed = !presented_;
        for (int column = 1; column <= columns; ++column) {
            const auto index = static_cast<std::size_t>((row - 1) * columns + column - 1);
            const std::uint8_t byte = screen.cell(row, column);
            if (byte != shown_[index]) changed = true;
            shown_[index] = byte;
        }
        if (!changed) continue;
        changedRows |= 1 << (row - 1);
        for (int column = 1; column <= columns; ++column) {
            const auto index = static_cast<std::size_t>((row - 1) * columns + column - 1);
            glyphs_[index] = static_cast<char16_t>(glyphOf(shown_[index])); // every glyph is in the BMP
        }
    }
    const int cursorRow = screen.cursorRow();
    const int cursorColumn = screen.visibleCursorColumn();
    if (presented_ && changedRows == 0 && cursorRow == cursorRow_ && cursorColumn == cursorColumn_) return;
    presented_ = true;
    cursorRow_ = cursorRow;
    cursorColumn_ = cursorColumn;
    quellix_present(glyphs_.data(), changedRows, cursorRow, cursorColumn);
}

void PageDisplay::bell() { quellix_bell(); }

} // namespace quellix::web
