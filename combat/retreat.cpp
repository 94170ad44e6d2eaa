// The retreat: one chance in three of being caught, which gives the opponent its turn.
#include "combat/battle_steps.hpp"

namespace quellix {

Next retreat(GameState& state, Console& console) {
    const Working roll = console.random().rollOf(3);
    // The escape leaves the opponent and the landmarks as they are, and prints nothing of its own.
    if (roll != 2) return {Screen::StatusScreen};
    return enemyTurn(state, console);
}

} // namespace quellix
