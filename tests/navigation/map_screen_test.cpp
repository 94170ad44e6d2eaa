#include "game/screens.hpp"
#include "tests/support/rig.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellix {
namespace {

const std::string header = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30";

// A label row with its value's digit standing in the given column.
std::string valueRow(const std::string& label, int column, char digit) {
    std::string row = label;
    row.resize(static_cast<std::size_t>(column - 1), ' ');
    return row + digit;
}

std::vector<std::string> firstPage(char octopus, char shuttle) {
    std::vector<std::string> page{"Y > Across   X > Up & Down", header, "2", "3", "4", valueRow("5", 44, octopus)};
    for (int row = 6; row <= 10; ++row) page.push_back(std::to_string(row));
    page.push_back(valueRow("11", 19, shuttle));
    for (int row = 12; row <= 20; ++row) page.push_back(std::to_string(row));
    page.resize(25);
    return page;
}

std::vector<std::string> secondPage(char cyclone, char hurricane, char objective) {
    std::vector<std::string> page{"21",
                                  "22",
                                  "23",
                                  "24",
                                  "25",
                                  valueRow("26", 19, cyclone),
                                  valueRow("27", 19, hurricane),
                                  "28",
                                  "29",
                                  valueRow("30", 79, objective),
                                  header,
                                  "",
                                  "KEY:     1 = Strong enemies   0 = Enemy gone   2 = Objective"};
    page.resize(25);
    return page;
}

struct MapFixture : ::testing::Test {
    test::Rig rig;
    GameState state = startState();
};

TEST_F(MapFixture, ShowsTheStartLandmarksOnBothPages) {
    EXPECT_THROW(mapScreen(state, rig.console, Entry::Fresh), test::ScriptExhausted);
    EXPECT_EQ(rig.page(), firstPage('1', '1'));
    // The labels' own blanks and the zone step: nothing but blanks up to each value.
    EXPECT_EQ(rig.row(3), "2" + std::string(79, ' '));
    EXPECT_EQ(rig.row(6).substr(0, 45), "5" + std::string(42, ' ') + "1 ");
    EXPECT_EQ(rig.cursorRow(), 22);
    EXPECT_EQ(rig.cursorColumn(), 1);

    rig.keyboard.type("x");
    EXPECT_EQ(mapScreen(state, rig.console, Entry::Fresh), (Next{Screen::KeyWait, Entry::Fresh}));
    EXPECT_EQ(rig.page(), secondPage('1', '1', '2'));
    // Row 30's line is full to column 80, so the header follows directly below it.
    EXPECT_EQ(rig.row(10), "30" + std::string(76, ' ') + "2 ");
    EXPECT_EQ(rig.cursorRow(), 14);
    EXPECT_EQ(rig.cursorColumn(), 1);
}

TEST_F(MapFixture, ShowsTheChangedLandmarks) {
    state.octopusState = 0;
    state.shuttleState = 0;
    state.cycloneState = 0;
    state.hurricaneState = 0;
    state.objectiveState = 4;
    EXPECT_THROW(mapScreen(state, rig.console, Entry::Fresh), test::ScriptExhausted);
    EXPECT_EQ(rig.page(), firstPage('0', '0'));
    rig.keyboard.type("k");
    EXPECT_EQ(mapScreen(state, rig.console, Entry::Fresh), (Next{Screen::KeyWait, Entry::Fresh}));
    EXPECT_EQ(rig.page(), secondPage('0', '0', '4'));
}

TEST(MapScreen, ConsumesTheKeyBetweenThePagesAndGoesOnThroughTheKeyWait) {
    test::Rig rig;
    GameState state = startState();
    setDifficulty(state.ship, 150, 150, 1200);
    state.screen = Screen::StatusScreen;
    rig.keyboard.type("0\r");
    ASSERT_TRUE(test::runGame(rig, state).keysRanOut);
    EXPECT_EQ(rig.page(), firstPage('1', '1'));

    rig.keyboard.type("a");
    state.screen = Screen::MapScreen;
    ASSERT_TRUE(test::runGame(rig, state).keysRanOut);
    EXPECT_EQ(state.screen, Screen::KeyWait);
    EXPECT_EQ(rig.page(), secondPage('1', '1', '2'));

    // The key wait takes one key, and no key reaches the status prompt.
    rig.keyboard.type("b");
    ASSERT_TRUE(test::runGame(rig, state).keysRanOut);
    EXPECT_EQ(state.screen, Screen::StatusScreen);
    EXPECT_EQ(rig.trimmedRow(22), "?");
    EXPECT_EQ(rig.keyboard.keysLeft(), 0U);
}

} // namespace
} // namespace quellix
