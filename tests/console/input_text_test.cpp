#include "tests/support/rig.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quellix {
namespace {

using Rows = std::vector<std::string>;

struct TextRun {
    const char* label;
    std::string keys;
    std::string result;
    Rows rows; // from row 1, trailing blanks cut
    int cursorRow;
};

// In-memory runs of inputText on a fresh page: the answer, the rows and the cursor as the player sees them.
TEST(InputText, ReadsOneFieldAndAsksAgainWithTheRetryLines) {
    const TextRun runs[] = {
        {"a word", "hard\r", "hard", {"? hard"}, 2},
        {"blanks around the word are cut", "  hello  \r", "hello", {"?   hello"}, 2},
        {"the empty answer", "\r", "", {"?"}, 2},
        {"the quoted field", "\"a, b\"\r", "a, b", {"? \"a, b\""}, 2},
        {"a second field gives the retry lines", "a,b\rok\r", "ok", {"? a,b", "", "Redo from start", "? ok"}, 5},
        {"text after the closing quote gives the retry lines",
         "\"a\"b\r\r",
         "",
         {"? \"a\"b", "", "Redo from start", "?"},
         5},
        {"each retry starts an empty line",
         "a,\rbc\x08,\rz\r",
         "z",
         {"? a,", "", "Redo from start", "? b,", "", "Redo from start", "? z"},
         8},
    };
    for (const TextRun& r : runs) {
        SCOPED_TRACE(r.label);
        test::Rig rig;
        rig.console.clearScreen();
        rig.keyboard.type(r.keys);
        EXPECT_EQ(rig.console.inputText(""), r.result);
        EXPECT_EQ(rig.usedRows(), r.rows);
        EXPECT_EQ(rig.cursorRow(), r.cursorRow);
        EXPECT_EQ(rig.cursorColumn(), 1);
        EXPECT_EQ(rig.keyboard.keysLeft(), 0u);
    }
}

TEST(InputText, ShowsThePromptAndTheAnswerMark) {
    struct Case {
        const char* label;
        std::string prompt;
        Rows rows;
    };
    const Case cases[] = {
        {"the empty prompt shows ? on its own", "", {"? x"}},
        {"a prompt ending in ? shows two", "Name?", {"Name?? x"}},
        {"a prompt keeps its blanks", " Go ", {" Go ? x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::Rig rig;
        rig.console.clearScreen();
        rig.keyboard.type("x\r");
        rig.console.inputText(c.prompt);
        EXPECT_EQ(rig.usedRows(), c.rows);
    }
}

// The prompt and "? " go through the character step alone: no fit rule moves them to the next row.
TEST(InputText, ThePromptRunsOnWithoutTheFitRule) {
    test::Rig rig;
    rig.console.clearScreen();
    rig.console.printText(std::string(77, '-'), EndMark::Stay);
    rig.keyboard.type("ok\r");
    EXPECT_EQ(rig.console.inputText("abc"), "ok");
    EXPECT_EQ(rig.usedRows(), (Rows{std::string(77, '-') + "abc", "? ok"}));
    EXPECT_EQ(rig.cursorRow(), 3);
}

TEST(InputText, ALongAnswerRunsOnIntoTheNextRows) {
    test::Rig rig;
    rig.console.clearScreen();
    const std::string answer(100, 'q');
    rig.keyboard.type(answer + "\r");
    EXPECT_EQ(rig.console.inputText(""), answer);
    EXPECT_EQ(rig.usedRows(), (Rows{"? " + answer.substr(0, 78), answer.substr(78)}));
    EXPECT_EQ(rig.cursorRow(), 3);
}

// On the last row the answer scrolls the page up as it runs on, and so does the line break after it.
TEST(InputText, AnAnswerOnTheLastRowScrollsThePage) {
    test::Rig rig;
    rig.console.clearScreen();
    for (int line = 1; line <= 23; ++line) rig.console.printText("line " + std::to_string(line), EndMark::Newline);
    const std::string answer(100, 'q');
    rig.keyboard.type(answer + "\r");
    EXPECT_EQ(rig.console.inputText(""), answer);

    Rows expected;
    for (int line = 3; line <= 23; ++line) expected.push_back("line " + std::to_string(line));
    expected.push_back("? " + answer.substr(0, 78));
    expected.push_back(answer.substr(78));
    EXPECT_EQ(rig.usedRows(), expected);
    EXPECT_EQ(rig.cursorRow(), 24);
    EXPECT_EQ(rig.cursorColumn(), 1);
    EXPECT_EQ(rig.trimmedRow(25), "");
}

// The line break after Enter is made from where Enter left the cursor.
TEST(InputText, TheLineBreakFollowsTheCursorWhereEnterWasPressed) {
    test::Rig rig;
    rig.console.clearScreen();
    const std::string answer(90, 'q');
    rig.keyboard.type(answer);
    rig.keyboard.press(KeyName::Home);
    rig.keyboard.type("\r");
    EXPECT_EQ(rig.console.inputText(""), answer) << "the whole line is taken";
    EXPECT_EQ(rig.cursorRow(), 2);
    EXPECT_EQ(rig.cursorColumn(), 1);
}

TEST(InputText, TheBellSoundsForTheRefusedKeys) {
    test::Rig rig;
    rig.console.clearScreen();
    rig.keyboard.type(std::string(256, 'x'));
    rig.keyboard.press(KeyName::Up);
    rig.keyboard.press(KeyName::Function, 1);
    rig.keyboard.type("\r");
    EXPECT_EQ(rig.console.inputText(""), std::string(255, 'x'));
    EXPECT_EQ(rig.display.bells, 2) << "the 256th character and Up; F1 is silent";
}

TEST(InputText, TheLegendSwitchedOnStaysThroughClearScreen) {
    test::Rig rig;
    rig.console.clearScreen();
    rig.keyboard.type("\x14\r");
    rig.console.inputText("");
    rig.console.clearScreen();
    EXPECT_EQ(rig.trimmedRow(25), "1       2       3       4       5       6       7       8       9       10");
    EXPECT_EQ(rig.trimmedRow(1), "");
}

// The screen is shown before every key read, so that each typed character appears at once.
TEST(InputText, EveryKeyIsReadWithTheScreenShownAsItStands) {
    struct Snapshots : Display {
        std::vector<std::string> rows;
        void present(const ScreenModel& screen) override {
            std::string row = screen.rowText(1);
            row.erase(row.find_last_not_of(' ') + 1);
            rows.push_back(row);
        }
        void bell() override {}
    };
    test::ScriptedKeyboard keyboard;
    test::FixedClock clock;
    Snapshots display;
    Console console{keyboard, clock, display};
    console.clearScreen();
    keyboard.type("ab\r");
    console.inputText("");
    EXPECT_EQ(display.rows, (Rows{"?", "? a", "? ab"}));
}

struct NumberRun {
    const char* label;
    std::string keys;
    Single result;
    Rows rows;
    int cursorRow;
};

TEST(InputNumber, ReadsLikeInputTextWithItsOwnMessageLines) {
    const NumberRun runs[] = {
        {"a number", "7\r", 7, {"? 7"}, 2},
        {"the empty answer is 0", "\r", 0, {"?"}, 2},
        {"a word gives the retry lines", "abc\r5\r", 5, {"? abc", "", "Redo from start", "? 5"}, 5},
        {"two numbers give the retry lines", "1,2\r3\r", 3, {"? 1,2", "", "Redo from start", "? 3"}, 5},
        {"overflow: its message comes before Redo from start",
         "1E40\r5\r",
         5,
         {"? 1E40", "", "Overflow", "Redo from start", "? 5"},
         6},
        {"type mismatch: its message comes before Redo from start",
         "70000%\r2\r",
         2,
         {"? 70000%", "", "Type mismatch", "Redo from start", "? 2"},
         6},
    };
    for (const NumberRun& r : runs) {
        SCOPED_TRACE(r.label);
        test::Rig rig;
        rig.console.clearScreen();
        rig.keyboard.type(r.keys);
        EXPECT_EQ(rig.console.inputNumber(""), r.result);
        EXPECT_EQ(rig.usedRows(), r.rows);
        EXPECT_EQ(rig.cursorRow(), r.cursorRow);
        EXPECT_EQ(rig.cursorColumn(), 1);
    }
}

// The break: "*Break*" after the typed text, the message on the next line, a pause, the keys typed so
// far thrown away, one key, a line break, and the end with status 0.
TEST(Break, DuringAnAnswerEndsTheProgram) {
    const std::pair<const char*, Key> breakKeys[] = {
        {"Ctrl+C", Key::character(keycode::CtrlC)},
        {"Ctrl+Break", Key::named(KeyName::Break)},
    };
    for (const auto& [label, breakKey] : breakKeys) {
        SCOPED_TRACE(label);
        test::Rig rig;
        rig.console.clearScreen();
        rig.console.printText("Hello", EndMark::Newline);
        rig.keyboard.type("abc");
        rig.keyboard.press(KeyName::Home); // the edit position goes to the end first
        rig.keyboard.press(breakKey);
        rig.keyboard.type("typed ahead");
        rig.keyboard.afterPause();
        rig.keyboard.type("q");

        int exitStatus = -1;
        try {
            rig.console.inputText("Name");
            ADD_FAILURE() << "inputText returned";
        } catch (const ProgramEnd& end) {
            exitStatus = end.exitStatus;
        }
        EXPECT_EQ(exitStatus, 0);
        EXPECT_EQ(rig.usedRows(), (Rows{"Hello", "Name? abc*Break*", "Hit any key to return to system"}));
        EXPECT_EQ(rig.cursorRow(), 4);
        EXPECT_EQ(rig.cursorColumn(), 1);
        EXPECT_EQ(rig.clock.pauses, 1);
        EXPECT_GE(rig.clock.paused.count(), 200);
        EXPECT_EQ(rig.keyboard.keysLeft(), 0u) << "the keys typed ahead are discarded and q ends the program";
    }
}

TEST(Break, AMarkThatFillsTheRowPutsTheMessageOnTheVeryNextRow) {
    test::Rig rig;
    rig.console.clearScreen();
    rig.keyboard.type(std::string(71, 'a') + "\x03");
    rig.keyboard.afterPause();
    rig.keyboard.type("q");
    EXPECT_THROW(rig.console.inputText(""), ProgramEnd);
    EXPECT_EQ(rig.usedRows(), (Rows{"? " + std::string(71, 'a') + "*Break*", "Hit any key to return to system"}));
    EXPECT_EQ(rig.cursorRow(), 3);
}

TEST(WaitForKey, TakesOneKeyAndPrintsNothing) {
    struct Case {
        const char* label;
        std::vector<Key> keys;
        std::size_t keysLeft;
    };
    const Case cases[] = {
        {"a key typed before the wait ends it", {Key::character('x'), Key::character('y')}, 1},
        {"Ctrl+Break is swallowed without ending the wait", {Key::named(KeyName::Break), Key::character('x')}, 0},
        {"Ctrl+C is an ordinary key", {Key::character(keycode::CtrlC), Key::character('x')}, 1},
        {"a special key ends it", {Key::named(KeyName::Up), Key::character('x')}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::Rig rig;
        rig.console.clearScreen();
        rig.console.printText("Press a key", EndMark::Stay);
        for (Key key : c.keys) rig.keyboard.press(key);
        rig.console.waitForKey();
        EXPECT_EQ(rig.keyboard.keysLeft(), c.keysLeft);
        EXPECT_EQ(rig.usedRows(), (Rows{"Press a key"}));
        EXPECT_EQ(rig.cursorRow(), 1);
        EXPECT_EQ(rig.cursorColumn(), 12);
        EXPECT_GE(rig.display.presents, 1);
    }
}

TEST(EndProgram, ThrowsTheEndWithStatus0AndKeepsThePage) {
    test::Rig rig;
    rig.console.clearScreen();
    rig.console.printText("Game over", EndMark::Stay);
    try {
        rig.console.endProgram();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitStatus, 0);
    }
    EXPECT_EQ(rig.usedRows(), (Rows{"Game over"}));
    EXPECT_EQ(rig.cursorColumn(), 10);
}

// Whatever is typed, an answer comes back or the retry lines are shown; the cursor stays inside the
// print region and row 25 holds nothing but the legend or blanks.
TEST(InputText, RandomTypingNeverLeavesThePrintRegion) {
    std::mt19937 generator(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    test::Rig rig;
    rig.console.clearScreen();
    for (int i = 0; i < 20000; ++i) {
        const int code = byte(generator);
        if (code == keycode::CtrlC) continue;
        rig.keyboard.press(Key::character(static_cast<std::uint8_t>(code)));
        if (i % 97 == 0) rig.keyboard.type("\r");
    }
    const std::string legend = "1       2       3       4       5       6       7       8       9       10";
    try {
        for (;;) {
            const std::string answer = rig.console.inputText("?");
            ASSERT_LE(answer.size(), 255u);
            ASSERT_GE(rig.cursorRow(), 1);
            ASSERT_LE(rig.cursorRow(), ScreenModel::printRows);
            ASSERT_TRUE(rig.trimmedRow(25).empty() || rig.trimmedRow(25) == legend) << rig.trimmedRow(25);
        }
    } catch (const test::ScriptExhausted&) {
    }
    EXPECT_EQ(rig.keyboard.keysLeft(), 0u);
}

} // namespace
} // namespace quellix
