// The line editor: any key sequence keeps the line at 255 characters at most, the edit position
// within the line and the cursor on it, the line on the screen as it is held, the cursor inside the
// print region, and every cell a plain byte that was printed or typed.
//
// The input's first two bytes place the start of the line (a row and a column of the print region,
// the full-line state included); the rest are keys (see key_decoding.hpp). The keys go once straight
// to the editor, answer after answer, and once through the console's inputText, which ends them with
// Enter.
#include "console/console.hpp"
#include "console/line_editor.hpp"
#include "fuzz/key_decoding.hpp"
#include "fuzz/property_check.hpp"
#include "fuzz/typed_line.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quellix::fuzz {
namespace {

constexpr int printCells = ScreenModel::printRows * ScreenModel::columns;

// Cells of the print region counted from 0, row by row. The full-line state of a row is the same
// place as column 1 of the next row.
int linearPlace(int row, int column) { return (row - 1) * ScreenModel::columns + (column - 1); }
int cursorPlace(const ScreenModel& screen) { return linearPlace(screen.cursorRow(), screen.cursorColumn()); }
// Rows firstRow to lastRow one after another, so that a place indexes it (from firstRow's start).
std::string rowsOf(const ScreenModel& screen, int firstRow = 1, int lastRow = ScreenModel::printRows) {
    std::string rows;
    for (int row = firstRow; row <= lastRow; ++row) rows += screen.rowText(row);
    return rows;
}

std::string legendRow() {
    std::string row(ScreenModel::columns, ' ');
    for (int number = 1; number <= 10; ++number) {
        const std::string digits = std::to_string(number);
        row.replace(static_cast<std::size_t>((number - 1) * 8), digits.size(), digits);
    }
    return row;
}

// A character key of the editor: one that types its byte.
bool typesItsByte(Key key) {
    return (key.name == KeyName::Character || key.name == KeyName::Glyph) && !isEditorCommand(key.byte);
}

// The bytes a cell may hold: the console's own printable texts, and what was typed.
class PlainCells {
public:
    PlainCells() {
        for (int c = 32; c < 127; ++c) allowed_[static_cast<std::size_t>(c)] = true;
    }
    void typed(Key key) {
        if (typesItsByte(key)) allowed_[key.byte] = true;
    }
    // Checks the cursor, the rows from firstRow to lastRow (clamped to the print region) and row 25.
    template <typename Detail>
    void check(const ScreenModel& screen, int firstRow, int lastRow, const Detail& keys) const {
        require(screen.cursorRow() >= 1 && screen.cursorRow() <= ScreenModel::printRows && screen.cursorColumn() >= 1 &&
                    screen.cursorColumn() <= ScreenModel::fullLineColumn,
                "the cursor stays in the print region", [&] {
                    return "cursor " + std::to_string(screen.cursorRow()) + "," +
                           std::to_string(screen.cursorColumn()) + detailText(keys);
                });
        firstRow = std::max(firstRow, 1);
        lastRow = std::min(lastRow, ScreenModel::printRows);
        const std::string rows = firstRow <= lastRow ? rowsOf(screen, firstRow, lastRow) : std::string();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto cell = static_cast<std::uint8_t>(rows[i]);
            if (!allowed_[cell]) {
                const int row = firstRow + static_cast<int>(i) / ScreenModel::columns;
                const int column = static_cast<int>(i) % ScreenModel::columns + 1;
                propertyBroken("every cell holds a printed or typed byte", "cell " + std::to_string(row) + "," +
                                                                               std::to_string(column) + " holds " +
                                                                               std::to_string(cell) + detailText(keys));
            }
        }
        static const std::string legendShown = legendRow();
        static const std::string blankRow(ScreenModel::columns, ' ');
        const std::string legend = screen.rowText(ScreenModel::legendRow);
        require(legend == (screen.legendShown() ? legendShown : blankRow), "row 25 is blank or the function-key legend",
                [&] { return visible(legend); });
    }

private:
    std::array<bool, 256> allowed_{};
};

