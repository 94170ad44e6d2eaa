// The confirmation page that the repair and the upgrade share: the amount, a yes or no, and the deal.
#include "console/text_field.hpp"
#include "shop/shop_steps.hpp"

namespace quellix {

Next confirmOffer(GameState& state, Console& console, const OfferTerms& terms) {
    ShipState& ship = state.ship;
    console.clearScreen();
    // Worked out when the page is shown and kept until "y" pays it.
    const Working amount = terms.amount(ship);
    console.printText("It will cost you", EndMark::Stay);
    console.printNumber(toSingle(amount), EndMark::Stay);
    console.printText("credits", EndMark::Newline);
    const std::string answer = lowerCase(console.inputText(terms.question));
    if (answer == "n") return {Screen::ShopScreen, Entry::Fresh};
    // Any other answer, the empty one included, shows the same offer again, worked out anew.
    if (answer != "y") return {terms.screen, Entry::Fresh};
    if (ship.credits < amount) return notEnoughCredits(console);
    terms.effect(ship);
    ship.credits = toSingle(ship.credits - amount);
    console.printText(terms.message, EndMark::Newline);
    console.printText("", EndMark::Newline);
    return {Screen::ShopScreen, Entry::Continued};
}

} // namespace quellix
