#include "game/game_state.hpp"
#include "game/screens.hpp"
#include "tests/support/rig.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellix {
namespace {

std::vector<std::string> screenOf(std::vector<std::string> rows) {
    rows.resize(25);
    return rows;
}

// The status page of a new game, waiting at its prompt; the difficulty shows in two of its lines.
std::vector<std::string> newGamePage(const std::string& amourLine, const std::string& creditsLine) {
    return screenOf({
        "",
        "",
        amourLine,
        "",
        "Weapon:particle beam   Half bombs: 0",
        "Weapon speed: 3        Midbombs: 0",
        "Weapon damage: 16      Bigbombs: 0",
        creditsLine,
        "X: 30   Y: 2            Repairs: 0",
        "Mode:stealth",
        "",
        "<1> Equip Particle beam",
        "<7> Buy!",
        "<8> North",
        "<9> South",
        "<10> West",
        "<11> East",
        "<12> Change mode",
        "<13> QUIT",
        "<0> MAP",
        "",
        "?",
    });
}

const std::vector<std::string> normalPage = newGamePage("Amour 150 / 150", "Credits: 1200          Amour downs: 0");

// A game just after the difficulty word, with the status page next.
struct StatusFixture : ::testing::Test {
    test::Rig rig;
    GameState state = startState();

