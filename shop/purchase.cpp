// A purchase on the shop page: the price, the refusal or the goods, the message, the page below.
#include "shop/shop_steps.hpp"

namespace quellix {
namespace {

Working priceOf(const Price& price, const ShipState& ship) noexcept {
    return Working{price.fixed} + Working{price.perMaxArmour} * ship.maxArmour;
}

void hand(Single& field, Gain gain) noexcept { field = gain == Gain::Owned ? Single{1} : toSingle(Working{field} + 1); }

} // namespace

Next purchase(GameState& state, Console& console, const Purchase& offer) {
    ShipState& ship = state.ship;
    const Working price = priceOf(offer.price, ship);
    // A price equal to the credits still buys.
    if (ship.credits < price) return notEnoughCredits(console);
    hand(ship.*offer.field, offer.gain);
    ship.credits = toSingle(ship.credits - price);
    console.printText(offer.message, EndMark::Newline);
    for (int line = 0; line < offer.emptyLines; ++line) console.printText("", EndMark::Newline);
    return {Screen::ShopScreen, Entry::Continued};
}

} // namespace quellix
