#include "game/screens.hpp"

namespace quellix {

// The encounter mode. Answers above 3 or below 1 show the page again; a fraction from 1 to 3 passes
// both tests, matches none of the three and leaves the mode as it was.
Next modeScreen(GameState& state, Console& console, Entry) {
    Single answer = 0;
    do {
        console.clearScreen();
        console.printText("What mode do you want to change to?", EndMark::Newline);
        answer = console.inputNumber("<1> Stealth, <2> Normal or <3> Who cares");
    } while (answer > 3 || answer < 1);
    if (answer == 1) state.ship.mode = modeValue(EncounterMode::Stealth);
    if (answer == 2) state.ship.mode = modeValue(EncounterMode::Normal);
    if (answer == 3) state.ship.mode = modeValue(EncounterMode::WhoCares);
    return {Screen::StatusScreen, Entry::Fresh};
}

} // namespace quellix