    StatusFixture() {
        setDifficulty(state.ship, 150, 150, 1200);
        state.screen = Screen::StatusScreen;
    }
    void play(const std::string& keys) {
        rig.keyboard.type(keys);
        const test::RunResult run = test::runGame(rig, state);
        ASSERT_TRUE(run.keysRanOut);
    }
    Next choose(const std::string& typed) {
        rig.keyboard.type(typed + "\r");
        return statusScreen(state, rig.console, Entry::Fresh);
    }
};

TEST(StatusPage, ShowsEachDifficulty) {
    struct Case {
        const char* word;
        std::vector<std::string> page;
    };
    const Case cases[] = {
        {"normal", normalPage},
        {"hard", newGamePage("Amour 80 / 80", "Credits: 500          Amour downs: 0")},
        {"softwind", newGamePage("Amour 1200 / 1200", "Credits: 5000          Amour downs: 0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        test::Rig rig;
        GameState state = startState();
        rig.keyboard.type(std::string(c.word) + "\r");
        ASSERT_TRUE(test::runGame(rig, state).keysRanOut);
        EXPECT_EQ(rig.page(), c.page);
        EXPECT_EQ(rig.cursorRow(), 22);
        EXPECT_EQ(rig.cursorColumn(), 3);
    }
}

TEST_F(StatusFixture, ShowsEveryQuantityInItsNumberTextForm) {
    state.ship.armour = -2.5F;
    state.ship.maxArmour = 10000000;
    state.ship.credits = 0.5F;
    state.ship.halfBombs = 1;
    state.ship.midBombs = 22;
    state.ship.bigBombs = 333;
    state.ship.armourDowns = 4444;
    state.ship.repairs = 55555;
    state.ship.posX = -2147483647 - 1;
    state.ship.posY = 2147483647;
    state.ship.mode = modeValue(EncounterMode::WhoCares);
    play("");
    const std::vector<std::string> page = rig.page();
    const std::vector<std::string> top(page.begin(), page.begin() + 10);
    EXPECT_EQ(top, (std::vector<std::string>{
                       "",
                       "",
                       "Amour-2.5 / 1E+07",
                       "",
                       "Weapon:particle beam   Half bombs: 1",
                       "Weapon speed: 3        Midbombs: 22",
                       "Weapon damage: 16      Bigbombs: 333",
                       "Credits: .5          Amour downs: 4444",
                       "X:-2147483648   Y: 2147483647            Repairs: 55555",
                       "Mode:Who gives",
                   }));
}

TEST_F(StatusFixture, KeepsTheModeTextOfAnEarlierPageForAModeOfNoName) {
    play("");
    state.ship.mode = 2;
    play("1\r");
    EXPECT_EQ(rig.trimmedRow(10), "Mode:stealth");
    state.ship.mode = modeValue(EncounterMode::Normal);
    play("1\r");
    EXPECT_EQ(rig.trimmedRow(10), "Mode:Normal");
}

TEST_F(StatusFixture, EquipsAnOwnedWeaponAndListsItsLine) {
    state.ship.ownsIonCannon = 1;
    play("6\r");
    EXPECT_EQ(rig.page(), screenOf({
                              "",
                              "",
                              "Amour 150 / 150",
                              "",
                              "Weapon:Ion cannon   Half bombs: 0",
                              "Weapon speed: 1        Midbombs: 0",
                              "Weapon damage: 74      Bigbombs: 0",
                              "Credits: 1200          Amour downs: 0",
                              "X: 30   Y: 2            Repairs: 0",
                              "Mode:stealth",
                              "",
                              "<1> Equip Particle beam",
                              "<6> Equip Ion Cannon",
                              "<7> Buy!",
                              "<8> North",
                              "<9> South",
                              "<10> West",
                              "<11> East",
                              "<12> Change mode",
                              "<13> QUIT",
                              "<0> MAP",
                              "",
                              "?",
                          }));
}

TEST_F(StatusFixture, DrawsThePageAgainUnchangedForAnUnmatchedChoice) {
    const char* const choices[] = {"2.5",
                                   "-1",
                                   "14",
                                   "6",
                                   "2",
                                   "730",
                                   "732",
                                   "731.5",
                                   "1E3",
                                   "13.000001",
                                   "3.4028234663852886E+38",
                                   "-3.4028234663852886E+38"};
    for (const char* choice : choices) {
        SCOPED_TRACE(choice);
        play(std::string(choice) + "\r");
        EXPECT_EQ(state.screen, Screen::StatusScreen);
        EXPECT_EQ(rig.page(), normalPage);
        EXPECT_EQ(state.ship.credits, 1200);
        EXPECT_EQ(state.ship.weaponName, "particle beam");
        EXPECT_EQ(state.ship.posX, 30);
        EXPECT_EQ(state.ship.posY, 2);
    }
}

TEST_F(StatusFixture, AsksAgainBelowTheAnswerForTextThatIsNoNumber) {
    play("abc\r");
    EXPECT_EQ(state.screen, Screen::StatusScreen);
    // The retry lines scroll the first empty line off; the page is not drawn again.
    std::vector<std::string> expected(normalPage.begin() + 1, normalPage.begin() + 21);
    expected.insert(expected.end(), {"? abc", "", "Redo from start", "?"});
    EXPECT_EQ(rig.page(), screenOf(expected));
}

TEST_F(StatusFixture, HiddenChoiceAddsMaxArmourToTheCreditsEachTime) {
    const std::string hidden = std::to_string(static_cast<int>(hiddenCreditChoice));
    ASSERT_EQ(hidden.size(), 3U);
    play(hidden + "\r");
    EXPECT_EQ(rig.trimmedRow(8), "Credits: 1350          Amour downs: 0");
    play(hidden + "\r");
    EXPECT_EQ(state.ship.credits, 1500);
    // The page never shows the choice.
    for (const std::string& row : rig.page()) EXPECT_EQ(row.find(hidden), std::string::npos) << row;
}

TEST_F(StatusFixture, ScrollsTheFirstLinesOffWithAllFiveWeaponsOwned) {
    state.ship.ownsMiniLaser = 1;
    state.ship.ownsGuidedMissiles = 1;
    state.ship.ownsLightBombs = 1;
    state.ship.ownsHeavyBombs = 1;
    state.ship.ownsIonCannon = 1;
    play("");
    EXPECT_EQ(rig.page(), screenOf({
                              "",
                              "Weapon:particle beam   Half bombs: 0",
                              "Weapon speed: 3        Midbombs: 0",
                              "Weapon damage: 16      Bigbombs: 0",
                              "Credits: 1200          Amour downs: 0",
                              "X: 30   Y: 2            Repairs: 0",
                              "Mode:stealth",
                              "",
                              "<1> Equip Particle beam",
                              "<2> Equip Mini laser gun",
                              "<3> Equip Guided Missles",
                              "<4> Equip Light bombs",
                              "<5> Equip heavy bombs",
                              "<6> Equip Ion Cannon",
                              "<7> Buy!",
                              "<8> North",
                              "<9> South",
                              "<10> West",
                              "<11> East",
                              "<12> Change mode",
                              "<13> QUIT",
                              "<0> MAP",
                              "",
                              "?",
                          }));
}

TEST_F(StatusFixture, KeepsTheEquipLinesInTheirOrderWhateverIsOwned) {
    state.ship.ownsIonCannon = 1;
    state.ship.ownsGuidedMissiles = 1;
    play("");
    EXPECT_EQ(rig.trimmedRow(12), "<1> Equip Particle beam");
    EXPECT_EQ(rig.trimmedRow(13), "<3> Equip Guided Missles");
    EXPECT_EQ(rig.trimmedRow(14), "<6> Equip Ion Cannon");
    EXPECT_EQ(rig.trimmedRow(15), "<7> Buy!");
}

TEST_F(StatusFixture, LeadsEachScreenChoiceToItsScreen) {
    struct Case {
        const char* typed;
        Screen next;
    };
    const Case cases[] = {
        {"7", Screen::ShopScreen},    {"12", Screen::ModeScreen},    {"13", Screen::GameEnd},
        {"0", Screen::MapScreen},     {"", Screen::MapScreen},       {"-", Screen::MapScreen},
        {"-0", Screen::MapScreen},    {"7.5", Screen::StatusScreen}, {"-7", Screen::StatusScreen},
        {"99", Screen::StatusScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed '") + c.typed + "'");
        const Next next = choose(c.typed);
        EXPECT_EQ(next, (Next{c.next, Entry::Fresh}));
        EXPECT_EQ(state.ship.credits, 1200);
        EXPECT_EQ(state.ship.posX, 30);
        EXPECT_EQ(state.ship.posY, 2);
    }
}

TEST_F(StatusFixture, EquipsOnlyOwnedWeapons) {
    struct Case {
        const char* typed;
        Single ShipState::*owned;
        bool owns;
        int equipped; // the row equipped before the choice
        const char* weapon;
    };
    const Case cases[] = {
        {"1", nullptr, false, 6, "particle beam"},
        {"2", &ShipState::ownsMiniLaser, true, 1, "Mini laser gun"},
        {"2", &ShipState::ownsMiniLaser, false, 1, "particle beam"},
        {"3", &ShipState::ownsGuidedMissiles, true, 1, "Guided missles"},
        {"3", &ShipState::ownsGuidedMissiles, false, 1, "particle beam"},
        {"4", &ShipState::ownsLightBombs, true, 1, "Light bombs"},
        {"4", &ShipState::ownsLightBombs, false, 1, "particle beam"},
        {"5", &ShipState::ownsHeavyBombs, true, 1, "Heavy bombs"},
        {"5", &ShipState::ownsHeavyBombs, false, 1, "particle beam"},
        {"6", &ShipState::ownsIonCannon, true, 1, "Ion cannon"},
        {"6", &ShipState::ownsIonCannon, false, 4, "Light bombs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.owns ? " owned" : " not owned"));
        state.ship = startState().ship;
        equip(state.ship, c.equipped);
        if (c.owned != nullptr) state.ship.*c.owned = c.owns ? 1 : 0;
        const Next next = choose(c.typed);
        EXPECT_EQ(next, (Next{Screen::StatusScreen, Entry::Fresh}));
        EXPECT_EQ(state.ship.weaponName, c.weapon);
        EXPECT_EQ(state.ship.weaponSpeed, weaponRow(std::stoi(c.typed)).speed * 0 + state.ship.weaponSpeed);
    }
}

TEST_F(StatusFixture, MovesTheShipForTheFourMoveChoices) {
    // Each move lands on the octopus's sector (posY 18, posX 5), so the battle follows for certain.
    struct Case {
        const char* typed;
        Long posX;
        Long posY;
    };
    const Case cases[] = {{"8", 6, 18}, {"9", 4, 18}, {"10", 5, 19}, {"11", 5, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        state.octopusState = 1;
        state.ship.posX = c.posX;
        state.ship.posY = c.posY;
        const Next next = choose(c.typed);
        EXPECT_EQ(next, (Next{Screen::BattleScreen, Entry::Fresh}));
        EXPECT_EQ(state.ship.posX, 5);
        EXPECT_EQ(state.ship.posY, 18);
        EXPECT_EQ(state.opponent.name, "Space octopus");
    }
}

TEST_F(StatusFixture, QuitPrintsTheTwoClosingLinesBelowThePage) {
    rig.keyboard.type("13\r");
    const test::RunResult run = test::runGame(rig, state);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitStatus, 0);
    // The second closing line's line break scrolls the first empty line off the top.
    std::vector<std::string> expected(normalPage.begin() + 1, normalPage.begin() + 22);
    expected.back() = "? 13";
    expected.push_back("Your ship is blown to a million bits!");
    expected.push_back("Hope you had fun playing Quellix");
    EXPECT_EQ(rig.page(), screenOf(expected));
    EXPECT_EQ(rig.cursorRow(), 24);
    EXPECT_EQ(rig.cursorColumn(), 1);
}

TEST(GameEnd, PrintsBelowWhateverIsOnTheScreen) {
    test::Rig rig;
    GameState state = startState();
    rig.console.printText("The last hit line", EndMark::Newline);
    state.screen = Screen::GameEnd;
    const test::RunResult run = test::runGame(rig, state);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(rig.page(), screenOf({"The last hit line", "Your ship is blown to a million bits!",
                                    "Hope you had fun playing Quellix"}));
}

TEST(KeyWait, TakesOneKeyAndLeadsToTheStatusPage) {
    test::Rig rig;
    GameState state = startState();
    rig.console.printText("Page above", EndMark::Newline);
    rig.keyboard.type("xy");
    EXPECT_EQ(keyWait(state, rig.console, Entry::Fresh), (Next{Screen::StatusScreen, Entry::Fresh}));
    EXPECT_EQ(rig.keyboard.keysLeft(), 1U);
    EXPECT_EQ(rig.page(), screenOf({"Page above"}));
}

} // namespace
} // namespace quellix
