#pragma once
// The one record of a run, and the constant tables it reads.
#include "console/numbers.hpp"
#include "game/screen.hpp"

#include <array>
#include <string>
#include <string_view>

namespace quellix {

struct WeaponSpec {
    std::string_view name;
    Single speed;
    Single damage;
};

// Rows 1 to 6; the row number is also the status-menu choice that equips it.
inline constexpr std::array<WeaponSpec, 6> WeaponTable{{
    {"particle beam", 3, 16},
    {"Mini laser gun", 7, 9},
    {"Guided missles", 15, 5},
    {"Light bombs", 4, 14},
    {"Heavy bombs", 2, 31},
    {"Ion cannon", 1, 74},
}};

// Entries 1 to 10.
inline constexpr std::array<std::string_view, 10> EnemyNames{{
    "Space pirate!",
    "Giant eye!",
    "Infested ship!",
    "Armed probe!",
    "Mothership!",
    "Floating turret!",
    "Zoomer!",
    "R-fighter!",
    "Space octopus",
    "Amoured shuttle",
}};

// Row n of the weapon table and entry n of the enemy names, counted from 1 as the game counts them.
constexpr const WeaponSpec& weaponRow(int row) { return WeaponTable.at(static_cast<std::size_t>(row - 1)); }
constexpr std::string_view enemyName(int entry) { return EnemyNames.at(static_cast<std::size_t>(entry - 1)); }

// The status-menu choice that adds maxArmour to the credits. A setting of the program: the menu never
// shows it.
inline constexpr Single hiddenCreditChoice = 731;

enum class EncounterMode { Stealth = 5, Normal = 4, WhoCares = 3 };

constexpr Single modeValue(EncounterMode mode) noexcept { return static_cast<Single>(static_cast<int>(mode)); }

struct ShipState {
    Single armour = 0;
    Single maxArmour = 0;
    Single credits = 0;
    std::string weaponName;
    Single weaponSpeed = 0;
    Single weaponDamage = 0;
    Single halfBombs = 0;
    Single midBombs = 0;
    Single bigBombs = 0;
    Single armourDowns = 0;
    Single repairs = 0;
    Long posX = 0; // the row, "X:"; North subtracts 1
    Long posY = 0; // the column, "Y:"; West subtracts 1
    Single mode = 0;
    std::string modeName;
    Single ownsMiniLaser = 0;
    Single ownsGuidedMissiles = 0;
    Single ownsLightBombs = 0;
    Single ownsHeavyBombs = 0;
    Single ownsIonCannon = 0;
};

struct Opponent {
    std::string name;
    Single armour = 0;
    Single maxArmour = 0;
    Single strength = 0;
    Single attacks = 0;
    Single defence = 0;
};

struct GameState {
    ShipState ship;
    Single objectiveState = 0; // 2 while the objective waits, 4 once beaten
    Single shuttleState = 0;   // 1 while the strong opponent waits at its sector, 0 once met
    Single octopusState = 0;
    Single hurricaneState = 0;
    Single cycloneState = 0;
    Opponent opponent;
    Screen screen = Screen::WelcomeScreen;
};

// A GameState with every start value, set in the start-up order.
GameState startState();

// Sets armour, maxArmour and credits, in that order, to one difficulty's values.
void setDifficulty(ShipState& ship, Single armour, Single maxArmour, Single credits) noexcept;

// Copies weapon table row 1 to 6 into weaponSpeed, weaponDamage and weaponName.
void equip(ShipState& ship, int row);

// The status text of an encounter mode value: "stealth", "Normal" or "Who gives"; empty for others.
std::string_view modeText(Single mode) noexcept;

} // namespace quellix
