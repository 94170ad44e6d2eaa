#include "game/game_state.hpp"

#include <gtest/gtest.h>

namespace quellix {
namespace {

TEST(StartState, HoldsEveryStartValue) {
    const GameState state = startState();
    EXPECT_EQ(state.ship.armour, 0);
    EXPECT_EQ(state.ship.maxArmour, 0);
    EXPECT_EQ(state.ship.credits, 0);
    EXPECT_EQ(state.ship.weaponName, "particle beam");
    EXPECT_EQ(state.ship.weaponSpeed, 3);
    EXPECT_EQ(state.ship.weaponDamage, 16);
    EXPECT_EQ(state.ship.posX, 30);
    EXPECT_EQ(state.ship.posY, 2);
    EXPECT_EQ(state.ship.mode, 5);
    EXPECT_EQ(state.ship.modeName, "");
    EXPECT_EQ(state.objectiveState, 2);
    EXPECT_EQ(state.shuttleState, 1);
    EXPECT_EQ(state.octopusState, 1);
    EXPECT_EQ(state.hurricaneState, 1);
    EXPECT_EQ(state.cycloneState, 1);
    EXPECT_EQ(state.opponent.name, "");
    EXPECT_EQ(state.opponent.armour, 0);
    EXPECT_EQ(state.screen, Screen::WelcomeScreen);
    for (Single count : {state.ship.halfBombs, state.ship.midBombs, state.ship.bigBombs, state.ship.armourDowns,
                         state.ship.repairs, state.ship.ownsMiniLaser, state.ship.ownsGuidedMissiles,
                         state.ship.ownsLightBombs, state.ship.ownsHeavyBombs, state.ship.ownsIonCannon}) {
        EXPECT_EQ(count, 0);
    }
}

TEST(Equip, CopiesOneWholeRow) {
    ShipState ship = startState().ship;
    equip(ship, 6);
    EXPECT_EQ(ship.weaponName, "Ion cannon");
    EXPECT_EQ(ship.weaponSpeed, 1);
    EXPECT_EQ(ship.weaponDamage, 74);
    equip(ship, 1);
    EXPECT_EQ(ship.weaponName, "particle beam");
    EXPECT_EQ(ship.weaponSpeed, 3);
    EXPECT_EQ(ship.weaponDamage, 16);
}

TEST(ModeText, NamesTheThreeModes) {
    EXPECT_EQ(modeText(5), "stealth");
    EXPECT_EQ(modeText(4), "Normal");
    EXPECT_EQ(modeText(3), "Who gives");
    EXPECT_EQ(modeText(2), "");
}

} // namespace
} // namespace quellix
