#include "game/screens.hpp"

namespace quellix {

// The closing lines, below whatever the screen holds (the status page after the quit command, the
// last hit line after a defeat), then the end of the run.
Next gameEnd(GameState&, Console& console, Entry) {
    console.printText("Your ship is blown to a million bits!", EndMark::Newline);
    console.printText("Hope you had fun playing Quellix", EndMark::Newline);
    console.endProgram();
}

} // namespace quellix