// Special keys that leave the line, the edit position and the insert flag as they were.
bool leavesTheLineAlone(Key key) {
    switch (key.name) {
    case KeyName::Up:
    case KeyName::Down:
    case KeyName::PageUp:
    case KeyName::PageDown:
    case KeyName::CtrlHome:
    case KeyName::CtrlPageDown:
    case KeyName::ShiftTab:
    case KeyName::Alt:
    case KeyName::ShiftFunction:
    case KeyName::CtrlFunction:
    case KeyName::AltFunction: return true;
    case KeyName::Function: return key.byte <= lastModifiedFunctionKey;
    case KeyName::Glyph: // a character typed as text whose byte is a command
        return isEditorCommand(key.byte);
    case KeyName::Character:
        return key.byte == keycode::CtrlG || key.byte == keycode::CtrlL || key.byte == keycode::CtrlCaret ||
               key.byte == keycode::CtrlUnderscore;
    default: return false;
    }
}

std::string describeKey(Key key) {
    return " after key " + std::to_string(static_cast<int>(key.name)) + "/" + std::to_string(key.byte);
}

// Where an answer's line stands, and what the print region held when it began.
struct AnswerStart {
    int place = 0;
    std::uint64_t scrolls = 0;
    std::string cellsBefore;

    explicit AnswerStart(const ScreenModel& screen)
        : place(cursorPlace(screen)), scrolls(screen.scrollCount()), cellsBefore(rowsOf(screen)) {}
};

// The line is on the screen where it started (moved up by every scroll since); the places it used
// and no longer uses are blank; after those the screen holds what it held before the answer; and
// the cursor stands at the edit position.
int scrolledSince(const ScreenModel& screen, const AnswerStart& start) {
    return static_cast<int>(screen.scrollCount() - start.scrolls) * ScreenModel::columns;
}

template <typename Detail>
void checkLineOnScreen(const ScreenModel& screen, const LineEditor& editor, const AnswerStart& start,
                       std::size_t longest, const Detail& detail) {
    const int scrolled = scrolledSince(screen, start);
    const int lineStart = start.place - scrolled;
    require(lineStart >= 0, "the start of the line stays on the screen", detail);
    const std::string_view line = editor.line();
    // The editor writes nowhere else than on its line and the places just after it.
    const int checkedEnd = std::min(printCells, lineStart + static_cast<int>(longest) + ScreenModel::columns);
    const int firstRow = lineStart / ScreenModel::columns + 1;
    const std::string cells = rowsOf(screen, firstRow, (checkedEnd - 1) / ScreenModel::columns + 1);
    const int cellsStart = (firstRow - 1) * ScreenModel::columns;
    for (int place = lineStart; place < checkedEnd; ++place) {
        const auto i = static_cast<std::size_t>(place - lineStart);
        const auto before = static_cast<std::size_t>(place + scrolled);
        const char expected = i < line.size()                     ? line[i]
                              : i < longest                       ? ' '
                              : before < start.cellsBefore.size() ? start.cellsBefore[before]
                                                                  : ' ';
        require(cells[static_cast<std::size_t>(place - cellsStart)] == expected,
                "the screen shows the line, blanks where it was, and what was there",
                [&] { return "offset " + std::to_string(i) + detail(); });
    }
    require(cursorPlace(screen) == lineStart + static_cast<int>(editor.editPosition()),
            "the cursor stands at the edit position", detail);
}

