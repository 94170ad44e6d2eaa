#include "console/screen_model.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quellix {
namespace {

constexpr std::string_view legend = "1       2       3       4       5       6       7       8       9       10      ";

std::string blankRow() { return std::string(ScreenModel::columns, ' '); }

void write(ScreenModel& screen, std::string_view text) {
    for (char c : text) screen.writeCharacter(static_cast<std::uint8_t>(c));
}

// Writes "row N" on each of the 24 rows of the print region, leaving the cursor on row 24.
void fillPrintRegion(ScreenModel& screen) {
    for (int row = 1; row <= ScreenModel::printRows; ++row) {
        write(screen, "row " + std::to_string(row));
        if (row < ScreenModel::printRows) screen.lineBreak();
    }
}

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

TEST(CharacterStep, WritingColumn80LeavesTheFullLineState) {
    ScreenModel screen;
    write(screen, std::string(80, 'x'));
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 81);
    EXPECT_EQ(screen.visibleCursorColumn(), 80);
    EXPECT_EQ(screen.rowText(2), blankRow()) << "the line break waits for the next character";

    screen.writeCharacter('y');
    EXPECT_EQ(screen.cell(2, 1), 'y');
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST(LineBreak, FromTheFullLineStateIsOneBreak) {
    ScreenModel screen;
    write(screen, std::string(80, 'x'));
    screen.lineBreak();
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(LineBreak, OnRow24ScrollsThePrintRegionAndLeavesRow25) {
    ScreenModel screen;
    screen.showLegend(true);
    fillPrintRegion(screen);
    ASSERT_EQ(screen.cursorRow(), 24);

    screen.lineBreak();

    EXPECT_EQ(trimmed(screen.rowText(1)), "row 2") << "row 1 is lost off the top";
    EXPECT_EQ(trimmed(screen.rowText(23)), "row 24");
    EXPECT_EQ(screen.rowText(24), blankRow());
    EXPECT_EQ(screen.rowText(25), legend);
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.scrollCount(), 1u);
}

TEST(LineBreak, AboveRow24NeverScrolls) {
    ScreenModel screen;
    for (int i = 0; i < 23; ++i) screen.lineBreak();
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.scrollCount(), 0u);
}

TEST(Legend, ShowsTheNumbersAtTheStartOfEachCellOf8) {
    ScreenModel screen;
    EXPECT_EQ(screen.rowText(25), blankRow()) << "off when the program starts";
    screen.showLegend(true);
    EXPECT_EQ(screen.rowText(25), legend);
    screen.showLegend(false);
    EXPECT_EQ(screen.rowText(25), blankRow());
}

TEST(Clear, BlanksThePrintRegionAndRedrawsTheLegendWhileItIsOn) {
    struct Case {
        const char* label;
        bool legendOn;
    };
    const Case cases[] = {
        {"legend off", false},
        {"legend on", true},
    };
    const std::string blank = blankRow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScreenModel screen;
        screen.showLegend(c.legendOn);
        fillPrintRegion(screen);
        screen.clear();
        for (int row = 1; row <= ScreenModel::printRows; ++row) EXPECT_EQ(screen.rowText(row), blank) << row;
        EXPECT_EQ(screen.rowText(25), c.legendOn ? std::string(legend) : blank);
        EXPECT_EQ(screen.cursorRow(), 1);
        EXPECT_EQ(screen.cursorColumn(), 1);
    }
}

TEST(MoveCursor, StaysInsideThePrintRegion) {
    struct Case {
        const char* label;
        int row, column, expectedRow, expectedColumn;
    };
    const Case cases[] = {
        {"inside", 5, 7, 5, 7},        {"the full-line state", 24, 81, 24, 81},    {"the legend row", 25, 1, 24, 1},
        {"above the top", 0, 0, 1, 1}, {"past the full-line state", 3, 90, 3, 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScreenModel screen;
        screen.moveCursor(c.row, c.column);
        EXPECT_EQ(screen.cursorRow(), c.expectedRow);
        EXPECT_EQ(screen.cursorColumn(), c.expectedColumn);
    }
}

// Rows compare by their bytes alone: a change in the last column counts, the cursor does not.
TEST(SameRow, ComparesEveryByteOfTheRowAndNothingElse) {
    ScreenModel before;
    write(before, "Amour 150 / 150");
    ScreenModel after = before;
    after.moveCursor(9, 1);
    EXPECT_TRUE(after.sameRow(before, 1));
    after.moveCursor(1, ScreenModel::columns);
    after.writeCharacter('x');
    EXPECT_FALSE(after.sameRow(before, 1));
    EXPECT_FALSE(before.sameRow(after, 1));
    EXPECT_TRUE(after.sameRow(before, 2));
    after.showLegend(true);
    EXPECT_FALSE(after.sameRow(before, ScreenModel::legendRow));
}

} // namespace
} // namespace quellix
