// The opponent's turn: `attacks` hits on the ship, the objective's heal, then the battle page again.
#include "combat/battle_steps.hpp"

namespace quellix {
namespace {

void printHitLine(Console& console, Single damage, const Opponent& opponent) {
    console.printText("You took", EndMark::Stay);
    console.printNumber(damage, EndMark::Stay);
    console.printText("from ", EndMark::Stay);
    console.printText(opponent.name, EndMark::Newline);
}

// The objective mends itself after every turn the ship survives, with no upper limit.
void healObjective(Opponent& opponent, Console& console) {
    console.printText(opponent.name, EndMark::Stay);
    console.printText("healed 20", EndMark::Newline);
    opponent.armour = toSingle(Working{opponent.armour} + 20);
}

} // namespace

Next enemyTurn(GameState& state, Console& console) {
    ShipState& ship = state.ship;
    Opponent& opponent = state.opponent;
    // The counter is tested for equality before each hit; every opponent has a whole number of attacks.
    for (Single hits = 0; hits != opponent.attacks; hits = toSingle(Working{hits} + 1)) {
        const Working roll = hitRoll(console.random());
        const Single damage = toSingle(atLeastZero(roll - 2 + opponent.strength));
        printHitLine(console, damage, opponent);
        ship.armour = toSingle(Working{ship.armour} - damage);
        // A destroyed ship ends the turn at once: no further hits and no heal. The game end prints
        // its lines below this one.
        if (ship.armour <= 0) return {Screen::GameEnd};
    }
    if (isObjective(opponent)) healObjective(opponent, console);
    return {Screen::BattleScreen, Entry::Continued};
}

} // namespace quellix
