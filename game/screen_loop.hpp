#pragma once
#include "console/console.hpp"
#include "game/game_state.hpp"

namespace quellix {

// Runs the handler of state.screen, takes the screen it returns as the new current one, and
// repeats until a handler ends the program. Presents the last page and returns the exit status.
int runScreenLoop(GameState& state, Console& console);

} // namespace quellix
