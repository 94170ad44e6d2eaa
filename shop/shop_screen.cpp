// The shop page: the credits, thirteen numbered offers, and the choice acted on.
#include "game/screens.hpp"
#include "shop/shop_steps.hpp"

#include <array>
#include <string_view>

namespace quellix {
namespace {

// "<Cost>:" begins in column 26 on lines 1 to 12; the midbomb line ends with a blank.
constexpr std::array<std::string_view, 13> offerLines{{
    "<1> Repair ship          <Cost>: damage taken",
    "<2> Buy mini laser gun   <Cost>: $2000",
    "<3> Guided missles       <Cost>: $2740",
    "<4> Light bombs          <Cost>: $3000",
    "<5> Heavy bombs          <Cost>: $3500",
    "<6> Ion cannon           <Cost>: $4200",
    "<7> Increase amour level <Cost>: Max amour * 2",
    "<8> Halfbomb             <Cost>: Max amour * 4",
    "<9> Midbomb              <Cost>: Max amour ",
    "<10> Bigbomb             <Cost>: Max amour * 2",
    "<11> Amour down          <Cost>: Max amour",
    "<12> Repair              <Cost>: Max amour * 3",
    "<13> Main menu",
}};

// The choices that leave the page instead of buying on it.
struct Leave {
    Single choice;
    Next next;
};

constexpr std::array<Leave, 3> leaves{{
    {1, {Screen::RepairOffer}},
    {7, {Screen::UpgradeOffer}},
    {13, {Screen::StatusScreen}}, // straight back, with no key wait
}};

void printShopPage(const ShipState& ship, Console& console) {
    console.printText("", EndMark::Newline);
    console.printText("Credits:", EndMark::Stay);
    console.printNumber(ship.credits, EndMark::Newline);
    for (std::string_view line : offerLines) console.printText(line, EndMark::Newline);
}

} // namespace

Next shopScreen(GameState& state, Console& console, Entry entry) {
    if (entry == Entry::Fresh) console.clearScreen();
    printShopPage(state.ship, console);
    const Single choice = console.inputNumber("");
    // Each choice names one offer at most, so the two tables can be walked one after the other.
    for (const Leave& leave : leaves) {
        if (choice == leave.choice) return leave.next;
    }
    for (const Purchase& offer : purchases) {
        if (choice == offer.choice) return purchase(state, console, offer);
    }
    // 0, 14, 2.5, -1 and every other number that names no offer: the page again, cleared.
    return {Screen::ShopScreen, Entry::Fresh};
}

} // namespace quellix
