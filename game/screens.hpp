#pragma once
// Every screen's handler. Each takes the one GameState and the console, and returns what comes next.
#include "console/console.hpp"
#include "game/game_state.hpp"

namespace quellix {

using ScreenHandler = Next (*)(GameState& state, Console& console, Entry entry);

Next welcomeScreen(GameState& state, Console& console, Entry entry);
Next statusScreen(GameState& state, Console& console, Entry entry);
Next modeScreen(GameState& state, Console& console, Entry entry);
Next keyWait(GameState& state, Console& console, Entry entry);
Next gameEnd(GameState& state, Console& console, Entry entry);
Next mapScreen(GameState& state, Console& console, Entry entry);
Next battleScreen(GameState& state, Console& console, Entry entry);
Next itemMenu(GameState& state, Console& console, Entry entry);
Next shopScreen(GameState& state, Console& console, Entry entry);
Next repairOffer(GameState& state, Console& console, Entry entry);
Next upgradeOffer(GameState& state, Console& console, Entry entry);

} // namespace quellix
