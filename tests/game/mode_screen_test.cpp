#include "game/game_state.hpp"
#include "tests/support/rig.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellix {
namespace {

const std::vector<std::string> modePage = [] {
    std::vector<std::string> page{"What mode do you want to change to?", "<1> Stealth, <2> Normal or <3> Who cares?"};
    page.resize(25);
    return page;
}();

// A normal game on its status page, about to open the mode screen.
struct ModeFixture : ::testing::Test {
    test::Rig rig;
    GameState state = startState();

    ModeFixture() {
        setDifficulty(state.ship, 150, 150, 1200);
        state.screen = Screen::StatusScreen;
    }
    void play(const std::string& keys) {
        rig.keyboard.type(keys);
        ASSERT_TRUE(test::runGame(rig, state).keysRanOut);
    }
};

TEST_F(ModeFixture, ShowsThePageAgainClearedForAnswersOutsideOneToThree) {
    for (const char* answer : {"0", "4", "", "-1", "3.5", "0.999", "1E30"}) {
        SCOPED_TRACE(std::string("answer '") + answer + "'");
        state.screen = Screen::StatusScreen;
        play(std::string("12\r") + answer + "\r");
        EXPECT_EQ(state.screen, Screen::ModeScreen);
        EXPECT_EQ(rig.page(), modePage);
        EXPECT_EQ(rig.cursorRow(), 2);
        EXPECT_EQ(rig.cursorColumn(), 43);
        EXPECT_EQ(state.ship.mode, 5);
    }
}

TEST_F(ModeFixture, SetsTheModeForOneTwoAndThree) {
    struct Case {
        const char* answer;
        Single mode;
        const char* modeLine;
    };
    const Case cases[] = {
        {"3", 3, "Mode:Who gives"}, {"2", 4, "Mode:Normal"},      {"1", 5, "Mode:stealth"},
        {"3", 3, "Mode:Who gives"}, {"1.5", 3, "Mode:Who gives"}, {"2.999", 3, "Mode:Who gives"},
        {"2", 4, "Mode:Normal"},    {"1.5", 4, "Mode:Normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        play(std::string("12\r") + c.answer + "\r");
        EXPECT_EQ(state.screen, Screen::StatusScreen);
        EXPECT_EQ(state.ship.mode, c.mode);
        EXPECT_EQ(rig.trimmedRow(10), c.modeLine);
        EXPECT_EQ(rig.trimmedRow(22), "?");
    }
}

TEST_F(ModeFixture, TakesAnAnswerAfterRejectedOnes) {
    play("12\r0\r4\r\r3\r");
    EXPECT_EQ(state.screen, Screen::StatusScreen);
    EXPECT_EQ(state.ship.mode, 3);
    EXPECT_EQ(rig.trimmedRow(10), "Mode:Who gives");
}

} // namespace
} // namespace quellix
