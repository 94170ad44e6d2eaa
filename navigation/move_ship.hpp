#pragma once
// Moving the ship one sector, and what a move can bring on: the strong opponents waiting at fixed
// sectors, the encounter roll, the region the ship is in and the opponent it meets there.
#include "console/console.hpp"
#include "game/game_state.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace quellix {

// North and South change the row posX; West and East change the column posY.
enum class Direction { North, South, West, East };

enum class EncounterRegion { NorthEast, Inner, Outer, Far };

// The rows of the opponent roster, in its order.
enum class OpponentKind {
    SpaceOctopus,
    FloatingTurret,
    HurricaneFighter,
    AmouredShuttle,
    CycloneFighter,
    Mothership,
    Zoomer,
    RFighter,
    ArmedProbe,
    SpacePirate,
    GiantEye,
    InfestedShip,
};

// How a roster row comes by its strength.
enum class StrengthRule {
    Constant,           // the row's strength
    ZoomerRoll,         // floorOf(fraction × 3) + 3 from the armour draw's seeding, with no reseed
    ParticleBeamDamage, // the damage of weapon table row 1, read when the opponent is set up
};

struct RosterRow {
    std::string_view name;
    Single GameState::*landmark; // the landmark value set to 0 when this opponent is met, or none
    Single armour;               // the constant armour, when drawCount is 0
    int drawCount;               // otherwise the armour is a draw of drawCount from drawBase
    int drawBase;
    StrengthRule strengthRule;
    Single strength; // when the rule is Constant
    Single attacks;
    Single defence;
};

// clang-format off
// An armour with a draw count of 0 is the row's constant; otherwise it is a draw of count from base.
inline constexpr std::array<RosterRow, 12> OpponentRoster{{
    // name               landmark                     armour count base  strength rule                 strength attacks defence
    {enemyName(9),        &GameState::octopusState,    1000,  0,    0,  StrengthRule::Constant,            30, 1,  6}, // Space octopus
    {enemyName(6),        nullptr,                     2750,  0,    0,  StrengthRule::Constant,            30, 2,  6}, // Floating turret!
    {"Hurricane fighter", &GameState::hurricaneState,   300,  0,    0,  StrengthRule::Constant,            27, 2,  3},
    {enemyName(10),       &GameState::shuttleState,     180,  0,    0,  StrengthRule::Constant,           900, 1, 40}, // Amoured shuttle
    {"Cyclone fighter",   &GameState::cycloneState,     300,  0,    0,  StrengthRule::Constant,            20, 3,  2},
    {enemyName(5),        nullptr,                        0, 20,  400,  StrengthRule::Constant,            45, 1,  7}, // Mothership!
    {enemyName(7),        nullptr,                        0, 10,   75,  StrengthRule::ZoomerRoll,           0, 8,  1}, // Zoomer!
    {enemyName(8),        nullptr,                        0, 20,   10,  StrengthRule::Constant,            22, 1, 12}, // R-fighter!
    {enemyName(4),        nullptr,                        0, 50,   14,  StrengthRule::Constant,             3, 8,  1}, // Armed probe!
    {enemyName(1),        nullptr,                        0, 20,   65,  StrengthRule::ParticleBeamDamage,   0, 2,  2}, // Space pirate!
    {enemyName(2),        nullptr,                        0, 25,  142,  StrengthRule::Constant,            14, 1,  6}, // Giant eye!
    {enemyName(3),        nullptr,                        0, 20,  125,  StrengthRule::Constant,            22, 2,  4}, // Infested ship!
}};
// clang-format on

constexpr const RosterRow& rosterRow(OpponentKind kind) noexcept {
    return OpponentRoster[static_cast<std::size_t>(kind)];
}

// The new position of one move. There are no bounds; a move that would pass the limit of the 32-bit
// range leaves that coordinate where it is (no wrap to the far end, no overflow), and the fixed-sector
// tests and the encounter roll follow it as after any other move.
void stepShip(ShipState& ship, Direction direction) noexcept;

// The five fixed sectors, tested in order on the ship's position: the first whose opponent is still
// there names it.
std::optional<OpponentKind> checkFixedSectors(const GameState& state) noexcept;

// A roll of mode; 2 means an encounter.
bool rollEncounter(const ShipState& ship, Random& random) noexcept;

// The ordered, strict region rules.
EncounterRegion regionOf(Long posX, Long posY) noexcept;

// The opponent met in a region: a roll of the region's size, or none for the far region.
OpponentKind regionOpponent(EncounterRegion region, Random& random) noexcept;

// Fills every field of the opponent from its roster row, the landmark set to 0 first.
void setUpOpponent(GameState& state, Random& random, const RosterRow& row);

// One move and what it brings on: the battle, entered fresh, or the status page again.
Next moveShip(GameState& state, Console& console, Direction direction);

} // namespace quellix
