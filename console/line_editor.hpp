#pragma once
// The line editor that reads a typed answer: one key at a time, echoed on the screen model.
//
// The line starts where the cursor stood when it began (right after the "? ") and runs on across
// rows by the character step, scrolling the print region at the bottom like any printed text. After
// every change the line is written again from the first changed place, blanks cover the places it no
// longer uses, and the cursor goes back to the edit position.
#include "console/key.hpp"
#include "console/screen_model.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quellix {

class LineEditor {
public:
    static constexpr std::size_t maxLength = 255;

    // What one key did; the console sounds the bell for Refused and ends the program on Break.
    enum class Outcome { Editing, Refused, Entered, Break };

    explicit LineEditor(ScreenModel& screen);
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    // A new answer: the empty line at the cursor, edit position 0, the insert flag off.
    void begin() noexcept;
    Outcome handle(Key key) noexcept;
    // The edit position to the end of the line and the cursor right after the last character.
    void moveToEnd() noexcept;

    std::string_view line() const noexcept { return line_; }
    std::size_t editPosition() const noexcept { return position_; }
    bool inserting() const noexcept { return inserting_; }

private:
    struct Place {
        int row;
        int column; // 1 to 81; 81 is the full-line state
    };

    Outcome perform(Key key) noexcept;
    Outcome typeCharacters(char character, std::size_t count) noexcept;
    Outcome backspace() noexcept;
    Outcome eraseFrom(std::size_t first, std::size_t count) noexcept;
    Outcome eraseLine() noexcept;
    Outcome switchInsert() noexcept;
    Outcome switchLegend() noexcept;
    Outcome moveTo(std::size_t position) noexcept;
    Outcome right() noexcept;
    Outcome tab() noexcept;
    std::size_t startOfWordBefore() const noexcept;
    std::size_t startOfNextWord() const noexcept;

    // Where the character step puts the character at `index` (the line's start for 0).
    Place writePlace(std::size_t index) const noexcept;
    Place cursorPlace() const noexcept;
    void redrawFrom(std::size_t first, std::size_t oldLength) noexcept;
    void placeCursor() noexcept;
    void followScrolls() noexcept;

    ScreenModel& screen_;
    std::string line_;
    std::size_t position_ = 0;
    bool inserting_ = false;
    Place start_{1, 1};
    std::uint64_t scrollsSeen_ = 0;
};

} // namespace quellix
