// Quellix: wires the real terminal to the console and runs the screen loop.
#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/screen_loop.hpp"
#include "platform/terminal.hpp"

#include <cstdio>
#include <exception>

namespace {

int play() {
    quellix::Terminal terminal;
    quellix::Console console(terminal.keyboard(), terminal.clock(), terminal.display());
    quellix::GameState state = quellix::startState();
    const int status = quellix::runScreenLoop(state, console);
    terminal.close();
    return status;
}

} // namespace

int main() {
    try {
        return play();
    } catch (const quellix::TerminalUnavailable& unavailable) {
        std::fprintf(stderr, "quellix: %s\n", unavailable.what());
        return 1;
    } catch (const std::exception& fault) {
        // The terminal is back to normal by now: the session ended while the fault unwound.
        std::fprintf(stderr, "quellix: internal error: %s\n", fault.what());
        return 70;
    }
}
