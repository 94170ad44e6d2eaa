// The victory: the reward of the opponent's maximum armour and strength, then a key before the status.
#include "combat/battle_steps.hpp"

namespace quellix {

Next winBattle(GameState& state, Console& console) {
    const Opponent& opponent = state.opponent;
    console.printText("You won the battle!", EndMark::Newline);
    const Single reward = toSingle(Working{opponent.maxArmour} + opponent.strength);
    console.printText("You won", EndMark::Stay);
    console.printNumber(reward, EndMark::Stay);
    console.printText("credits!", EndMark::Newline);
    state.ship.credits = toSingle(Working{state.ship.credits} + reward);
    // Only the objective is marked beaten; the other landmarks were cleared when their battles began.
    if (isObjective(opponent)) state.objectiveState = 4;
    return {Screen::KeyWait};
}

} // namespace quellix
