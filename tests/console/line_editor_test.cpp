#include "console/line_editor.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace quellix {
namespace {

using Outcome = LineEditor::Outcome;

constexpr Key ch(std::uint8_t code) { return Key::character(code); }
constexpr Key named(KeyName name, std::uint8_t byte = 0) { return Key::named(name, byte); }

constexpr Key left = named(KeyName::Left), right = named(KeyName::Right), home = named(KeyName::Home),
              end = named(KeyName::End), del = named(KeyName::Delete), ins = named(KeyName::Insert),
              ctrlLeft = named(KeyName::CtrlLeft), ctrlRight = named(KeyName::CtrlRight),
              ctrlEnd = named(KeyName::CtrlEnd);
constexpr Key backspace = ch(keycode::Backspace), tab = ch(keycode::Tab), esc = ch(keycode::Esc);

std::vector<Key> keysOf(std::string_view typed, std::initializer_list<Key> then = {}) {
    std::vector<Key> keys;
    for (char c : typed) keys.push_back(ch(static_cast<std::uint8_t>(c)));
    keys.insert(keys.end(), then);
    return keys;
}

constexpr std::string_view legend = "1       2       3       4       5       6       7       8       9       10";

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A screen with "? " written at the given row, and the editor's line starting right after it.
class LineEditorTest : public ::testing::Test {
protected:
    void startAt(int row) {
        screen.moveCursor(row, 1);
        screen.writeCharacter('?');
        screen.writeCharacter(' ');
        editor.begin();
    }

    // Feeds the keys in order; returns how often the bell would sound.
    int feed(const std::vector<Key>& keys) {
        int bells = 0;
        for (Key key : keys) {
            const Outcome outcome = editor.handle(key);
            EXPECT_NE(outcome, Outcome::Entered);
            EXPECT_NE(outcome, Outcome::Break);
            if (outcome == Outcome::Refused) ++bells;
        }
        return bells;
    }

