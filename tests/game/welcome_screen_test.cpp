#include "game/game_state.hpp"
#include "tests/support/rig.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellix {
namespace {

// The welcome page as a player sees it, with what was typed after the "? " on row 9.
std::vector<std::string> welcomePage(const std::string& typed) {
    std::vector<std::string> page{
        "  Welcome to Quellix V1.1 by Brenn Q",
        "",
        "Type in a following difficulty :",
        "",
        "Normal",
        "Hard",
        "",
        "Quit",
        typed.empty() ? "?" : "? " + typed,
    };
    page.resize(25);
    return page;
}

struct WordCase {
    const char* typed;
    Single armour;
    Single credits;
    const char* amourLine;
};

TEST(WelcomeScreen, TakesEachDifficultyWordInAnyLetterCase) {
    const WordCase cases[] = {
        {"normal", 150, 1200, "Amour 150 / 150"},
        {"NORMAL", 150, 1200, "Amour 150 / 150"},
        {"Normal", 150, 1200, "Amour 150 / 150"},
        {"nOrMaL", 150, 1200, "Amour 150 / 150"},
        {"hard", 80, 500, "Amour 80 / 80"},
        {"HARD", 80, 500, "Amour 80 / 80"},
        {"Hard", 80, 500, "Amour 80 / 80"},
        {"hArD", 80, 500, "Amour 80 / 80"},
        {"softwind", 1200, 5000, "Amour 1200 / 1200"},
        {"SOFTWIND", 1200, 5000, "Amour 1200 / 1200"},
        {"Softwind", 1200, 5000, "Amour 1200 / 1200"},
        {"SoftWind", 1200, 5000, "Amour 1200 / 1200"},
    };
    for (const WordCase& word : cases) {
        SCOPED_TRACE(word.typed);
        test::Rig rig;
        GameState state = startState();
        rig.keyboard.type(std::string(word.typed) + "\r");
        const test::RunResult run = test::runGame(rig, state);
        ASSERT_TRUE(run.keysRanOut);
        EXPECT_EQ(state.screen, Screen::StatusScreen);
        EXPECT_EQ(state.ship.armour, word.armour);
        EXPECT_EQ(state.ship.maxArmour, word.armour);
        EXPECT_EQ(state.ship.credits, word.credits);
        // No confirmation: the status page follows at once and waits for its choice.
        EXPECT_EQ(rig.trimmedRow(3), word.amourLine);
    }
}

TEST(WelcomeScreen, ShowsThePageAgainClearedForAnyOtherAnswer) {
    const char* const answers[] = {"", "easy", "norma", "normall", "hardd", "qui", "quit!", "soft wind"};
    for (const char* answer : answers) {
        SCOPED_TRACE(std::string("answer '") + answer + "'");
        test::Rig rig;
        GameState state = startState();
        rig.keyboard.type(std::string(answer) + "\r");
        const test::RunResult run = test::runGame(rig, state);
        ASSERT_TRUE(run.keysRanOut);
        EXPECT_EQ(state.screen, Screen::WelcomeScreen);
        EXPECT_EQ(rig.page(), welcomePage(""));
        EXPECT_EQ(rig.cursorRow(), 9);
        EXPECT_EQ(rig.cursorColumn(), 3);
        EXPECT_EQ(state.ship.armour, 0);
        EXPECT_EQ(state.ship.credits, 0);
    }
}

TEST(WelcomeScreen, AcceptsAWordAfterUnknownOnes) {
    test::Rig rig;
    GameState state = startState();
    rig.keyboard.type("easy\r\rHard\r");
    const test::RunResult run = test::runGame(rig, state);
    ASSERT_TRUE(run.keysRanOut);
    EXPECT_EQ(state.screen, Screen::StatusScreen);
    EXPECT_EQ(state.ship.armour, 80);
    EXPECT_EQ(state.ship.credits, 500);
}

TEST(WelcomeScreen, QuitEndsTheRunWithThePageStillShown) {
    for (const char* quit : {"quit", "QUIT", "Quit", "qUiT"}) {
        SCOPED_TRACE(quit);
        test::Rig rig;
        GameState state = startState();
        rig.keyboard.type(std::string(quit) + "\r");
        const test::RunResult run = test::runGame(rig, state);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(rig.page(), welcomePage(quit));
        // Nothing is printed after the answer's own line break.
        EXPECT_EQ(rig.cursorRow(), 10);
        EXPECT_EQ(rig.cursorColumn(), 1);
        EXPECT_EQ(state.ship.armour, 0);
        EXPECT_EQ(state.ship.maxArmour, 0);
        EXPECT_EQ(state.ship.credits, 0);
    }
}

} // namespace
} // namespace quellix
