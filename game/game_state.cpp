#include "game/game_state.hpp"

namespace quellix {

GameState startState() {
    GameState state;
    state.ship.mode = modeValue(EncounterMode::Stealth);
    state.objectiveState = 2;
    state.shuttleState = 1;
    state.octopusState = 1;
    state.hurricaneState = 1;
    state.cycloneState = 1;
    // The enemy names and the weapon table are constant data, fixed before any of this runs.
    state.ship.weaponName = std::string(weaponRow(1).name);
    state.ship.posY = 2;
    state.ship.posX = 30;
    state.ship.weaponSpeed = weaponRow(1).speed;
    state.ship.weaponDamage = weaponRow(1).damage;
    state.screen = Screen::WelcomeScreen;
    return state;
}

void setDifficulty(ShipState& ship, Single armour, Single maxArmour, Single credits) noexcept {
    ship.armour = armour;
    ship.maxArmour = maxArmour;
    ship.credits = credits;
}

void equip(ShipState& ship, int row) {
    const WeaponSpec& weapon = weaponRow(row);
    ship.weaponSpeed = weapon.speed;
    ship.weaponDamage = weapon.damage;
    ship.weaponName = std::string(weapon.name);
}

std::string_view modeText(Single mode) noexcept {
    if (mode == modeValue(EncounterMode::Stealth)) return "stealth";
    if (mode == modeValue(EncounterMode::Normal)) return "Normal";
    if (mode == modeValue(EncounterMode::WhoCares)) return "Who gives";
    return {};
}

} // namespace quellix