    ScreenModel screen;
    LineEditor editor{screen};
};

struct EditCase {
    const char* label;
    std::vector<Key> keys;
    std::string line;
    std::size_t position;
    bool inserting;
    int cursorColumn; // as the player sees it; the line starts on row 1 at column 3
};

// Each key of the editor's table, with its Ctrl alias where it has one.
TEST_F(LineEditorTest, EachKeyChangesTheLineThePositionAndTheCursor) {
    const EditCase cases[] = {
        {"characters are appended at the end", keysOf("abc"), "abc", 3, false, 6},
        {"overwrite replaces the character at the position", keysOf("abcd", {left, left, ch('X')}), "abXd", 3, false,
         6},
        {"insert moves the rest right", keysOf("abcd", {left, left, ins, ch('X')}), "abXcd", 3, true, 6},
        {"other Ctrl codes are typed into the line", keysOf("a", {ch(1), ch(0), ch(0x7F)}),
         std::string("a\x01\0\x7F", 4), 4, false, 7},
        {"Backspace deletes the character before the position", keysOf("abc", {left, backspace}), "ac", 1, false, 4},
        {"Backspace at the start of a non-empty line deletes the first character", keysOf("abc", {home, backspace}),
         "bc", 0, false, 3},
        {"Backspace on the empty line does nothing", keysOf("", {backspace}), "", 0, false, 3},
        {"Backspace keeps the insert flag", keysOf("abc", {ins, backspace}), "ab", 2, true, 5},
        {"Del deletes the character at the position", keysOf("abc", {home, del}), "bc", 0, false, 3},
        {"Del at the end does nothing", keysOf("abc", {del}), "abc", 3, false, 6},
        {"Left moves one left", keysOf("abc", {left}), "abc", 2, false, 5},
        {"Ctrl+] is Left", keysOf("abc", {ch(keycode::CtrlRightBracket)}), "abc", 2, false, 5},
        {"Left at the start stays", keysOf("a", {home, left}), "a", 0, false, 3},
        {"Left turns insert off", keysOf("ab", {ins, left}), "ab", 1, false, 4},
        {"Right moves one right", keysOf("abc", {home, right}), "abc", 1, false, 4},
        {"Ctrl+\\ is Right", keysOf("abc", {home, ch(keycode::CtrlBackslash)}), "abc", 1, false, 4},
        {"Right at the end types a blank", keysOf("ab", {right}), "ab ", 3, false, 6},
        {"Right turns insert off", keysOf("ab", {home, ins, right}), "ab", 1, false, 4},
        {"Home goes to the start", keysOf("abc", {home}), "abc", 0, false, 3},
        {"Ctrl+K is Home", keysOf("abc", {ch(keycode::CtrlK)}), "abc", 0, false, 3},
        {"End goes to the end", keysOf("abc", {home, end}), "abc", 3, false, 6},
        {"Ctrl+N is End", keysOf("abc", {home, ch(keycode::CtrlN)}), "abc", 3, false, 6},
        {"Ctrl+Left goes to the start of the word before", keysOf("one two", {ctrlLeft}), "one two", 4, false, 7},
        {"Ctrl+Left from inside a word goes to its start", keysOf("one two", {left, ctrlLeft}), "one two", 4, false, 7},
        {"Ctrl+Left skips non-word characters first", keysOf("one, two", {ctrlLeft, ctrlLeft}), "one, two", 0, false,
         3},
        {"Ctrl+B is Ctrl+Left", keysOf("one two", {ch(keycode::CtrlB)}), "one two", 4, false, 7},
        {"Ctrl+Right goes past the word and the gap after it", keysOf("one, two", {home, ctrlRight}), "one, two", 5,
         false, 8},
        {"Ctrl+Right in the last word goes to the end", keysOf("one, two", {left, ctrlRight}), "one, two", 8, false,
         11},
        {"Ctrl+F is Ctrl+Right", keysOf("one two", {home, ch(keycode::CtrlF)}), "one two", 4, false, 7},
        {"Ctrl+End deletes from the position to the end", keysOf("abcdef", {left, left, left, ctrlEnd}), "abc", 3,
         false, 6},
        {"Ctrl+E is Ctrl+End and turns insert off", keysOf("abcdef", {home, ins, ch(keycode::CtrlE)}), "", 0, false, 3},
        {"Esc deletes the whole line", keysOf("abc", {left, esc}), "", 0, false, 3},
        {"Ctrl+U is Esc", keysOf("abc", {ch(keycode::CtrlU)}), "", 0, false, 3},
        {"Ins switches insert on", keysOf("ab", {ins}), "ab", 2, true, 5},
        {"Ctrl+R switches insert off again", keysOf("ab", {ins, ch(keycode::CtrlR)}), "ab", 2, false, 5},
        {"Tab types blanks to a multiple of 8", keysOf("abc", {tab}), "abc     ", 8, false, 11},
        {"Tab at a multiple of 8 types 8 blanks", keysOf("", {tab}), "        ", 8, false, 11},
        {"Tab with insert on inserts its blanks", keysOf("ab", {home, ins, tab}), "        ab", 8, true, 11},
        {"Tab with insert off overwrites", keysOf("abcdefghij", {home, right, tab}), "a       ij", 8, false, 11},
        {"Ctrl+J is ignored and turns insert off", keysOf("ab", {ins, ch(keycode::LineFeed)}), "ab", 2, false, 5},
        {"F1 and F10 are ignored without the bell",
         keysOf("ab", {named(KeyName::Function, 1), named(KeyName::Function, 10)}), "ab", 2, false, 5},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.label);
        ScreenModel fresh;
        screen = fresh;
        startAt(1);
        EXPECT_EQ(feed(c.keys), 0) << "no bell";
        EXPECT_EQ(editor.line(), c.line);
        EXPECT_EQ(editor.editPosition(), c.position);
        EXPECT_EQ(editor.inserting(), c.inserting);
        EXPECT_EQ(screen.cursorRow(), 1);
        EXPECT_EQ(screen.visibleCursorColumn(), c.cursorColumn);
        // The echo: the line as it stands, blanks over the places it no longer uses.
        EXPECT_EQ(screen.rowText(1), "? " + c.line + std::string(78 - c.line.size(), ' '));
    }
}

