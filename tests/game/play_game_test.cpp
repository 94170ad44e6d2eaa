#include "game/play_game.hpp"
#include "tests/support/rig.hpp"

#include <gtest/gtest.h>

namespace quellix {
namespace {

std::string trimmed(const ScreenModel& page, int row) {
    std::string text = page.rowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

TEST(PlayGame, PlaysFromTheWelcomePageToTheProgramsEnd) {
    test::Rig rig;
    rig.keyboard.type("quit\r");
    const PlayedGame game = playGame({rig.keyboard, rig.clock, rig.display});
    EXPECT_EQ(game.exitStatus, 0);
    EXPECT_EQ(rig.keyboard.keysLeft(), 0u);
    // The last page is the one the display was shown last, cursor and all.
    EXPECT_EQ(trimmed(game.lastPage, 1), "  Welcome to Quellix V1.1 by Brenn Q");
    EXPECT_EQ(trimmed(game.lastPage, 9), "? quit");
    EXPECT_EQ(game.lastPage.cursorRow(), 10);
    EXPECT_EQ(game.lastPage.cursorColumn(), 1);
    EXPECT_GE(rig.display.presents, 2);
}

TEST(PlayGame, EachGameStartsAfresh) {
    test::Rig rig;
    rig.keyboard.type("hard\r13\r");
    playGame({rig.keyboard, rig.clock, rig.display});
    rig.keyboard.type("quit\r");
    const PlayedGame second = playGame({rig.keyboard, rig.clock, rig.display});
    EXPECT_EQ(trimmed(second.lastPage, 9), "? quit");
}

TEST(PlayGame, AFaultOfTheDevicesPassesThrough) {
    test::Rig rig;
    rig.keyboard.type("normal\r");
    EXPECT_THROW(playGame({rig.keyboard, rig.clock, rig.display}), test::ScriptExhausted);
}

} // namespace
} // namespace quellix
