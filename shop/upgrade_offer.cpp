// The armour upgrade: twice the maximum armour in credits for 50 more of it, maximum and current alike.
#include "game/screens.hpp"
#include "shop/shop_steps.hpp"

namespace quellix {
namespace {

// Priced at the maximum before it is raised.
Working upgradePrice(const ShipState& ship) noexcept { return 2 * Working{ship.maxArmour}; }

// A damaged ship stays damaged by the same amount.
void raiseMaxArmour(ShipState& ship) noexcept {
    ship.maxArmour = toSingle(Working{ship.maxArmour} + 50);
    ship.armour = toSingle(Working{ship.armour} + 50);
}

constexpr OfferTerms upgradeTerms{
    Screen::UpgradeOffer, upgradePrice, "to raise your max amour by 50, proceed", raiseMaxArmour, "Amour raised!",
};

} // namespace

Next upgradeOffer(GameState& state, Console& console, Entry) { return confirmOffer(state, console, upgradeTerms); }

} // namespace quellix