// Every special key the editor does not use rings the bell and changes nothing, not even the insert flag.
TEST_F(LineEditorTest, UnusedSpecialKeysRingTheBellAndLeaveTheLine) {
    const std::pair<const char*, Key> cases[] = {
        {"Up", named(KeyName::Up)},
        {"Down", named(KeyName::Down)},
        {"PgUp", named(KeyName::PageUp)},
        {"PgDn", named(KeyName::PageDown)},
        {"Ctrl+Home", named(KeyName::CtrlHome)},
        {"Ctrl+PgUp", named(KeyName::CtrlPageUp)},
        {"Ctrl+PgDn", named(KeyName::CtrlPageDown)},
        {"Shift+Tab", named(KeyName::ShiftTab)},
        {"F11", named(KeyName::Function, 11)},
        {"F12", named(KeyName::Function, 12)},
        {"Shift+F1", named(KeyName::ShiftFunction, 1)},
        {"Ctrl+F5", named(KeyName::CtrlFunction, 5)},
        {"Alt+F10", named(KeyName::AltFunction, 10)},
        {"Alt+a", named(KeyName::Alt, 'a')},
        {"Alt+1", named(KeyName::Alt, '1')},
        {"an unknown key", named(KeyName::Unknown)},
        {"Ctrl+G", ch(keycode::CtrlG)},
        {"Ctrl+L", ch(keycode::CtrlL)},
        {"Ctrl+^", ch(keycode::CtrlCaret)},
        {"Ctrl+_", ch(keycode::CtrlUnderscore)},
        // A character typed as text whose byte is an editing command: the line cannot hold it, and it
        // is never the command (no break, no Enter, no Backspace, no Esc, no Tab).
        {"a heart, byte 3", named(KeyName::Glyph, keycode::CtrlC)},
        {"an eighth note, byte 13", named(KeyName::Glyph, keycode::Enter)},
        {"an inverse bullet, byte 8", named(KeyName::Glyph, keycode::Backspace)},
        {"a leftwards arrow, byte 27", named(KeyName::Glyph, keycode::Esc)},
        {"a circle, byte 9", named(KeyName::Glyph, keycode::Tab)},
        {"an inverse circle, byte 10", named(KeyName::Glyph, keycode::LineFeed)},
    };
    for (const auto& [label, key] : cases) {
        SCOPED_TRACE(label);
        ScreenModel fresh;
        screen = fresh;
        startAt(1);
        feed(keysOf("abc", {left, ins}));
        EXPECT_EQ(editor.handle(key), Outcome::Refused);
        EXPECT_EQ(editor.line(), "abc");
        EXPECT_EQ(editor.editPosition(), 2u);
        EXPECT_TRUE(editor.inserting());
        EXPECT_EQ(trimmed(screen.rowText(1)), "? abc");
        EXPECT_EQ(screen.visibleCursorColumn(), 5);
    }
}

// A character typed as text whose byte is a control code that the line holds as a character is
// typed like that code's key: ☺ is byte 1, ► byte 16; the screen shows the glyph's byte.
TEST_F(LineEditorTest, GlyphsOfTheControlCodesTheLineHoldsAreTyped) {
    startAt(1);
    EXPECT_EQ(editor.handle(named(KeyName::Glyph, 1)), Outcome::Editing);
    EXPECT_EQ(editor.handle(named(KeyName::Glyph, 16)), Outcome::Editing);
    EXPECT_EQ(editor.handle(ch(1)), Outcome::Editing);
    EXPECT_EQ(editor.line(), std::string("\x01\x10\x01"));
    EXPECT_EQ(editor.editPosition(), 3u);
    EXPECT_EQ(screen.rowText(1).substr(0, 5), std::string("? \x01\x10\x01"));
}

TEST_F(LineEditorTest, EnterAndTheBreakKeysEndTheLine) {
    const std::pair<const char*, std::pair<Key, Outcome>> cases[] = {
        {"Enter", {ch(keycode::Enter), Outcome::Entered}},
        {"Ctrl+C", {ch(keycode::CtrlC), Outcome::Break}},
        {"Ctrl+Break", {named(KeyName::Break), Outcome::Break}},
    };
    for (const auto& [label, keyAndOutcome] : cases) {
        SCOPED_TRACE(label);
        ScreenModel fresh;
        screen = fresh;
        startAt(1);
        feed(keysOf("ab", {home}));
        EXPECT_EQ(editor.handle(keyAndOutcome.first), keyAndOutcome.second);
        EXPECT_EQ(editor.line(), "ab") << "the whole line is taken, wherever the edit position stands";
    }
}

