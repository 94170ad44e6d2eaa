// The refusal of a purchase, a repair or an upgrade that the credits do not cover.
#include "shop/shop_steps.hpp"

namespace quellix {

Next notEnoughCredits(Console& console) {
    console.printText("Not Enough CREDITS!!", EndMark::Newline);
    console.printText("", EndMark::Newline);
    // Nothing has changed; the visit ends with a key press and the status screen, not the shop.
    return {Screen::KeyWait};
}

} // namespace quellix
