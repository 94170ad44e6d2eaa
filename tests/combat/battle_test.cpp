// Whole battles in memory: the clock is fixed, and every roll is known beforehand from the reference
// generator, so each hit line, each armour and each outcome below follows from the rules.
#include "combat/battle_steps.hpp"
#include "tests/combat/battle_session.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace quellix {
namespace {

using test::append;
using test::battlePage;
using test::youDid;
using test::youTook;

Opponent spacePirate() { return {"Space pirate!", 84, 84, 16, 2, 2}; }
Opponent floatingTurret() { return {"Floating turret!", 2750, 2750, 30, 2, 6}; }

class Battle : public ::testing::Test {
protected:
    void SetUp() override {
        setDifficulty(state.ship, 150, 150, 1200);
        state.screen = Screen::BattleScreen;
    }

    void meet(const Opponent& foe) { state.opponent = foe; }

    // Sets the generator's low byte (the reseed replaces the rest) in the game and in the reference.
    void startGeneratorAt(std::uint32_t lowByte) {
        rig.console.random().setState(lowByte);
        rolls = test::GeneratorModel{rig.clock.time, lowByte};
    }

    // The first low byte whose roll of 3 satisfies the test, as the reference works it out.
    std::uint32_t lowByteWhere(const std::function<bool(int)>& wanted) const {
        for (std::uint32_t low = 0; low < 256; ++low) {
            test::GeneratorModel probe{rig.clock.time, low};
            if (wanted(probe.rollOf(3))) return low;
        }
        ADD_FAILURE() << "no low byte gives the wanted roll at this clock";
        return 0;
    }

    std::optional<Next> play(std::string_view keys, Entry entry = Entry::Fresh) {
        rig.keyboard.type(keys);
        return test::playBattle(rig, state, {Screen::BattleScreen, entry});
    }

