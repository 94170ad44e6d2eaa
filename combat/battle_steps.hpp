#pragma once
// The steps of a battle. Each prints on the current page, changes the ship and the opponent in
// place, and returns what comes next; a step that leads to another step returns what that one returns.
#include "console/console.hpp"
#include "game/game_state.hpp"

namespace quellix {

// The player's attack: a cleared page, up to weaponSpeed hits, then the victory or the enemy's turn.
Next playerAttack(GameState& state, Console& console);

// The attempt to leave: a roll of 3; anything but 2 escapes to the status screen.
Next retreat(GameState& state, Console& console);

// The opponent's hits, the objective's heal, then the battle page printed below.
Next enemyTurn(GameState& state, Console& console);

// The victory lines and the reward, then the key wait.
Next winBattle(GameState& state, Console& console);

// The objective opponent is known by its name alone.
inline bool isObjective(const Opponent& opponent) { return opponent.name == enemyName(6); }

// The roll of one hit, for either side: reseeded from the clock, a whole number from 0 to 3.
inline Working hitRoll(Random& random) noexcept {
    random.reseedFromClock();
    return floorOf(Working{random.randomFraction()} * 4);
}

// A hit never heals: damage that works out below 0 is 0.
constexpr Working atLeastZero(Working damage) noexcept { return damage < 0 ? Working{0} : damage; }

} // namespace quellix
