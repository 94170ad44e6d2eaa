// The battle item menu: the items the ship carries, one of them used instead of an attack.
#include "combat/battle_steps.hpp"
#include "game/screens.hpp"

#include <array>
#include <string_view>

namespace quellix {
namespace {

using Count = Single ShipState::*;

// The listing, in this order, of the items whose count is not 0.
struct CarriedItem {
    std::string_view label;
    Count count;
};

constexpr std::array<CarriedItem, 5> carriedItems{{
    {"<1> Half bomb:", &ShipState::halfBombs},
    {"<2> Mid bomb:", &ShipState::midBombs},
    {"<3> Big bomb:", &ShipState::bigBombs},
    {"<4> Amour down:", &ShipState::armourDowns},
    {"<5> Repair:", &ShipState::repairs},
}};

// The three bombs share one sequence and differ in their first line and their damage.
struct Bomb {
    std::string_view firstLine;
    Working (*damage)(const Opponent& opponent);
};

// Half the opponent's armour, rounded down; the armour is always whole, so the conversion is exact.
Working halfOfArmour(const Opponent& opponent) noexcept { return longDivide(roundToLong(opponent.armour), 2); }
// Neither has a floor of 0, unlike a weapon hit.
Working midBombDamage(const Opponent& opponent) noexcept { return 120 - Working{opponent.defence}; }
Working bigBombDamage(const Opponent& opponent) noexcept { return 250 - Working{opponent.defence}; }

constexpr Bomb halfBomb{"You used a halfbomb on ", halfOfArmour};
constexpr Bomb midBomb{"You used a midbomb on ", midBombDamage};
constexpr Bomb bigBomb{"You used a bigbomb on ", bigBombDamage};

Next dropBomb(const Bomb& bomb, GameState& state, Console& console) {
    Opponent& opponent = state.opponent;
    console.printText(bomb.firstLine, EndMark::Stay);
    console.printText(opponent.name, EndMark::Newline);
    const Working damage = bomb.damage(opponent);
    console.printText("Dealt", EndMark::Stay);
    console.printNumber(toSingle(damage), EndMark::Stay);
    console.printText("damage", EndMark::Newline);
    opponent.armour = toSingle(opponent.armour - damage);
    if (opponent.armour <= 0) return winBattle(state, console);
    return enemyTurn(state, console);
}

Next useHalfBomb(GameState& state, Console& console) { return dropBomb(halfBomb, state, console); }
Next useMidBomb(GameState& state, Console& console) { return dropBomb(midBomb, state, console); }
Next useBigBomb(GameState& state, Console& console) { return dropBomb(bigBomb, state, console); }

// The lowered defence lasts for the rest of the battle; it never goes below 0.
Next useArmourDown(GameState& state, Console& console) {
    Opponent& opponent = state.opponent;
    console.printText("You used amourdown on ", EndMark::Stay);
    console.printText(opponent.name, EndMark::Newline);
    opponent.defence = toSingle(atLeastZero(Working{opponent.defence} - 3));
    console.printText("Enemy defense fell by 3 (min. 0)", EndMark::Newline);
    return enemyTurn(state, console);
}

// Half the maximum armour, rounded down, never beyond the maximum.
Next useRepairKit(GameState& state, Console& console) {
    ShipState& ship = state.ship;
    console.printText("Repairing...", EndMark::Newline);
    ship.armour = toSingle(Working{ship.armour} + longDivide(roundToLong(ship.maxArmour), 2));
    if (ship.armour > ship.maxArmour) ship.armour = ship.maxArmour;
    console.printText("Your amour increased by  half your mxam ", EndMark::Newline);
    return enemyTurn(state, console);
}

// A usable choice: its number and an item of that kind still carried.
struct ItemChoice {
    Single choice;
    Count count;
    Next (*use)(GameState&, Console&);
};

// Walked in this order after the choice 6, first match wins.
constexpr std::array<ItemChoice, 5> itemChoices{{
    {2, &ShipState::midBombs, useMidBomb},
    {1, &ShipState::halfBombs, useHalfBomb},
    {3, &ShipState::bigBombs, useBigBomb},
    {4, &ShipState::armourDowns, useArmourDown},
    {5, &ShipState::repairs, useRepairKit},
}};

constexpr Single backChoice = 6;

void printCarriedItems(const ShipState& ship, Console& console) {
    for (const CarriedItem& item : carriedItems) {
        if (ship.*item.count == 0) continue;
        console.printText(item.label, EndMark::Stay);
        console.printNumber(ship.*item.count, EndMark::Newline);
    }
    console.printText("<6> back", EndMark::Newline);
}

} // namespace

Next itemMenu(GameState& state, Console& console, Entry) {
    // Printed below the battle page and its answer; this menu never clears.
    printCarriedItems(state.ship, console);
    const Single choice = console.inputNumber("");
    if (choice == backChoice) return {Screen::BattleScreen, Entry::Fresh};
    for (const ItemChoice& row : itemChoices) {
        Single& count = state.ship.*row.count;
        if (choice != row.choice || count == 0) continue;
        count = toSingle(Working{count} - 1); // each use takes its item first
        return row.use(state, console);
    }
    // Any other number, or an item the ship does not carry, ends the game on the spot.
    console.endProgram();
}

} // namespace quellix
