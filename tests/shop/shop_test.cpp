// Shop visits in memory, compared page by page: the page, the ten purchases, the refusal, leaving.
#include "tests/shop/shop_session.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellix {
namespace {

using test::Transcript;

class ShopVisit : public ::testing::Test {
protected:
    void SetUp() override { setDifficulty(state.ship, 150, 150, 1200); }

    std::optional<Next> visit(const std::string& keys, Entry entry = Entry::Fresh) {
        rig.keyboard.type(keys);
        return test::playShop(rig, state, {Screen::ShopScreen, entry});
    }

    test::Rig rig;
    GameState state = startState();
};

TEST_F(ShopVisit, TheFreshPageShowsTheCreditsAndTheThirteenOffers) {
    rig.console.printText("the lines of an earlier page", EndMark::Newline);
    EXPECT_FALSE(visit("").has_value());
    EXPECT_EQ(rig.page(), Transcript().shopPage(1200).page());
    EXPECT_EQ(rig.cursorRow(), 16);
    EXPECT_EQ(rig.cursorColumn(), 3);

    const int lengths[] = {45, 38, 38, 38, 38, 38, 46, 46, 43, 46, 42, 46, 14};
    for (std::size_t offer = 0; offer < test::offerLines.size(); ++offer) {
        SCOPED_TRACE("offer " + std::to_string(offer + 1));
        const std::string& line = test::offerLines[offer];
        EXPECT_EQ(line.size(), static_cast<std::size_t>(lengths[offer]));
        const std::string row = rig.row(3 + static_cast<int>(offer));
        EXPECT_EQ(row, line + std::string(80 - line.size(), ' '));
        if (offer < 12) {
            EXPECT_EQ(row.substr(25, 7), "<Cost>:") << "the cost begins in column 26";
        }
    }
}

struct PurchaseCase {
    const char* label;
    Single maxArmour;
    const char* choice;
    long long price;
    Single ShipState::*field;
    Single before;
    Single after;
    const char* message;
    int emptyLines;
};

const std::vector<PurchaseCase> purchaseCases{
    {"mini laser gun", 150, "2", 2000, &ShipState::ownsMiniLaser, 0, 1, "Bought!", 1},
    {"mini laser gun, priced alike at any armour", 200, "2", 2000, &ShipState::ownsMiniLaser, 0, 1, "Bought!", 1},
    {"guided missiles", 150, "3", 2740, &ShipState::ownsGuidedMissiles, 0, 1, "Bought!", 2},
    {"light bombs", 150, "4", 3000, &ShipState::ownsLightBombs, 0, 1, "bought!", 2},
    {"heavy bombs", 150, "5", 3500, &ShipState::ownsHeavyBombs, 0, 1, "Bought!", 2},
    {"ion cannon", 150, "6", 4200, &ShipState::ownsIonCannon, 0, 1, "Bought!", 2},
    {"ion cannon bought again", 150, "6", 4200, &ShipState::ownsIonCannon, 1, 1, "Bought!", 2},
    {"half bomb at 150", 150, "8", 600, &ShipState::halfBombs, 2, 3, "Bought!", 1},
    {"mid bomb at 150", 150, "9", 150, &ShipState::midBombs, 2, 3, "Bought!", 1},
    {"big bomb at 150", 150, "10", 300, &ShipState::bigBombs, 2, 3, "Bought!", 1},
    {"armour-down at 150", 150, "11", 150, &ShipState::armourDowns, 2, 3, "Bought", 1},
    {"repair kit at 150", 150, "12", 450, &ShipState::repairs, 2, 3, "Bought!", 1},
    {"half bomb at 200", 200, "8", 800, &ShipState::halfBombs, 0, 1, "Bought!", 1},
    {"mid bomb at 200", 200, "9", 200, &ShipState::midBombs, 0, 1, "Bought!", 1},
    {"big bomb at 200", 200, "10", 400, &ShipState::bigBombs, 0, 1, "Bought!", 1},
    {"armour-down at 200", 200, "11", 200, &ShipState::armourDowns, 0, 1, "Bought", 1},
    {"repair kit at 200", 200, "12", 600, &ShipState::repairs, 0, 1, "Bought!", 1},
    {"typed with a type character", 150, "9!", 150, &ShipState::midBombs, 0, 1, "Bought!", 1},
};

GameState shipWith(const PurchaseCase& c, long long credits) {
    GameState state = startState();
    setDifficulty(state.ship, c.maxArmour, c.maxArmour, static_cast<Single>(credits));
    state.ship.*c.field = c.before;
    return state;
}

TEST(Purchase, CreditsEqualToThePriceBuyAndThePageFollowsBelowTheMessage) {
    for (const PurchaseCase& c : purchaseCases) {
        SCOPED_TRACE(c.label);
        test::Rig rig;
        GameState state = shipWith(c, c.price);
        rig.keyboard.type(std::string(c.choice) + "\r");

        EXPECT_FALSE(test::playShop(rig, state, {Screen::ShopScreen}).has_value());
        Transcript expected;
        expected.shopPage(c.price, c.choice).line(c.message);
        for (int line = 0; line < c.emptyLines; ++line) expected.line("");
        expected.shopPage(0);
        EXPECT_EQ(rig.page(), expected.page()) << "the console fills downwards and scrolls";
        EXPECT_EQ(state.ship.*c.field, c.after);
        EXPECT_EQ(state.ship.credits, 0);
    }
}

TEST(Purchase, OneCreditShortIsRefusedAndNothingChanges) {
    for (const PurchaseCase& c : purchaseCases) {
        SCOPED_TRACE(c.label);
        test::Rig rig;
        GameState state = shipWith(c, c.price - 1);
        rig.keyboard.type(std::string(c.choice) + "\r");

        EXPECT_EQ(test::playShop(rig, state, {Screen::ShopScreen}), (Next{Screen::KeyWait}));
        EXPECT_EQ(rig.page(),
                  Transcript().shopPage(c.price - 1, c.choice).line("Not Enough CREDITS!!").line("").page());
        EXPECT_EQ(state.ship.*c.field, c.before);
        EXPECT_EQ(state.ship.credits, static_cast<Single>(c.price - 1));
    }
}

TEST_F(ShopVisit, TwoPurchasesInARowPrintThePageTwiceBelowEachOther) {
    state.ship.credits = 400;
    EXPECT_FALSE(visit("9\r9\r").has_value());
    EXPECT_EQ(rig.page(), Transcript()
                              .shopPage(400, "9")
                              .line("Bought!")
                              .line("")
                              .shopPage(250, "9")
                              .line("Bought!")
                              .line("")
                              .shopPage(100)
                              .page());
    EXPECT_EQ(state.ship.midBombs, 2);
    EXPECT_EQ(state.ship.credits, 100);
}

TEST_F(ShopVisit, TheRefusalEndsTheVisitThroughTheKeyWait) {
    state.ship.credits = 1999;
    EXPECT_EQ(visit("2\rx"), (Next{Screen::KeyWait}));
    EXPECT_EQ(rig.keyboard.keysLeft(), 1u) << "the key is left for the key wait";
    EXPECT_EQ(rig.page(), Transcript().shopPage(1999, "2").line("Not Enough CREDITS!!").line("").page());
    EXPECT_EQ(keyWait(state, rig.console, Entry::Continued).screen, Screen::StatusScreen);
    EXPECT_EQ(rig.keyboard.keysLeft(), 0u);
    EXPECT_EQ(state.ship.ownsMiniLaser, 0);
    EXPECT_EQ(state.ship.credits, 1999);
}

TEST_F(ShopVisit, ThirteenLeavesForTheStatusScreenWithoutAKeyWait) {
    EXPECT_EQ(visit("13\rx"), (Next{Screen::StatusScreen}));
    EXPECT_EQ(rig.keyboard.keysLeft(), 1u);
    EXPECT_EQ(state.ship.credits, 1200);
}

TEST(ShopChoice, AChoiceThatNamesNoOfferShowsThePageAgainCleared) {
    for (const char* choice : {"0", "14", "2.5", "-1", "", "-", "&HD"}) {
        SCOPED_TRACE(std::string("choice \"") + choice + "\"");
        test::Rig rig;
        GameState state = startState();
        setDifficulty(state.ship, 150, 150, 1200);
        const GameState before = state;
        rig.keyboard.type(std::string(choice) + "\r");

        const std::optional<Next> next = test::playShop(rig, state, {Screen::ShopScreen});
        if (std::string(choice) == "&HD") {
            EXPECT_EQ(next, (Next{Screen::StatusScreen})) << "&HD reads as 13";
            continue;
        }
        EXPECT_FALSE(next.has_value());
        EXPECT_EQ(rig.page(), Transcript().shopPage(1200).page());
        EXPECT_EQ(state.ship.credits, before.ship.credits);
        EXPECT_EQ(state.ship.midBombs, before.ship.midBombs);
    }
}

TEST_F(ShopVisit, AnAnswerThatIsNoNumberIsAskedForAgainOnTheSamePage) {
    EXPECT_FALSE(visit("nine\r").has_value());
    EXPECT_EQ(rig.page(), Transcript().shopPage(1200, "nine").line("").line("Redo from start").line("?").page());
}

} // namespace
} // namespace quellix
