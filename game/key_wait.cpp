#include "game/screens.hpp"

namespace quellix {

// One key, discarded, before the status page: it lets the page above be read first.
Next keyWait(GameState&, Console& console, Entry) {
    console.waitForKey();
    return {Screen::StatusScreen, Entry::Fresh};
}

} // namespace quellix
