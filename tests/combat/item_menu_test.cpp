// The battle item menu: its listing, each item once with its lines, and the choices that end the game.
#include "tests/combat/battle_session.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellix {
namespace {

using test::append;
using test::battlePage;

using Count = Single ShipState::*;

struct ItemUse {
    const char* label;
    const char* choice;
    Count item;
    std::string listing; // the menu line of the one item carried
    Opponent foe;
    Single shipArmour;
    std::vector<std::string> useLines;
    Single foeArmourAfter;
    Single foeDefenceAfter;
    Single shipArmourAfterUse;
};

// clang-format off
const std::vector<ItemUse> itemUses{
    {"half bomb on 75", "1", &ShipState::halfBombs, "<1> Half bomb: 1",
     {"Space pirate!", 75, 84, 16, 2, 2}, 150,
     {"You used a halfbomb on Space pirate!", "Dealt 37 damage"}, 38, 2, 150},
    {"half bomb on 1 deals 0", "1", &ShipState::halfBombs, "<1> Half bomb: 1",
     {"Zoomer!", 1, 80, 4, 8, 1}, 150,
     {"You used a halfbomb on Zoomer!", "Dealt 0 damage"}, 1, 1, 150},
    {"mid bomb on defence 6", "2", &ShipState::midBombs, "<2> Mid bomb: 1",
     {"Giant eye!", 150, 150, 14, 1, 6}, 150,
     {"You used a midbomb on Giant eye!", "Dealt 114 damage"}, 36, 6, 150},
    {"mid bomb against a defence above 120 heals", "2", &ShipState::midBombs, "<2> Mid bomb: 1",
     {"Giant eye!", 150, 150, 14, 1, 125}, 150,
     {"You used a midbomb on Giant eye!", "Dealt-5 damage"}, 155, 125, 150},
    {"big bomb that beats the opponent", "3", &ShipState::bigBombs, "<3> Big bomb: 1",
     {"Giant eye!", 200, 150, 14, 1, 6}, 150,
     {"You used a bigbomb on Giant eye!", "Dealt 244 damage", "You won the battle!", "You won 164 credits!"},
     -44, 6, 150},
    {"armour-down on defence 2", "4", &ShipState::armourDowns, "<4> Amour down: 1",
     {"Cyclone fighter", 300, 300, 20, 3, 2}, 150,
     {"You used amourdown on Cyclone fighter", "Enemy defense fell by 3 (min. 0)"}, 300, 0, 150},
    {"armour-down on defence 0", "4", &ShipState::armourDowns, "<4> Amour down: 1",
     {"Cyclone fighter", 300, 300, 20, 3, 0}, 150,
     {"You used amourdown on Cyclone fighter", "Enemy defense fell by 3 (min. 0)"}, 300, 0, 150},
    {"armour-down on defence 7", "4", &ShipState::armourDowns, "<4> Amour down: 1",
     {"Mothership!", 410, 410, 45, 1, 7}, 150,
     {"You used amourdown on Mothership!", "Enemy defense fell by 3 (min. 0)"}, 410, 4, 150},
    {"repair kit at armour 40", "5", &ShipState::repairs, "<5> Repair: 1",
     {"Space pirate!", 84, 84, 16, 2, 2}, 40,
     {"Repairing...", "Your amour increased by  half your mxam "}, 84, 2, 115},
    {"repair kit at armour 100 stops at the maximum", "5", &ShipState::repairs, "<5> Repair: 1",
     {"Space pirate!", 84, 84, 16, 2, 2}, 100,
     {"Repairing...", "Your amour increased by  half your mxam "}, 84, 2, 150},
    {"repair kit at full armour is still used up", "5", &ShipState::repairs, "<5> Repair: 1",
     {"Space pirate!", 84, 84, 16, 2, 2}, 150,
     {"Repairing...", "Your amour increased by  half your mxam "}, 84, 2, 150},
};
// clang-format on

TEST(ItemMenu, EachItemDoesItsWorkAndTheBattleGoesOn) {
    for (const ItemUse& use : itemUses) {
        SCOPED_TRACE(use.label);
        test::Rig rig;
        GameState state = startState();
        setDifficulty(state.ship, use.shipArmour, 150, 1200);
        state.ship.*use.item = 1;
        state.opponent = use.foe;
        test::GeneratorModel rolls{rig.clock.time};

        const std::string& name = use.foe.name;
        std::vector<std::string> expected =
            battlePage(static_cast<long long>(use.shipArmour), static_cast<long long>(use.foe.armour), name, "i");
        append(expected, {use.listing, "<6> back", std::string("? ") + use.choice});
        append(expected, use.useLines);
        const bool beaten = use.foeArmourAfter <= 0;
        long long shipArmour = static_cast<long long>(use.shipArmourAfterUse);
        if (!beaten) {
            const test::Reply reply = test::enemyReply(rolls, use.foe, shipArmour);
            ASSERT_TRUE(reply.shipSurvives);
            append(expected, reply.lines);
            append(expected, battlePage(reply.shipArmour, static_cast<long long>(use.foeArmourAfter), name));
            shipArmour = reply.shipArmour;
        }

        rig.keyboard.type(std::string("i\r") + use.choice + "\r");
        const std::optional<Next> next = test::playBattle(rig, state, {Screen::BattleScreen});
        if (beaten) {
            EXPECT_EQ(next, (Next{Screen::KeyWait}));
        } else {
            EXPECT_FALSE(next.has_value()) << "the battle page waits below the enemy's turn";
        }
        EXPECT_EQ(rig.usedRows(), expected);
        EXPECT_EQ(state.ship.*use.item, 0) << "the item is used up";
        EXPECT_EQ(state.opponent.armour, use.foeArmourAfter);
        EXPECT_EQ(state.opponent.defence, use.foeDefenceAfter);
        EXPECT_EQ(state.ship.armour, shipArmour);
    }
}

TEST(ItemMenu, ListsOnlyTheItemsCarriedInTheirOrderAndBackLeavesThemAlone) {
    test::Rig rig;
    GameState state = startState();
    setDifficulty(state.ship, 150, 150, 1200);
    state.ship.halfBombs = 2;
    state.ship.bigBombs = 1;
    state.ship.repairs = 12;
    state.opponent = {"Giant eye!", 150, 150, 14, 1, 6};
    rig.keyboard.type("i\r6\r");

    const std::optional<Next> next = test::playBattle(rig, state, {Screen::BattleScreen});
    EXPECT_FALSE(next.has_value());
    EXPECT_EQ(rig.usedRows(), battlePage(150, 150, "Giant eye!")) << "back shows the battle page cleared";

    test::Rig look;
    GameState same = state;
    look.keyboard.type("i\r6\r");
    ASSERT_EQ(battleScreen(same, look.console, Entry::Fresh).screen, Screen::ItemMenu);
    EXPECT_EQ(itemMenu(same, look.console, Entry::Continued), (Next{Screen::BattleScreen, Entry::Fresh}));
    std::vector<std::string> expected = battlePage(150, 150, "Giant eye!", "i");
    append(expected, {"<1> Half bomb: 2", "<3> Big bomb: 1", "<5> Repair: 12", "<6> back", "? 6"});
    EXPECT_EQ(look.usedRows(), expected);
    EXPECT_EQ(same.ship.halfBombs, 2);
    EXPECT_EQ(same.ship.bigBombs, 1);
    EXPECT_EQ(same.ship.repairs, 12);
    EXPECT_EQ(same.opponent.armour, 150);
}

TEST(ItemMenu, AChoiceThatNamesNoUsableItemEndsTheGame) {
    struct Case {
        const char* label;
        const char* choice;
    };
    for (const Case& c : {Case{"zero", "0"}, Case{"seven", "7"}, Case{"a fraction", "2.5"}, Case{"minus one", "-1"},
                          Case{"an empty line", ""}, Case{"a big bomb not carried", "3"}}) {
        SCOPED_TRACE(c.label);
        test::Rig rig;
        GameState state = startState();
        setDifficulty(state.ship, 150, 150, 1200);
        state.ship.halfBombs = 1;
        state.opponent = {"Giant eye!", 150, 150, 14, 1, 6};
        state.screen = Screen::BattleScreen;
        rig.keyboard.type(std::string("i\r") + c.choice + "\r");

        const test::RunResult result = test::runGame(rig, state);
        EXPECT_TRUE(result.ended);
        EXPECT_EQ(result.exitStatus, 0);
        std::vector<std::string> expected = battlePage(150, 150, "Giant eye!", "i");
        append(expected, {"<1> Half bomb: 1", "<6> back", std::string("? ") + c.choice});
        EXPECT_EQ(rig.usedRows(), expected) << "the game ends with no further text";
        EXPECT_EQ(state.ship.halfBombs, 1);
        EXPECT_EQ(state.opponent.armour, 150);
    }
}

TEST(ItemMenu, AnAnswerThatIsNoNumberIsAskedForAgainAndEndsNothing) {
    test::Rig rig;
    GameState state = startState();
    setDifficulty(state.ship, 150, 150, 1200);
    state.ship.halfBombs = 1;
    state.opponent = {"Giant eye!", 150, 150, 14, 1, 6};
    rig.keyboard.type("i\rone\r");

    EXPECT_FALSE(test::playBattle(rig, state, {Screen::BattleScreen}).has_value()) << "still asking";
    std::vector<std::string> expected = battlePage(150, 150, "Giant eye!", "i");
    append(expected, {"<1> Half bomb: 1", "<6> back", "? one", "", "Redo from start", "?"});
    EXPECT_EQ(rig.usedRows(), expected);
    EXPECT_EQ(state.ship.halfBombs, 1);
}

TEST(ItemMenu, WithNothingCarriedOnlyBackIsOffered) {
    test::Rig rig;
    GameState state = startState();
    setDifficulty(state.ship, 150, 150, 1200);
    state.opponent = {"Giant eye!", 150, 150, 14, 1, 6};
    state.screen = Screen::BattleScreen;
    rig.keyboard.type("i\r1\r");

    const test::RunResult result = test::runGame(rig, state);
    EXPECT_TRUE(result.ended);
    std::vector<std::string> expected = battlePage(150, 150, "Giant eye!", "i");
    append(expected, {"<6> back", "? 1"});
    EXPECT_EQ(rig.usedRows(), expected);
}

} // namespace
} // namespace quellix
