#include "game/screens.hpp"

namespace quellix {

// Unfinished: this screen is built by a later change. It says so, waits for a key and goes back.
Next upgradeOffer(GameState&, Console& console, Entry) {
    console.clearScreen();
    console.printText("This screen is not built yet. Press a key.", EndMark::Newline);
    console.waitForKey();
    return {Screen::StatusScreen};
}

} // namespace quellix
