#include "tests/support/rig.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellix {
namespace {

using Rows = std::vector<std::string>;

std::string xs(int count) { return std::string(static_cast<std::size_t>(count), 'x'); }

// A fresh page with `used` columns of row 1 already printed on.
void pageWithColumnsUsed(test::Rig& rig, int used) {
    rig.console.clearScreen();
    rig.console.printText(xs(used), EndMark::Stay);
}

struct Placement {
    const char* label;
    int used;
    std::string text;
    EndMark mark;
    Rows rows; // the rows from row 1 on, trailing blanks cut
    int cursorRow;
    int cursorColumn; // 81 is the full-line state
};

TEST(PrintText, PlacesEachItemByTheFitRuleAndItsEndMark) {
    const Placement cases[] = {
        {"75 used: five characters fill the row to column 80", 75, "abcde", EndMark::Stay, {xs(75) + "abcde"}, 1, 81},
        {"76 used: five characters start the next row", 76, "abcde", EndMark::Stay, {xs(76), "abcde"}, 2, 6},
        {"77 used: three characters still fit", 77, "abc", EndMark::Stay, {xs(77) + "abc"}, 1, 81},
        {"78 used: three characters start the next row", 78, "abc", EndMark::Stay, {xs(78), "abc"}, 2, 4},
        {"a full line: the empty text fits", 80, "", EndMark::Stay, {xs(80)}, 1, 81},
        {"at column 1 a text of 100 runs on across the line", 0, xs(100), EndMark::Stay, {xs(80), xs(20)}, 2, 21},
        {"on a begun line a text of 90 starts the next row first",
         5,
         xs(90),
         EndMark::Stay,
         {xs(5), xs(80), xs(10)},
         3,
         11},
        {"Newline after a text", 0, "abc", EndMark::Newline, {"abc"}, 2, 1},
        {"Newline from the full-line state is one line break", 0, xs(80), EndMark::Newline, {xs(80)}, 2, 1},
        {"an empty text with Newline gives an empty line", 0, "", EndMark::Newline, {}, 2, 1},
        {"Stay adds nothing", 0, "ab", EndMark::Stay, {"ab"}, 1, 3},
        {"zone from column 1 writes 14 blanks", 0, "", EndMark::NextZone, {}, 1, 15},
        {"zone from a zone start moves a whole zone", 14, "", EndMark::NextZone, {xs(14)}, 1, 29},
        {"zone from 38 used goes to column 43", 38, "", EndMark::NextZone, {xs(38)}, 1, 43},
        {"zone from 42 used goes to the last zone at 57", 42, "", EndMark::NextZone, {xs(42)}, 1, 57},
        {"zone from 56 used breaks the line without blanks", 56, "", EndMark::NextZone, {xs(56)}, 2, 1},
        {"zone from 70 used breaks the line", 70, "", EndMark::NextZone, {xs(70)}, 2, 1},
        {"zone from the full-line state is one line break", 80, "", EndMark::NextZone, {xs(80)}, 2, 1},
        {"zone after a text counts the text", 0, "ab", EndMark::NextZone, {"ab"}, 1, 15},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.label);
        test::Rig rig;
        pageWithColumnsUsed(rig, c.used);
        rig.console.printText(c.text, c.mark);
        EXPECT_EQ(rig.usedRows(), c.rows);
        EXPECT_EQ(rig.cursorRow(), c.cursorRow);
        EXPECT_EQ(rig.cursorColumn(), c.cursorColumn);
    }
}

TEST(PrintText, ZoneBlanksAreWrittenIntoTheCells) {
    test::Rig rig;
    rig.console.clearScreen();
    rig.console.printText("a", EndMark::NextZone);
    rig.console.printText("b", EndMark::Stay);
    EXPECT_EQ(rig.trimmedRow(1), "a             b");
}

TEST(PrintText, AFullLineWithNewlineIsFollowedDirectlyByTheNextRow) {
    test::Rig rig;
    rig.console.clearScreen();
    rig.console.printText(xs(80), EndMark::Newline);
    rig.console.printText("next", EndMark::Newline);
    EXPECT_EQ(rig.usedRows(), (Rows{xs(80), "next"}));
    EXPECT_EQ(rig.cursorRow(), 3);
}

TEST(PrintText, The24thLineScrollsOnceAndRow25StaysBlank) {
    test::Rig rig;
    rig.console.clearScreen();
    for (int line = 1; line <= 24; ++line) rig.console.printText("line " + std::to_string(line), EndMark::Newline);

    Rows expected;
    for (int line = 2; line <= 24; ++line) expected.push_back("line " + std::to_string(line));
    expected.push_back(""); // row 24, where the cursor stands
    expected.push_back(""); // row 25
    EXPECT_EQ(rig.page(), expected);
    EXPECT_EQ(rig.cursorRow(), 24);
    EXPECT_EQ(rig.cursorColumn(), 1);
}

TEST(PrintText, ScrollingKeepsTheLegendOnRow25) {
    test::Rig rig;
    rig.console.clearScreen();
    rig.keyboard.type("\x14\r"); // Ctrl+T during an answer switches the legend on
    rig.console.inputText("");
    for (int line = 1; line <= 30; ++line) rig.console.printText("line " + std::to_string(line), EndMark::Newline);
    EXPECT_EQ(rig.trimmedRow(23), "line 30");
    EXPECT_EQ(rig.trimmedRow(25), "1       2       3       4       5       6       7       8       9       10");
}

// The number text forms follow the fit rule as whole items, trailing blank included.
TEST(PrintNumber, TheFitRuleCountsTheWholeNumberText) {
    struct Case {
        const char* label;
        Long value;
        bool asSingle;
        Rows rows;
        int cursorRow, cursorColumn;
    };
    const Case cases[] = {
        {"a long of 2 still fits after 77 used", 2, false, {xs(77) + " 2"}, 1, 81},
        {"a long of 12 starts the next row after 77 used", 12, false, {xs(77), " 12"}, 2, 5},
        {"a single of 2 still fits after 77 used", 2, true, {xs(77) + " 2"}, 1, 81},
        {"a single of -12 starts the next row after 77 used", -12, true, {xs(77), "-12"}, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::Rig rig;
        pageWithColumnsUsed(rig, 77);
        if (c.asSingle) {
            rig.console.printNumber(static_cast<Single>(c.value), EndMark::Stay);
        } else {
            rig.console.printLong(c.value, EndMark::Stay);
        }
        EXPECT_EQ(rig.usedRows(), c.rows);
        EXPECT_EQ(rig.cursorRow(), c.cursorRow);
        EXPECT_EQ(rig.cursorColumn(), c.cursorColumn);
    }
}

TEST(PrintNumber, ItemsWithStayFollowEachOtherWithNothingAdded) {
    test::Rig rig;
    rig.console.clearScreen();
    rig.console.printText("Armour:", EndMark::Stay);
    rig.console.printLong(30, EndMark::Stay);
    rig.console.printText("of", EndMark::Stay);
    rig.console.printNumber(-5, EndMark::Newline);
    EXPECT_EQ(rig.usedRows(), (Rows{"Armour: 30 of-5"}));
    EXPECT_EQ(rig.cursorRow(), 2);
}

} // namespace
} // namespace quellix
