// The player's attack: one hit line a shot of the equipped weapon, until the weapon's speed is used
// up or the opponent is beaten.
#include "combat/battle_steps.hpp"

namespace quellix {
namespace {

void printHitLine(Console& console, Single damage, const Opponent& opponent) {
    console.printText("You did", EndMark::Stay);
    console.printNumber(damage, EndMark::Stay);
    console.printText("to ", EndMark::Stay);
    console.printText(opponent.name, EndMark::Newline);
}

} // namespace

Next playerAttack(GameState& state, Console& console) {
    ShipState& ship = state.ship;
    Opponent& opponent = state.opponent;
    console.clearScreen();
    // The counter is tested for equality before each hit; the weapon speeds are whole numbers from 1 up.
    for (Single hits = 0; hits != ship.weaponSpeed; hits = toSingle(Working{hits} + 1)) {
        const Working roll = hitRoll(console.random());
        const Single damage = toSingle(atLeastZero(roll - (2 + Working{opponent.defence}) + ship.weaponDamage));
        printHitLine(console, damage, opponent);
        opponent.armour = toSingle(Working{opponent.armour} - damage);
        // The beating hit ends the attack at once: no further hits, and the opponent gets no turn.
        if (opponent.armour <= 0) return winBattle(state, console);
    }
    return enemyTurn(state, console);
}

} // namespace quellix
