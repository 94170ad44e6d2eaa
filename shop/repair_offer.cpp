// The repair offer: the damage taken, paid for in credits, mended in full.
#include "game/screens.hpp"
#include "shop/shop_steps.hpp"

namespace quellix {
namespace {

Working damageTaken(const ShipState& ship) noexcept { return Working{ship.maxArmour} - ship.armour; }

void repairInFull(ShipState& ship) noexcept { ship.armour = ship.maxArmour; }

constexpr OfferTerms repairTerms{
    Screen::RepairOffer, damageTaken, "to fix your ship, proceed (Y/N)", repairInFull, "Fixed",
};

} // namespace

Next repairOffer(GameState& state, Console& console, Entry) { return confirmOffer(state, console, repairTerms); }

} // namespace quellix