// The keys straight into the editor, on a screen model of its own.
void editDirectly(int startRow, int startColumn, std::span<const Key> keys) {
    ScreenModel screen;
    LineEditor editor(screen);
    PlainCells cells;
    screen.moveCursor(startRow, startColumn);

    AnswerStart start(screen);
    std::size_t longest = 0;
    editor.begin();
    for (const Key key : keys) {
        const std::string before(editor.line());
        const std::size_t positionBefore = editor.editPosition();
        const bool insertingBefore = editor.inserting();
        cells.typed(key);
        const LineEditor::Outcome outcome = editor.handle(key);
        const auto detail = [&] {
            return " line " + visible(editor.line()) + " at " + std::to_string(editor.editPosition()) +
                   describeKey(key);
        };

        if (outcome == LineEditor::Outcome::Break) {
            editor.moveToEnd();
            require(editor.editPosition() == editor.line().size(), "a break moves to the end of the line", detail);
        }
        require(editor.line().size() <= LineEditor::maxLength, "the line holds at most 255 characters", detail);
        require(editor.editPosition() <= editor.line().size(), "the edit position stays within the line", detail);
        if (outcome == LineEditor::Outcome::Refused || leavesTheLineAlone(key)) {
            require(editor.line() == before && editor.editPosition() == positionBefore &&
                        editor.inserting() == insertingBefore,
                    "a refused key leaves the line as it was", detail);
        }
        if (typesItsByte(key) && before.size() == LineEditor::maxLength &&
            (insertingBefore || positionBefore == before.size())) {
            require(outcome == LineEditor::Outcome::Refused, "the 256th character is refused", detail);
        }
        longest = std::max(longest, editor.line().size());
        checkLineOnScreen(screen, editor, start, longest, detail);
        const int lineRow = (start.place - scrolledSince(screen, start)) / ScreenModel::columns + 1;
        cells.check(screen, lineRow, lineRow + static_cast<int>(longest) / ScreenModel::columns + 1, detail);

        if (outcome == LineEditor::Outcome::Break) break;
        if (outcome == LineEditor::Outcome::Entered) {
            // The next answer, as the console asks for it: a line break, then the prompt.
            screen.lineBreak();
            screen.writeCharacter('?');
            screen.writeCharacter(' ');
            start = AnswerStart(screen);
            longest = 0;
            editor.begin();
        }
    }
    cells.check(screen, 1, ScreenModel::printRows, " at the end");
}

struct NoDevice : Clock, Display {
    TimeOfDay timeOfDay() override { return {}; }
    void pause(std::chrono::milliseconds) override {}
    void present(const ScreenModel&) override {}
    void bell() override {}
};

struct KeysUsedUp {};

// Hands out the keys, checking the screen before each; then Enter, which ends any answer.
class CheckingKeyboard : public Keyboard {
public:
    explicit CheckingKeyboard(std::span<const Key> keys) : keys_(keys) {}
    void watch(const Console& console) { console_ = &console; }

    Key nextKey() override {
        const int row = console_->screen().cursorRow();
        cells_.check(console_->screen(), row - 4, row + 1,
                     [&] { return next_ == 0 ? std::string() : describeKey(keys_[next_ - 1]); });
        if (next_ < keys_.size()) {
            cells_.typed(keys_[next_]);
            return keys_[next_++];
        }
        if (++entersAfterScript_ > 3) throw KeysUsedUp{}; // the console asks for ever more keys
        return Key::character(keycode::Enter);
    }
    void discardTypedAhead() override { next_ = keys_.size(); }
    bool scriptLeft() const { return next_ < keys_.size(); }
    int entersAfterScript() const { return entersAfterScript_; }
    void checkWholeScreen() const { cells_.check(console_->screen(), 1, ScreenModel::printRows, " at the end"); }

private:
    std::span<const Key> keys_;
    std::size_t next_ = 0;
    int entersAfterScript_ = 0;
    const Console* console_ = nullptr;
    PlainCells cells_;
};

// The keys through the console, answer after answer.
void editThroughTheConsole(std::span<const Key> keys) {
    CheckingKeyboard keyboard(keys);
    NoDevice devices;
    Console console(keyboard, devices, devices);
    keyboard.watch(console);
    try {
        console.clearScreen();
        while (keyboard.scriptLeft()) {
            const std::string field = console.inputText("");
            require(field.size() <= LineEditor::maxLength, "an answer holds at most 255 characters", visible(field));
        }
        require(keyboard.entersAfterScript() <= 2, "Enter on an empty line ends an answer", "");
    } catch (const ProgramEnd& end) {
        require(end.exitStatus == 0, "a break ends with status 0", std::to_string(end.exitStatus));
    } catch (const KeysUsedUp&) {
        propertyBroken("Enter ends an answer", "the console kept asking for keys after the script");
    }
}

} // namespace
} // namespace quellix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quellix::fuzz;
    if (size < 2) return 0;
    const int startRow = data[0] % quellix::ScreenModel::printRows + 1;
    const int startColumn = data[1] % quellix::ScreenModel::fullLineColumn + 1;
    const std::vector<quellix::Key> keys = decodeKeys(std::span(data + 2, size - 2));
    editDirectly(startRow, startColumn, keys);
    editThroughTheConsole(keys);
    return 0;
}