TEST_F(LineEditorTest, CtrlTSwitchesTheLegendAndLeavesTheLine) {
    startAt(1);
    feed(keysOf("ab", {ch(keycode::CtrlT)}));
    EXPECT_TRUE(screen.legendShown());
    EXPECT_EQ(trimmed(screen.rowText(25)), legend);
    EXPECT_EQ(editor.line(), "ab");
    EXPECT_EQ(screen.visibleCursorColumn(), 5);
    feed({ch(keycode::CtrlT)});
    EXPECT_FALSE(screen.legendShown());
    EXPECT_EQ(trimmed(screen.rowText(25)), "");
}

TEST_F(LineEditorTest, NoChangeMakesTheLineLongerThan255) {
    const std::string full(255, 'x');
    struct Case {
        const char* label;
        std::vector<Key> keys;
        std::string line;
        int bells;
        bool inserting;
    };
    const Case cases[] = {
        {"the 256th character", keysOf(full + "y"), full, 1, false},
        {"Right at the end of a full line", keysOf(full, {right}), full, 1, false},
        {"a refused Right keeps even the insert flag", keysOf(full, {ins, right}), full, 1, true},
        {"an insert into a full line", keysOf(full, {home, ins, ch('y')}), full, 1, true},
        {"a Tab that would pass 255", keysOf(std::string(250, 'x'), {tab}), std::string(250, 'x'), 1, false},
        {"a Tab up to 248 is taken", keysOf(std::string(241, 'x'), {tab}), std::string(241, 'x') + "       ", 0, false},
        {"overwriting inside a full line is fine", keysOf(full, {home, ch('y')}), "y" + full.substr(1), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScreenModel fresh;
        screen = fresh;
        startAt(1);
        EXPECT_EQ(feed(c.keys), c.bells);
        EXPECT_EQ(editor.line(), c.line);
        EXPECT_EQ(editor.inserting(), c.inserting);
    }
}

// A long answer runs on across rows by the character step, and at the bottom it scrolls the print
// region; the editor follows its line up.
TEST_F(LineEditorTest, ALongAnswerWrapsAndScrollsAndTheEditorFollowsIt) {
    std::string answer;
    for (int i = 0; i < 200; ++i) answer.push_back(static_cast<char>('a' + i % 26));
    startAt(24);

    feed(keysOf(answer.substr(0, 78)));
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 81) << "a row filled to column 80 waits in the full-line state";
    EXPECT_EQ(screen.scrollCount(), 0u);

    feed(keysOf(answer.substr(78)));
    EXPECT_EQ(screen.scrollCount(), 2u);
    EXPECT_EQ(screen.rowText(22), "? " + answer.substr(0, 78));
    EXPECT_EQ(screen.rowText(23), answer.substr(78, 80));
    EXPECT_EQ(trimmed(screen.rowText(24)), answer.substr(158));
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 43);

    feed({home});
    EXPECT_EQ(screen.cursorRow(), 22);
    EXPECT_EQ(screen.cursorColumn(), 3);

    // Backspace at the start takes the first character: every row moves one place left.
    feed({backspace});
    EXPECT_EQ(screen.rowText(22), "? " + answer.substr(1, 78));
    EXPECT_EQ(screen.rowText(23), answer.substr(79, 80));
    EXPECT_EQ(trimmed(screen.rowText(24)), answer.substr(159));
    EXPECT_EQ(screen.cell(24, 42), ' ') << "a blank covers the place the line no longer uses";
    EXPECT_EQ(screen.cursorRow(), 22);
    EXPECT_EQ(screen.cursorColumn(), 3);

    // Positions on the later rows, the first column of a row included.
    feed({end, left});
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 41);
    for (int i = 0; i < 40; ++i) feed({left});
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 1);
    feed({left});
    EXPECT_EQ(screen.cursorRow(), 23);
    EXPECT_EQ(screen.cursorColumn(), 80);
}

TEST_F(LineEditorTest, ALineStartingInTheFullLineStateBeginsOnTheNextRow) {
    screen.moveCursor(1, 79);
    screen.writeCharacter('?');
    screen.writeCharacter(' ');
    editor.begin();
    EXPECT_EQ(screen.cursorColumn(), 81);
    feed(keysOf("ab", {home}));
    EXPECT_EQ(trimmed(screen.rowText(2)), "ab");
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 1);
    feed({esc});
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 81);
    EXPECT_EQ(trimmed(screen.rowText(2)), "");
}

