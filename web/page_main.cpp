// Quellix in a browser page: wires the page's devices to the console, runs the screen loop and
// tells the page how the game ended. Started by the page's script, once per game.
#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/screen_loop.hpp"
#include "web/page_devices.hpp"

#include <emscripten/emscripten.h>

#include <exception>

EM_JS(void, quellix_game_ended, (int status), { Module.page.gameEnded(status); })
EM_JS(void, quellix_game_failed, (const char* what), { Module.page.gameFailed(UTF8ToString(what)); })

int main() {
    try {
        quellix::web::PageKeyboard keyboard;
        quellix::web::PageClock clock;
        quellix::web::PageDisplay display;
        quellix::Console console(keyboard, clock, display);
        quellix::GameState state = quellix::startState();
        const int status = quellix::runScreenLoop(state, console);
        quellix_game_ended(status);
        return status;
    } catch (const std::exception& fault) {
        quellix_game_failed(fault.what());
        return 70;
    }
}
