#pragma once
// The shop's steps: the purchases of the shop page, the confirmation offers, and the refusal that
// both share.
#include "console/console.hpp"
#include "game/game_state.hpp"

#include <array>
#include <string_view>

namespace quellix {

// A price of fixed + perMaxArmour × maxArmour, worked out at the moment of the choice.
struct Price {
    Single fixed = 0;
    Single perMaxArmour = 0;
};

enum class Gain {
    Owned,   // a weapon: its ownership flag becomes 1, however often it is bought
    OneMore, // a battle item: its count goes up by 1
};

// One offer of the shop page that is bought on the spot.
struct Purchase {
    Single choice;
    Price price;
    Single ShipState::*field;
    Gain gain;
    std::string_view message;
    int emptyLines; // printed after the message, before the page comes back below it
};

inline constexpr std::array<Purchase, 10> purchases{{
    {2, {2000, 0}, &ShipState::ownsMiniLaser, Gain::Owned, "Bought!", 1},
    {3, {2740, 0}, &ShipState::ownsGuidedMissiles, Gain::Owned, "Bought!", 2},
    {4, {3000, 0}, &ShipState::ownsLightBombs, Gain::Owned, "bought!", 2},
    {5, {3500, 0}, &ShipState::ownsHeavyBombs, Gain::Owned, "Bought!", 2},
    {6, {4200, 0}, &ShipState::ownsIonCannon, Gain::Owned, "Bought!", 2},
    {8, {0, 4}, &ShipState::halfBombs, Gain::OneMore, "Bought!", 1},
    {9, {0, 1}, &ShipState::midBombs, Gain::OneMore, "Bought!", 1},
    {10, {0, 2}, &ShipState::bigBombs, Gain::OneMore, "Bought!", 1},
    {11, {0, 1}, &ShipState::armourDowns, Gain::OneMore, "Bought", 1},
    {12, {0, 3}, &ShipState::repairs, Gain::OneMore, "Bought!", 1},
}};

// Buys one offer of the table, or refuses when the credits fall short of its price.
Next purchase(GameState& state, Console& console, const Purchase& offer);

// "Not Enough CREDITS!!" and an empty line; the key wait then leads out of the shop.
Next notEnoughCredits(Console& console);

// What sets the repair apart from the upgrade: both follow one confirmation pattern.
struct OfferTerms {
    Screen screen; // the offer itself, shown again after an answer that is neither yes nor no
    Working (*amount)(const ShipState& ship);
    std::string_view question;
    void (*effect)(ShipState& ship);
    std::string_view message;
};

// The cleared page with the amount, the question, and the answer acted on.
Next confirmOffer(GameState& state, Console& console, const OfferTerms& terms);

} // namespace quellix
