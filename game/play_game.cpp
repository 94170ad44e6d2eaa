#include "game/play_game.hpp"

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/screen_loop.hpp"

namespace quellix {

PlayedGame playGame(const Devices& devices) {
    Console console(devices.keyboard, devices.clock, devices.display);
    GameState state = startState();
    const int exitStatus = runScreenLoop(state, console);
    return {exitStatus, console.screen()};
}

} // namespace quellix
