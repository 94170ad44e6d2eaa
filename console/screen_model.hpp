#pragma once
// The 80x25 screen model: the truth that game code prints into and the display shows.
//
// Rows and columns count from 1. Rows 1 to 24 are the print region; row 25 only ever holds the
// function-key legend. Column 81 is the full-line state: the last character went into column 80 and
// the line break has not been made yet (the visible cursor then stands on column 80).
#include <array>
#include <cstdint>
#include <string>

namespace quellix {

class ScreenModel {
public:
    static constexpr int columns = 80;
    static constexpr int rows = 25;
    static constexpr int printRows = 24;
    static constexpr int legendRow = 25;
    static constexpr int fullLineColumn = 81;

    ScreenModel();

    std::uint8_t cell(int row, int column) const noexcept;
    // One row as 80 bytes, trailing blanks included.
    std::string rowText(int row) const;
    // Whether `row` holds the same bytes here as in `other` (a row outside the screen is the same).
    bool sameRow(const ScreenModel& other, int row) const noexcept;
    int cursorRow() const noexcept { return row_; }
    int cursorColumn() const noexcept { return column_; } // 1 to 81
    int visibleCursorColumn() const noexcept { return column_ == fullLineColumn ? columns : column_; }
    bool legendShown() const noexcept { return legend_; }
    // How often the print region has scrolled since the start; lets the line editor follow its line.
    std::uint64_t scrollCount() const noexcept { return scrolls_; }

    // Blanks rows 1 to 25 (row 25 shows the legend instead while it is on); cursor to row 1, column 1.
    void clear() noexcept;
    // The character step: from the full-line state a line break comes first; then the byte goes into
    // the cell at the cursor and the column moves on by one.
    void writeCharacter(std::uint8_t character) noexcept;
    // Column 1 of the next row; on row 24 the print region scrolls up one row and row 25 stays.
    void lineBreak() noexcept;
    // Puts the cursor anywhere in the print region (row 1 to 24, column 1 to 81).
    void moveCursor(int row, int column) noexcept;
    void showLegend(bool shown) noexcept;

private:
    void drawLegendRow() noexcept;

    std::array<std::array<std::uint8_t, columns>, rows> cells_{};
    int row_ = 1;
    int column_ = 1;
    bool legend_ = false;
    std::uint64_t scrolls_ = 0;
};

} // namespace quellix