TEST_F(LineEditorTest, MoveToEndPutsTheCursorAfterTheLastCharacter) {
    startAt(1);
    feed(keysOf("hello", {home}));
    editor.moveToEnd();
    EXPECT_EQ(editor.editPosition(), 5u);
    EXPECT_EQ(screen.cursorColumn(), 8);
}

TEST_F(LineEditorTest, BeginStartsAnEmptyLineInOverwrite) {
    startAt(1);
    feed(keysOf("abc", {ins}));
    screen.lineBreak();
    startAt(2);
    EXPECT_EQ(editor.line(), "");
    EXPECT_EQ(editor.editPosition(), 0u);
    EXPECT_FALSE(editor.inserting());
    feed(keysOf("x"));
    EXPECT_EQ(trimmed(screen.rowText(2)), "? x");
    EXPECT_EQ(trimmed(screen.rowText(1)), "? abc");
}

// Checks that the line stands on the screen after the "? " and that the print region below it is
// blank, wherever scrolling has taken its start.
void expectEchoOfLine(const ScreenModel& screen, const LineEditor& editor) {
    constexpr int promptColumns = 2;
    const std::string_view line = editor.line();
    const std::size_t position = editor.editPosition();
    const int cursorOffset = position < line.size() ? promptColumns + static_cast<int>(position)
                             : line.empty()         ? 0
                                                    : promptColumns + static_cast<int>(line.size()) - 1;
    const int startRow = screen.cursorRow() - cursorOffset / 80;
    ASSERT_GE(startRow, 1);
    ASSERT_EQ(screen.cell(startRow, 1), '?');
    int offset = promptColumns;
    for (char c : line) {
        ASSERT_EQ(screen.cell(startRow + offset / 80, offset % 80 + 1), static_cast<std::uint8_t>(c)) << offset;
        ++offset;
    }
    for (; startRow + offset / 80 <= ScreenModel::printRows; ++offset) {
        ASSERT_EQ(screen.cell(startRow + offset / 80, offset % 80 + 1), ' ') << offset;
    }
}

// No key sequence breaks the invariants: the line at most 255 long, the edit position within it,
// the cursor inside the print region and the echo true to the line.
TEST_F(LineEditorTest, RandomKeySequencesKeepTheInvariants) {
    std::vector<Key> pool;
    for (int code = 0; code < 256; ++code) {
        if (code != 13 && code != 3) pool.push_back(ch(static_cast<std::uint8_t>(code)));
    }
    for (KeyName name :
         {KeyName::Up, KeyName::Down, KeyName::Left, KeyName::Right, KeyName::Home, KeyName::End, KeyName::PageUp,
          KeyName::PageDown, KeyName::Insert, KeyName::Delete, KeyName::CtrlLeft, KeyName::CtrlRight, KeyName::CtrlHome,
          KeyName::CtrlEnd, KeyName::CtrlPageUp, KeyName::CtrlPageDown, KeyName::ShiftTab, KeyName::Unknown}) {
        // The moves and edits come often enough to matter against the many character codes.
        for (int weight = 0; weight < 12; ++weight) pool.push_back(named(name));
    }
    for (std::uint8_t f = 1; f <= 12; ++f) pool.push_back(named(KeyName::Function, f));
    pool.push_back(named(KeyName::Alt, 'x'));

    std::mt19937 generator(20240601);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    for (int startRow : {1, 22, 24}) {
        SCOPED_TRACE(startRow);
        ScreenModel fresh;
        screen = fresh;
        startAt(startRow);
        for (int step = 0; step < 5000; ++step) {
            const Outcome outcome = editor.handle(pool[pick(generator)]);
            ASSERT_TRUE(outcome == Outcome::Editing || outcome == Outcome::Refused);
            ASSERT_LE(editor.line().size(), LineEditor::maxLength);
            ASSERT_LE(editor.editPosition(), editor.line().size());
            ASSERT_GE(screen.cursorRow(), 1);
            ASSERT_LE(screen.cursorRow(), ScreenModel::printRows);
            ASSERT_GE(screen.cursorColumn(), 1);
            ASSERT_LE(screen.cursorColumn(), ScreenModel::fullLineColumn);
            ASSERT_NO_FATAL_FAILURE(expectEchoOfLine(screen, editor)) << "after step " << step;
        }
    }
}

} // namespace
} // namespace quellix
