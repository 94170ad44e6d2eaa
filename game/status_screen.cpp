#include "game/screens.hpp"
#include "navigation/move_ship.hpp"

#include <array>
#include <string_view>

namespace quellix {
namespace {

// An equip line is shown, and its choice taken, only while the ship owns that weapon; the particle
// beam needs no flag.
struct EquipLine {
    const Single ShipState::*owned;
    std::string_view text;
};

constexpr std::array<EquipLine, 6> equipLines{{
    {nullptr, "<1> Equip Particle beam"},
    {&ShipState::ownsMiniLaser, "<2> Equip Mini laser gun"},
    {&ShipState::ownsGuidedMissiles, "<3> Equip Guided Missles"},
    {&ShipState::ownsLightBombs, "<4> Equip Light bombs"},
    {&ShipState::ownsHeavyBombs, "<5> Equip heavy bombs"},
    {&ShipState::ownsIonCannon, "<6> Equip Ion Cannon"},
}};

constexpr std::array<std::string_view, 8> commandLines{
    "<7> Buy!", "<8> North", "<9> South", "<10> West", "<11> East", "<12> Change mode", "<13> QUIT ", "<0> MAP",
};

bool owns(const ShipState& ship, const Single ShipState::*flag) noexcept { return flag == nullptr || ship.*flag == 1; }

// A mode that is none of the three leaves the text as it was.
void refreshModeName(ShipState& ship) {
    if (const std::string_view text = modeText(ship.mode); !text.empty()) ship.modeName = text;
}

void drawStatusPage(ShipState& ship, Console& console) {
    console.clearScreen();
    console.printText("", EndMark::Newline);
    console.printText("", EndMark::Newline);
    console.printText("Amour", EndMark::Stay);
    console.printNumber(ship.armour, EndMark::Stay);
    console.printText("/", EndMark::Stay);
    console.printNumber(ship.maxArmour, EndMark::Newline);
    console.printText("", EndMark::Newline);
    console.printText("Weapon:", EndMark::Stay);
    console.printText(ship.weaponName, EndMark::Stay);
    console.printText("   Half bombs:", EndMark::Stay);
    console.printNumber(ship.halfBombs, EndMark::Newline);
    console.printText("Weapon speed:", EndMark::Stay);
    console.printNumber(ship.weaponSpeed, EndMark::Stay);
    console.printText("       Midbombs:", EndMark::Stay);
    console.printNumber(ship.midBombs, EndMark::Newline);
    console.printText("Weapon damage:", EndMark::Stay);
    console.printNumber(ship.weaponDamage, EndMark::Stay);
    console.printText("     Bigbombs:", EndMark::Stay);
    console.printNumber(ship.bigBombs, EndMark::Newline);
    console.printText("Credits:", EndMark::Stay);
    console.printNumber(ship.credits, EndMark::Stay);
    console.printText("         Amour downs:", EndMark::Stay);
    console.printNumber(ship.armourDowns, EndMark::Newline);
    // The row posX first, the column posY second.
    console.printText("X:", EndMark::Stay);
    console.printLong(ship.posX, EndMark::Stay);
    console.printText("  Y:", EndMark::Stay);
    console.printLong(ship.posY, EndMark::Stay);
    console.printText("           Repairs:", EndMark::Stay);
    console.printNumber(ship.repairs, EndMark::Newline);
    refreshModeName(ship);
    console.printText("Mode:", EndMark::Stay);
    console.printText(ship.modeName, EndMark::Newline);
    console.printText("", EndMark::Newline);
    for (const EquipLine& line : equipLines) {
        if (owns(ship, line.owned)) console.printText(line.text, EndMark::Newline);
    }
    for (std::string_view line : commandLines) console.printText(line, EndMark::Newline);
    console.printText("", EndMark::Newline);
}

constexpr Next statusPage{Screen::StatusScreen, Entry::Fresh};

Next addHiddenCredits(GameState& state, Console&) {
    state.ship.credits = toSingle(Working{state.ship.credits} + state.ship.maxArmour);
    return statusPage;
}

template <int Row>
Next equipRow(GameState& state, Console&) {
    equip(state.ship, Row);
    return statusPage;
}

template <Direction Way>
Next move(GameState& state, Console& console) {
    return moveShip(state, console, Way);
}

template <Screen Target>
Next open(GameState&, Console&) {
    return {Target, Entry::Fresh};
}

// One row of the command menu: the choice, the weapon the ship must own for it (or none), and what
// it does. Walked in order; the first row that matches decides.
struct Command {
    Single choice;
    const Single ShipState::*owned;
    Next (*act)(GameState&, Console&);
};

constexpr std::array<Command, 15> commands{{
    {hiddenCreditChoice, nullptr, addHiddenCredits},
    {1, nullptr, equipRow<1>},
    {2, &ShipState::ownsMiniLaser, equipRow<2>},
    {3, &ShipState::ownsGuidedMissiles, equipRow<3>},
    {4, &ShipState::ownsLightBombs, equipRow<4>},
    {5, &ShipState::ownsHeavyBombs, equipRow<5>},
    {6, &ShipState::ownsIonCannon, equipRow<6>},
    {7, nullptr, open<Screen::ShopScreen>},
    {8, nullptr, move<Direction::North>},
    {9, nullptr, move<Direction::South>},
    {10, nullptr, move<Direction::West>},
    {11, nullptr, move<Direction::East>},
    {12, nullptr, open<Screen::ModeScreen>},
    {13, nullptr, open<Screen::GameEnd>},
    {0, nullptr, open<Screen::MapScreen>},
}};

// Exact equality only: fractions, negatives, unowned weapons and every other number match nothing
// and the page is drawn again.
Next dispatch(Single choice, GameState& state, Console& console) {
    for (const Command& command : commands) {
        if (choice == command.choice && owns(state.ship, command.owned)) return command.act(state, console);
    }
    return statusPage;
}

} // namespace

// The hub: the ship's state, the command menu and one numbered choice.
Next statusScreen(GameState& state, Console& console, Entry) {
    drawStatusPage(state.ship, console);
    const Single choice = console.inputNumber("");
    return dispatch(choice, state, console);
}

} // namespace quellix
