#include "game/screen_loop.hpp"

#include "game/screens.hpp"

#include <cstddef>

namespace quellix {

int runScreenLoop(GameState& state, Console& console) {
    Entry entry = Entry::Fresh;
    try {
        for (;;) {
            const Next next = screenHandlers[static_cast<std::size_t>(state.screen)].handler(state, console, entry);
            state.screen = next.screen;
            entry = next.entry;
        }
    } catch (const ProgramEnd& end) {
        console.present();
        return end.exitStatus;
    }
}

} // namespace quellix
