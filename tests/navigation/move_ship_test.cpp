#include "navigation/move_ship.hpp"
#include "tests/support/generator_model.hpp"
#include "tests/support/rig.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace quellix {
namespace {

constexpr Long lowest = std::numeric_limits<Long>::min();
constexpr Long highest = std::numeric_limits<Long>::max();

TEST(GeneratorModel, FollowsTheWorkedExampleOfFourRollsInOneTick) {
    test::GeneratorModel model(0);
    const TimeOfDay time{12, 34, 56, 78};
    EXPECT_EQ(model.roll(time, 6), 3);
    EXPECT_EQ(model.state(), 0x62A1C3U);
    EXPECT_EQ(model.roll(time, 6), 2);
    EXPECT_EQ(model.roll(time, 6), 1);
    EXPECT_EQ(model.roll(time, 6), 3);
    EXPECT_EQ(model.state(), 0x7A34C4U);
}

TEST(RegionOf, FollowsTheOrderedStrictRules) {
    struct Case {
        const char* label;
        Long posX;
        Long posY;
        EncounterRegion region;
    };
    const Case cases[] = {
        {"south of the start", 31, 2, EncounterRegion::Outer},
        {"column 30 fails rule 2", 15, 30, EncounterRegion::Outer},
        {"column 31", 15, 31, EncounterRegion::Outer},
        {"column 32", 15, 32, EncounterRegion::Far},
        {"row 0 column 25", 0, 25, EncounterRegion::NorthEast},
        {"rule 1 has no lower bound on posX", -1000, 1000, EncounterRegion::NorthEast},
        {"-9, -9", -9, -9, EncounterRegion::Inner},
        {"-10, 5 by rule 3", -10, 5, EncounterRegion::Outer},
        {"5, -10 by rule 5", 5, -10, EncounterRegion::Outer},
        {"5, -11", 5, -11, EncounterRegion::Far},
        {"50, 50", 50, 50, EncounterRegion::Far},
        {"-50, -50", -50, -50, EncounterRegion::Outer},
        {"row 9 column 21", 9, 21, EncounterRegion::NorthEast},
        {"row 10 column 21", 10, 21, EncounterRegion::Inner},
        {"row 9 column 20", 9, 20, EncounterRegion::Inner},
        {"row 30 column 29", 30, 29, EncounterRegion::Inner},
        {"row 31 column 29", 31, 29, EncounterRegion::Outer},
        {"column -10", 5, -10, EncounterRegion::Outer},
        {"row -10 column 0", -10, 0, EncounterRegion::Outer},
        {"most negative row, largest column", lowest, highest, EncounterRegion::NorthEast},
        {"largest row, most negative column", highest, lowest, EncounterRegion::Far},
        {"both most negative", lowest, lowest, EncounterRegion::Outer},
        {"both largest", highest, highest, EncounterRegion::Far},
        {"largest row, column 0", highest, 0, EncounterRegion::Outer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(regionOf(c.posX, c.posY), c.region);
    }
}

TEST(RegionOf, SplitsTheChartedAreaIntoItsThreeParts) {
    for (Long posX = 1; posX <= 30; ++posX) {
        for (Long posY = 1; posY <= 30; ++posY) {
            SCOPED_TRACE("X " + std::to_string(posX) + " Y " + std::to_string(posY));
            const EncounterRegion expected = posX <= 9 && posY >= 21 ? EncounterRegion::NorthEast
                                             : posY == 30            ? EncounterRegion::Outer
                                                                     : EncounterRegion::Inner;
            EXPECT_EQ(regionOf(posX, posY), expected);
        }
    }
}

TEST(StepShip, MovesOneSectorAndHoldsAtTheLimitsOfTheRange) {
    struct Case {
        const char* label;
        Long posX;
        Long posY;
        Direction direction;
        Long newX;
        Long newY;
    };
    const Case cases[] = {
        {"north", 30, 2, Direction::North, 29, 2},
        {"south", 30, 2, Direction::South, 31, 2},
        {"west", 30, 2, Direction::West, 30, 1},
        {"east", 30, 2, Direction::East, 30, 3},
        {"west out of the chart", 30, 1, Direction::West, 30, 0},
        {"north at the lowest row", lowest, 7, Direction::North, lowest, 7},
        {"south at the highest row", highest, 7, Direction::South, highest, 7},
        {"west at the lowest column", 7, lowest, Direction::West, 7, lowest},
        {"east at the highest column", 7, highest, Direction::East, 7, highest},
        {"south from the lowest row", lowest, 7, Direction::South, lowest + 1, 7},
        {"north from the highest row", highest, 7, Direction::North, highest - 1, 7},
        {"east from the lowest column", 7, lowest, Direction::East, 7, lowest + 1},
        {"west from the highest column", 7, highest, Direction::West, 7, highest - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ShipState ship = startState().ship;
        ship.posX = c.posX;
        ship.posY = c.posY;
        stepShip(ship, c.direction);
        EXPECT_EQ(ship.posX, c.newX);
        EXPECT_EQ(ship.posY, c.newY);
    }
}

// A normal game whose generator and clock the test controls; the opponent holds leftovers of an
// earlier battle so that a setup that misses a field shows.
struct MoveFixture : ::testing::Test {
    test::Rig rig;
    GameState state = startState();

    MoveFixture() { newGame(); }
    void newGame() {
        state = startState();
        setDifficulty(state.ship, 150, 150, 1200);
        state.opponent = {"leftover", -7, -7, -7, -7, -7};
    }
    void placeShip(Long posX, Long posY) {
        state.ship.posX = posX;
        state.ship.posY = posY;
    }
    // Sets the generator's low byte (the trace of the fractions drawn so far; a reseed replaces the
    // other bits) and the clock so that the model, started from them, gives the outcome asked for.
    // Both are needed: within one seeding the rolls that follow each other are tied together.
    void arrange(const std::function<bool(test::GeneratorModel&, TimeOfDay)>& outcome) {
        const std::uint32_t lowByte = rig.console.random().state() & 0xFF;
        for (std::uint32_t offset = 0; offset < 256; ++offset) {
            const std::uint32_t start = (lowByte + offset) & 0xFF;
            for (long hundredths = 12 * 360000; hundredths < 12 * 360000 + 6000; ++hundredths) {
                const TimeOfDay time = test::timeAt(hundredths);
                test::GeneratorModel model(start);
                if (outcome(model, time)) {
                    rig.console.random().setState(start);
                    rig.clock.time = time;
                    return;
                }
            }
        }
        ADD_FAILURE() << "no generator state and clock value give the outcome";
    }
    void expectLeftoverOpponent() {
        EXPECT_EQ(state.opponent.name, "leftover");
        EXPECT_EQ(state.opponent.armour, -7);
    }
};

TEST_F(MoveFixture, MeetsTheRegionsOpponentWhenTheEncounterRollGivesTwo) {
    struct Case {
        const char* label;
        Long posX; // before the move
        Long posY;
        Direction direction;
        Single mode;
        int regionCount; // the region's roll, or 0 for the far region
        int regionRoll;
        const char* name;
        int drawCount;
        int drawBase;
        std::optional<Single> strength; // none for the Zoomer: from the armour draw's seeding
        Single attacks;
        Single defence;
    };
    const Case cases[] = {
        {"north-east 1", 5, 24, Direction::East, 5, 4, 1, "Mothership!", 20, 400, 45, 1, 7},
        {"north-east 2", 5, 24, Direction::East, 5, 4, 2, "Zoomer!", 10, 75, std::nullopt, 8, 1},
        {"north-east 3", 6, 22, Direction::North, 4, 4, 3, "R-fighter!", 20, 10, 22, 1, 12},
        {"north-east 4", 1, 30, Direction::West, 3, 4, 4, "Armed probe!", 50, 14, 3, 8, 1},
        {"inner 1", 30, 2, Direction::North, 5, 5, 1, "Space pirate!", 20, 65, 16, 2, 2},
        {"inner 2", 30, 2, Direction::North, 4, 5, 2, "Giant eye!", 25, 142, 14, 1, 6},
        {"inner 3", 15, 15, Direction::West, 3, 5, 3, "Armed probe!", 50, 14, 3, 8, 1},
        {"inner 4", -9, -8, Direction::West, 5, 5, 4, "Space pirate!", 20, 65, 16, 2, 2},
        {"inner 5", 10, 28, Direction::East, 5, 5, 5, "Giant eye!", 25, 142, 14, 1, 6},
        {"outer 1 south of the start", 30, 2, Direction::South, 5, 5, 1, "Armed probe!", 50, 14, 3, 8, 1},
        {"outer 2", 15, 29, Direction::East, 4, 5, 2, "Giant eye!", 25, 142, 14, 1, 6},
        {"outer 3", -9, 5, Direction::North, 3, 5, 3, "Infested ship!", 20, 125, 22, 2, 4},
        {"outer 4", -50, -49, Direction::West, 5, 5, 4, "Infested ship!", 20, 125, 22, 2, 4},
        {"outer 5", 5, -9, Direction::West, 5, 5, 5, "Infested ship!", 20, 125, 22, 2, 4},
        {"far", 50, 49, Direction::East, 5, 0, 0, "Armed probe!", 50, 14, 3, 8, 1},
        {"far beyond column 31", 15, 31, Direction::East, 3, 0, 0, "Armed probe!", 50, 14, 3, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        state.ship.mode = c.mode;
        placeShip(c.posX, c.posY);
        Single armour = 0;
        Single strength = 0;
        test::GeneratorModel after;
        arrange([&](test::GeneratorModel& model, TimeOfDay time) {
            if (model.roll(time, static_cast<int>(c.mode)) != 2) return false;
            if (c.regionCount != 0 && model.roll(time, c.regionCount) != c.regionRoll) return false;
            armour = static_cast<Single>(model.draw(time, c.drawCount, c.drawBase));
            strength = c.strength ? *c.strength : static_cast<Single>(model.take(3, 3));
            after = model;
            return true;
        });
        const Next next = moveShip(state, rig.console, c.direction);
        EXPECT_EQ(next, (Next{Screen::BattleScreen, Entry::Fresh}));
        EXPECT_EQ(state.opponent.name, c.name);
        EXPECT_EQ(state.opponent.armour, armour);
        EXPECT_EQ(state.opponent.maxArmour, armour);
        EXPECT_GE(armour, c.drawBase);
        EXPECT_LT(armour, c.drawBase + c.drawCount);
        EXPECT_EQ(state.opponent.strength, strength);
        EXPECT_EQ(state.opponent.attacks, c.attacks);
        EXPECT_EQ(state.opponent.defence, c.defence);
        // Exactly the fractions the rules draw, and no more.
        EXPECT_EQ(rig.console.random().state(), after.state());
        EXPECT_EQ(state.objectiveState, 2);
        EXPECT_EQ(state.octopusState + state.shuttleState + state.hurricaneState + state.cycloneState, 4);
    }
}

TEST_F(MoveFixture, ZoomerStrengthRunsFromThreeToFive) {
    bool seen[3] = {false, false, false};
    for (int found = 0; found < 40 && !(seen[0] && seen[1] && seen[2]); ++found) {
        placeShip(5, 24);
        Single strength = 0;
        arrange([&](test::GeneratorModel& model, TimeOfDay time) {
            if (model.roll(time, 5) != 2 || model.roll(time, 4) != 2) return false;
            model.draw(time, 10, 75);
            strength = static_cast<Single>(model.take(3, 3));
            return !seen[static_cast<int>(strength) - 3];
        });
        ASSERT_EQ(moveShip(state, rig.console, Direction::East), (Next{Screen::BattleScreen, Entry::Fresh}));
        ASSERT_EQ(state.opponent.name, "Zoomer!");
        ASSERT_EQ(state.opponent.strength, strength);
        seen[static_cast<int>(strength) - 3] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(MoveFixture, ReturnsToTheStatusPageForEveryOtherEncounterRoll) {
    struct Case {
        Single mode;
        int roll;
    };
    const Case cases[] = {{5, 1}, {5, 3}, {5, 4}, {5, 5}, {4, 1}, {4, 4}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) + " roll " + std::to_string(c.roll));
        state.ship.mode = c.mode;
        placeShip(30, 2);
        test::GeneratorModel after;
        arrange([&](test::GeneratorModel& model, TimeOfDay time) {
            after = model;
            return after.roll(time, static_cast<int>(c.mode)) == c.roll;
        });
        EXPECT_EQ(moveShip(state, rig.console, Direction::North), (Next{Screen::StatusScreen, Entry::Fresh}));
        EXPECT_EQ(state.ship.posX, 29);
        expectLeftoverOpponent();
        EXPECT_EQ(rig.console.random().state(), after.state());
    }
}

TEST_F(MoveFixture, MeetsTheStrongOpponentsAtTheirFixedSectorsWithoutARoll) {
    struct Case {
        const char* label;
        Single GameState::*landmark;
        Long posX; // before the move
        Long posY;
        Direction direction;
        const char* name;
        Single armour;
        Single strength;
        Single attacks;
        Single defence;
        Single landmarkAfter;
    };
    const Case cases[] = {
        {"octopus", &GameState::octopusState, 6, 18, Direction::North, "Space octopus", 1000, 30, 1, 6, 0},
        {"objective", &GameState::objectiveState, 29, 30, Direction::South, "Floating turret!", 2750, 30, 2, 6, 2},
        {"hurricane", &GameState::hurricaneState, 27, 9, Direction::East, "Hurricane fighter", 300, 27, 2, 3, 0},
        {"shuttle", &GameState::shuttleState, 11, 11, Direction::West, "Amoured shuttle", 180, 900, 1, 40, 0},
        {"cyclone", &GameState::cycloneState, 25, 10, Direction::South, "Cyclone fighter", 300, 20, 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        newGame();
        state.ship.mode = 3;
        placeShip(c.posX, c.posY);
        rig.console.random().setState(0x123456);
        EXPECT_EQ(moveShip(state, rig.console, c.direction), (Next{Screen::BattleScreen, Entry::Fresh}));
        EXPECT_EQ(state.*c.landmark, c.landmarkAfter);
        EXPECT_EQ(state.opponent.name, c.name);
        EXPECT_EQ(state.opponent.armour, c.armour);
        EXPECT_EQ(state.opponent.maxArmour, c.armour);
        EXPECT_EQ(state.opponent.strength, c.strength);
        EXPECT_EQ(state.opponent.attacks, c.attacks);
        EXPECT_EQ(state.opponent.defence, c.defence);
        EXPECT_EQ(rig.console.random().state(), 0x123456U) << "the encounter roll is skipped";
    }
}

TEST_F(MoveFixture, MakesTheEncounterRollOnAFixedSectorWhoseOpponentIsGone) {
    struct Case {
        const char* label;
        Single GameState::*landmark;
        Single gone;
        Long posX; // after the move, coming from the north
        Long posY;
    };
    const Case cases[] = {
        {"octopus", &GameState::octopusState, 0, 5, 18},
        {"objective beaten", &GameState::objectiveState, 4, 30, 30},
        {"hurricane", &GameState::hurricaneState, 0, 27, 10},
        {"shuttle", &GameState::shuttleState, 0, 11, 10},
        {"cyclone", &GameState::cycloneState, 0, 26, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        newGame();
        state.*c.landmark = c.gone;
        placeShip(c.posX - 1, c.posY);
        test::GeneratorModel after;
        arrange([&](test::GeneratorModel& model, TimeOfDay time) {
            after = model;
            return after.roll(time, 5) != 2;
        });
        EXPECT_EQ(moveShip(state, rig.console, Direction::South), (Next{Screen::StatusScreen, Entry::Fresh}));
        expectLeftoverOpponent();
        EXPECT_EQ(rig.console.random().state(), after.state());
    }
}

TEST_F(MoveFixture, TreatsTheBeatenObjectivesSectorAsAnOuterOne) {
    state.objectiveState = 4;
    placeShip(29, 30);
    Single armour = 0;
    arrange([&](test::GeneratorModel& model, TimeOfDay time) {
        if (model.roll(time, 5) != 2 || model.roll(time, 5) != 3) return false;
        armour = static_cast<Single>(model.draw(time, 20, 125));
        return true;
    });
    EXPECT_EQ(moveShip(state, rig.console, Direction::South), (Next{Screen::BattleScreen, Entry::Fresh}));
    EXPECT_EQ(state.opponent.name, "Infested ship!");
    EXPECT_EQ(state.opponent.armour, armour);
    EXPECT_EQ(state.objectiveState, 4);
}

TEST_F(MoveFixture, NeedsBothCoordinatesOfAFixedSector) {
    // posY 5, posX 18 is the octopus's sector with its coordinates swapped.
    placeShip(17, 5);
    arrange([](test::GeneratorModel& model, TimeOfDay time) { return model.roll(time, 5) != 2; });
    EXPECT_EQ(moveShip(state, rig.console, Direction::South), (Next{Screen::StatusScreen, Entry::Fresh}));
    EXPECT_EQ(state.octopusState, 1);
    expectLeftoverOpponent();
}

TEST_F(MoveFixture, StillMeetsOpponentsWhenAMoveIsHeldAtTheLimitOfTheRange) {
    placeShip(lowest, 5);
    Single armour = 0;
    test::GeneratorModel after;
    arrange([&](test::GeneratorModel& model, TimeOfDay time) {
        if (model.roll(time, 5) != 2 || model.roll(time, 5) != 1) return false;
        armour = static_cast<Single>(model.draw(time, 50, 14));
        after = model;
        return true;
    });
    EXPECT_EQ(moveShip(state, rig.console, Direction::North), (Next{Screen::BattleScreen, Entry::Fresh}));
    EXPECT_EQ(state.ship.posX, lowest);
    EXPECT_EQ(state.opponent.name, "Armed probe!");
    EXPECT_EQ(state.opponent.armour, armour);
    EXPECT_EQ(rig.console.random().state(), after.state());
}

} // namespace
} // namespace quellix