    test::Rig rig;
    GameState state = startState();
    test::GeneratorModel rolls{rig.clock.time};
};

TEST_F(Battle, TheReferenceGeneratorMatchesTheWorkedExample) {
    // 12:34:56.78, a fresh generator, four reseeded rolls of 6 without the clock moving.
    rig.clock.time = {12, 34, 56, 78};
    test::GeneratorModel reference{rig.clock.time};
    for (int expected : {3, 2, 1, 3}) EXPECT_EQ(reference.rollOf(6), expected);
}

TEST_F(Battle, AnAttackThatLeavesTheOpponentStandingIsAnsweredOnTheSamePage) {
    meet(spacePirate());
    std::vector<std::string> expected;
    long long foeArmour = 84;
    for (int hit = 0; hit < 3; ++hit) {
        const long long damage = test::playerDamage(rolls, state.ship, state.opponent);
        expected.push_back(youDid(damage, "Space pirate!"));
        foeArmour -= damage;
    }
    ASSERT_GT(foeArmour, 0) << "three hits of the particle beam cannot beat 84";
    const test::Reply reply = test::enemyReply(rolls, state.opponent, 150);
    ASSERT_TRUE(reply.shipSurvives);
    append(expected, reply.lines);
    append(expected, battlePage(reply.shipArmour, foeArmour, "Space pirate!"));

    EXPECT_EQ(play("a\r"), std::nullopt) << "the battle page is shown again and waits for an answer";
    EXPECT_EQ(rig.usedRows(), expected);
    EXPECT_EQ(rig.cursorRow(), 9);
    EXPECT_EQ(rig.cursorColumn(), 33);
    EXPECT_EQ(state.opponent.armour, foeArmour);
    EXPECT_EQ(state.ship.armour, reply.shipArmour);
    EXPECT_EQ(rig.console.random().state(), rolls.state());
}

TEST_F(Battle, HitsThatWorkOutBelowZeroDealZero) {
    // Defence 17 against damage 16: roll - 19 + 16 is at most 0. Strength 0: roll - 2 is at most 1.
    meet({"Armed probe!", 30, 30, 0, 3, 17});
    std::vector<std::string> expected(3, youDid(0, "Armed probe!"));
    for (int hit = 0; hit < 3; ++hit) rolls.hitRoll();
    const test::Reply reply = test::enemyReply(rolls, state.opponent, 150);
    append(expected, reply.lines);
    append(expected, battlePage(reply.shipArmour, 30, "Armed probe!"));

    EXPECT_EQ(play("a\r"), std::nullopt);
    EXPECT_EQ(rig.usedRows(), expected);
    EXPECT_EQ(state.opponent.armour, 30);
    EXPECT_EQ(state.ship.armour, reply.shipArmour);
}

TEST_F(Battle, TheBeatingHitEndsTheAttackAtOnce) {
    struct Case {
        const char* label;
        int beatenOnHit;
        const char* answer;
    };
    for (const Case& c : {Case{"on the first hit", 1, "a\r"}, Case{"on the last hit", 3, "A\r"}}) {
        SCOPED_TRACE(c.label);
        test::Rig fresh;
        GameState game = startState();
        setDifficulty(game.ship, 150, 150, 1200);
        test::GeneratorModel reference{fresh.clock.time};
        // The armour is exactly what the first hits take, so the chosen hit leaves it at 0.
        std::vector<std::string> expected;
        long long armour = 0;
        for (int hit = 0; hit < c.beatenOnHit; ++hit) {
            const long long damage = test::playerDamage(reference, game.ship, spacePirate());
            expected.push_back(youDid(damage, "Space pirate!"));
            armour += damage;
        }
        game.opponent = {"Space pirate!", static_cast<Single>(armour), 84, 16, 2, 2};
        append(expected, {"You won the battle!", "You won 100 credits!"});

        fresh.keyboard.type(c.answer);
        EXPECT_EQ(test::playBattle(fresh, game, {Screen::BattleScreen}), (Next{Screen::KeyWait}));
        EXPECT_EQ(fresh.usedRows(), expected);
        EXPECT_EQ(game.opponent.armour, 0);
        EXPECT_EQ(game.ship.credits, 1300) << "maxArmour 84 and strength 16";
        EXPECT_EQ(game.ship.armour, 150) << "the opponent got no turn";
        EXPECT_EQ(game.objectiveState, 2) << "only the objective is marked beaten";
        EXPECT_EQ(fresh.console.random().state(), reference.state()) << "no further hits were rolled";
    }
}

TEST_F(Battle, TheShipLostInTheMiddleOfTheEnemyHitsEndsTheTurnThere) {
    // The objective would heal after a turn the ship survives; this one it does not.
    meet(floatingTurret());
    std::vector<std::string> expected;
    long long foeArmour = 2750;
    for (int hit = 0; hit < 3; ++hit) {
        const long long damage = test::playerDamage(rolls, state.ship, state.opponent);
        expected.push_back(youDid(damage, "Floating turret!"));
        foeArmour -= damage;
    }
    // The ship holds exactly what the first of the two enemy hits takes.
    test::GeneratorModel ahead = rolls;
    const long long firstHit = ahead.hitRoll() - 2 + 30;
    state.ship.armour = static_cast<Single>(firstHit);
    const test::Reply reply = test::enemyReply(rolls, state.opponent, firstHit);
    ASSERT_FALSE(reply.shipSurvives);
    ASSERT_EQ(reply.lines.size(), 1u);
    append(expected, reply.lines);

    // The whole run: the game end prints its closing lines below the last hit line and ends it.
    append(expected, {"Your ship is blown to a million bits!", "Hope you had fun playing Quellix"});
    rig.keyboard.type("a\r");
    const test::RunResult result = test::runGame(rig, state);
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(rig.usedRows(), expected) << "no second hit and no heal";
    EXPECT_EQ(state.ship.armour, 0);
    EXPECT_EQ(state.opponent.armour, foeArmour);
    EXPECT_EQ(rig.console.random().state(), rolls.state());
}

TEST_F(Battle, ASuccessfulRetreatLeavesEverythingAsItWas) {
    startGeneratorAt(lowByteWhere([](int roll) { return roll != 2; }));
    meet(spacePirate());
    rolls.rollOf(3);
    std::vector<std::string> expected = battlePage(150, 84, "Space pirate!", "r");

    EXPECT_EQ(play("r\r"), (Next{Screen::StatusScreen}));
    EXPECT_EQ(rig.usedRows(), expected) << "the escape prints nothing of its own";
    EXPECT_EQ(state.opponent.armour, 84);
    EXPECT_EQ(state.opponent.name, "Space pirate!");
    EXPECT_EQ(state.ship.armour, 150);
    EXPECT_EQ(rig.console.random().state(), rolls.state());
}

TEST_F(Battle, AFailedRetreatGivesTheObjectiveItsTurnAndItsHealBeyondItsMaximum) {
    startGeneratorAt(lowByteWhere([](int roll) { return roll == 2; }));
    meet(floatingTurret());
    ASSERT_EQ(rolls.rollOf(3), 2);
    std::vector<std::string> expected = battlePage(150, 2750, "Floating turret!", "R");
    const test::Reply reply = test::enemyReply(rolls, state.opponent, 150);
    ASSERT_TRUE(reply.shipSurvives);
    append(expected, reply.lines);
    expected.push_back("Floating turret!healed 20");
    append(expected, battlePage(reply.shipArmour, 2770, "Floating turret!"));

    EXPECT_EQ(play("R\r"), std::nullopt);
    EXPECT_EQ(rig.usedRows(), expected) << "no clearing between the retreat and the page below";
    EXPECT_EQ(state.opponent.armour, 2770);
    EXPECT_EQ(state.opponent.maxArmour, 2750);
    EXPECT_EQ(state.ship.armour, reply.shipArmour);
}

TEST_F(Battle, BeatingTheObjectivePaysItsRewardAndMarksItBeaten) {
    meet({"Floating turret!", 1, 2750, 30, 2, 6});
    const long long damage = test::playerDamage(rolls, state.ship, state.opponent);

    EXPECT_EQ(play("a\r"), (Next{Screen::KeyWait}));
    EXPECT_EQ(rig.usedRows(), (std::vector<std::string>{youDid(damage, "Floating turret!"), "You won the battle!",
                                                        "You won 2780 credits!"}));
    EXPECT_EQ(state.ship.credits, 1200 + 2780);
    EXPECT_EQ(state.objectiveState, 4);
    EXPECT_EQ(state.shuttleState, 1) << "no other landmark changes";
}

TEST_F(Battle, AnyOtherAnswerShowsThePageAgainFresh) {
    meet(spacePirate());
    for (const char* answer : {"", "x", "attack", "ar", "1"}) {
        SCOPED_TRACE(std::string("answer \"") + answer + "\"");
        test::Rig fresh;
        GameState game = state;
        fresh.console.printText("the lines of an earlier page", EndMark::Newline);
        fresh.keyboard.type(std::string(answer) + "\r");
        EXPECT_EQ(battleScreen(game, fresh.console, Entry::Fresh), (Next{Screen::BattleScreen, Entry::Fresh}));
        EXPECT_EQ(fresh.usedRows(), battlePage(150, 84, "Space pirate!", answer)) << "the fresh page is cleared first";
        EXPECT_EQ(game.opponent.armour, 84);
        EXPECT_EQ(fresh.console.random().state(), test::GeneratorModel::startState) << "nothing was rolled";
    }
}

TEST_F(Battle, TheItemAnswerOpensTheMenuBelowThePage) {
    meet(spacePirate());
    for (const char* answer : {"i\r", "I\r"}) {
        SCOPED_TRACE(answer);
        test::Rig fresh;
        GameState game = state;
        fresh.keyboard.type(answer);
        EXPECT_EQ(battleScreen(game, fresh.console, Entry::Fresh).screen, Screen::ItemMenu);
    }
}

TEST_F(Battle, TheContinuedPageIsPrintedBelowWhatIsThere) {
    meet(spacePirate());
    rig.console.printText("You took 17 from Space pirate!", EndMark::Newline);
    rig.keyboard.type("\r");
    battleScreen(state, rig.console, Entry::Continued);
    std::vector<std::string> expected{"You took 17 from Space pirate!"};
    append(expected, battlePage(150, 84, "Space pirate!"));
    EXPECT_EQ(rig.usedRows(), expected);
}

} // namespace
} // namespace quellix
