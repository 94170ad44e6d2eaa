// The repair and the upgrade: the amount, yes and no in either case, the offer again, the refusal.
#include "tests/shop/shop_session.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quellix {
namespace {

using test::Transcript;

const std::string repairQuestion = "to fix your ship, proceed (Y/N)";
const std::string upgradeQuestion = "to raise your max amour by 50, proceed";

struct Ship {
    Single armour;
    Single maxArmour;
    Single credits;
};

class Offer : public ::testing::Test {
protected:
    void board(Ship ship) { setDifficulty(state.ship, ship.armour, ship.maxArmour, ship.credits); }

    std::optional<Next> visit(const std::string& keys) {
        rig.keyboard.type(keys);
        return test::playShop(rig, state, {Screen::ShopScreen});
    }

    test::Rig rig;
    GameState state = startState();
};

TEST_F(Offer, ARepairAtFullArmourCostsNothingEvenWithNoCredits) {
    board({150, 150, 0});
    EXPECT_FALSE(visit("1\ry\r").has_value());
    EXPECT_EQ(rig.page(), Transcript().offerPage(0, repairQuestion, "y").line("Fixed").line("").shopPage(0).page())
        << "the offer clears the page; paying brings the shop page below";
    EXPECT_EQ(state.ship.armour, 150);
    EXPECT_EQ(state.ship.credits, 0);
}

TEST_F(Offer, ARepairOfADamagedShipCostsTheDamageTaken) {
    board({60, 150, 100});
    EXPECT_FALSE(visit("1\rY\r").has_value());
    EXPECT_EQ(rig.page(), Transcript().offerPage(90, repairQuestion, "Y").line("Fixed").line("").shopPage(10).page());
    EXPECT_EQ(state.ship.armour, 150);
    EXPECT_EQ(state.ship.maxArmour, 150);
    EXPECT_EQ(state.ship.credits, 10);
}

TEST_F(Offer, TheUpgradeIsPricedAtTheOldMaximumAndRaisesThePricesAfterIt) {
    board({100, 150, 1100});
    EXPECT_FALSE(visit("7\ry\r8\r").has_value());
    EXPECT_EQ(rig.page(), Transcript()
                              .offerPage(300, upgradeQuestion, "y")
                              .line("Amour raised!")
                              .line("")
                              .shopPage(800, "8")
                              .line("Bought!")
                              .line("")
                              .shopPage(0)
                              .page());
    EXPECT_EQ(state.ship.maxArmour, 200);
    EXPECT_EQ(state.ship.armour, 150) << "a damaged ship stays damaged by the same amount";
    EXPECT_EQ(state.ship.halfBombs, 1) << "the half bomb costs 4 times the new maximum";
    EXPECT_EQ(state.ship.credits, 0);
}

struct OfferCase {
    const char* label;
    const char* choice;
    long long amount;
    const std::string* question;
};

const std::vector<OfferCase> offers{
    {"repair", "1", 90, &repairQuestion},
    {"upgrade", "7", 300, &upgradeQuestion},
};

constexpr Ship damagedShip{60, 150, 1000};

TEST(OfferAnswer, DecliningReturnsToTheShopPageCleared) {
    for (const OfferCase& offer : offers) {
        for (const char* answer : {"n", "N"}) {
            SCOPED_TRACE(std::string(offer.label) + ", answer " + answer);
            test::Rig rig;
            GameState state = startState();
            setDifficulty(state.ship, damagedShip.armour, damagedShip.maxArmour, damagedShip.credits);
            rig.keyboard.type(std::string(offer.choice) + "\r" + answer + "\r");

            EXPECT_FALSE(test::playShop(rig, state, {Screen::ShopScreen}).has_value());
            EXPECT_EQ(rig.page(), Transcript().shopPage(1000).page());
            EXPECT_EQ(state.ship.armour, 60);
            EXPECT_EQ(state.ship.maxArmour, 150);
            EXPECT_EQ(state.ship.credits, 1000);
        }
    }
}

TEST(OfferAnswer, AnyOtherAnswerShowsTheSameOfferAgain) {
    for (const OfferCase& offer : offers) {
        for (const char* answer : {"yes", "", "no", "x"}) {
            SCOPED_TRACE(std::string(offer.label) + ", answer \"" + answer + "\"");
            test::Rig rig;
            GameState state = startState();
            setDifficulty(state.ship, damagedShip.armour, damagedShip.maxArmour, damagedShip.credits);
            rig.keyboard.type(std::string(offer.choice) + "\r" + answer + "\r");

            EXPECT_FALSE(test::playShop(rig, state, {Screen::ShopScreen}).has_value());
            EXPECT_EQ(rig.page(), Transcript().offerPage(offer.amount, *offer.question).page())
                << "the console is cleared and the offer shown once more";
            EXPECT_EQ(state.ship.armour, 60);
            EXPECT_EQ(state.ship.maxArmour, 150);
            EXPECT_EQ(state.ship.credits, 1000);
        }
    }
}

TEST(OfferAnswer, TooFewCreditsAreRefusedAndNothingChanges) {
    for (const OfferCase& offer : offers) {
        SCOPED_TRACE(offer.label);
        test::Rig rig;
        GameState state = startState();
        setDifficulty(state.ship, damagedShip.armour, damagedShip.maxArmour, static_cast<Single>(offer.amount - 1));
        rig.keyboard.type(std::string(offer.choice) + "\ry\r");

        EXPECT_EQ(test::playShop(rig, state, {Screen::ShopScreen}), (Next{Screen::KeyWait}));
        EXPECT_EQ(
            rig.page(),
            Transcript().offerPage(offer.amount, *offer.question, "y").line("Not Enough CREDITS!!").line("").page());
        EXPECT_EQ(state.ship.armour, 60);
        EXPECT_EQ(state.ship.maxArmour, 150);
        EXPECT_EQ(state.ship.credits, static_cast<Single>(offer.amount - 1));
    }
}

} // namespace
} // namespace quellix
