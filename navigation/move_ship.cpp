#include "navigation/move_ship.hpp"

#include <cstddef>
#include <limits>

namespace quellix {
namespace {

// A sector where a strong opponent (or the objective) waits while its landmark holds `present`.
struct FixedSector {
    Single GameState::*landmark;
    Single present;
    Long posY;
    Long posX;
    OpponentKind opponent;
};

constexpr std::array<FixedSector, 5> fixedSectors{{
    {&GameState::octopusState, 1, 18, 5, OpponentKind::SpaceOctopus},
    {&GameState::objectiveState, 2, 30, 30, OpponentKind::FloatingTurret},
    {&GameState::hurricaneState, 1, 10, 27, OpponentKind::HurricaneFighter},
    {&GameState::shuttleState, 1, 10, 11, OpponentKind::AmouredShuttle},
    {&GameState::cycloneState, 1, 10, 26, OpponentKind::CycloneFighter},
}};

// The opponents a region's roll picks from: a roll of the table's size, value v giving entry v.
constexpr std::array northEastRoll{OpponentKind::Mothership, OpponentKind::Zoomer, OpponentKind::RFighter,
                                   OpponentKind::ArmedProbe};
constexpr std::array innerRoll{OpponentKind::SpacePirate, OpponentKind::GiantEye, OpponentKind::ArmedProbe,
                               OpponentKind::SpacePirate, OpponentKind::GiantEye};
constexpr std::array outerRoll{OpponentKind::ArmedProbe, OpponentKind::GiantEye, OpponentKind::InfestedShip,
                               OpponentKind::InfestedShip, OpponentKind::InfestedShip};

template <std::size_t Count>
OpponentKind rollFor(const std::array<OpponentKind, Count>& opponents, Random& random) noexcept {
    const Working value = random.rollOf(static_cast<int>(Count));
    // A roll lies from 1 to Count; the guard only keeps a faulty generator from reading past the table.
    const std::size_t entry =
        value >= 1 && value <= static_cast<Working>(Count) ? static_cast<std::size_t>(value) - 1 : 0;
    return opponents[entry];
}

// One step along a coordinate, held at the limits of the 32-bit range instead of overflowing.
Long stepped(Long coordinate, int delta) noexcept {
    constexpr Long lowest = std::numeric_limits<Long>::min();
    constexpr Long highest = std::numeric_limits<Long>::max();
    if (delta < 0) return coordinate == lowest ? coordinate : coordinate - 1;
    return coordinate == highest ? coordinate : coordinate + 1;
}

Single strengthOf(const RosterRow& row, Random& random) noexcept {
    switch (row.strengthRule) {
    case StrengthRule::ZoomerRoll:
        // Straight after the armour draw, from the same seeding: no reseed in between.
        return toSingle(floorOf(Working{random.randomFraction()} * 3) + 3);
    case StrengthRule::ParticleBeamDamage: return weaponRow(1).damage;
    case StrengthRule::Constant: break;
    }
    return row.strength;
}

} // namespace

void stepShip(ShipState& ship, Direction direction) noexcept {
    switch (direction) {
    case Direction::North: ship.posX = stepped(ship.posX, -1); break;
    case Direction::South: ship.posX = stepped(ship.posX, +1); break;
    case Direction::West: ship.posY = stepped(ship.posY, -1); break;
    case Direction::East: ship.posY = stepped(ship.posY, +1); break;
    }
}

std::optional<OpponentKind> checkFixedSectors(const GameState& state) noexcept {
    for (const FixedSector& sector : fixedSectors) {
        if (state.*sector.landmark == sector.present && state.ship.posY == sector.posY &&
            state.ship.posX == sector.posX) {
            return sector.opponent;
        }
    }
    return std::nullopt;
}

bool rollEncounter(const ShipState& ship, Random& random) noexcept {
    // mode is always 5, 4 or 3 (only the mode screen sets it), so it converts to the count exactly.
    return random.rollOf(static_cast<int>(roundToLong(ship.mode))) == 2;
}

EncounterRegion regionOf(Long posX, Long posY) noexcept {
    if (posX < 10 && posY > 20) return EncounterRegion::NorthEast;
    if (posX < 31 && posY < 30 && posX > -10 && posY > -10) return EncounterRegion::Inner;
    if (posX < 0) return EncounterRegion::Outer;
    if (posY < -10 || posY > 31) return EncounterRegion::Far;
    return EncounterRegion::Outer;
}

OpponentKind regionOpponent(EncounterRegion region, Random& random) noexcept {
    switch (region) {
    case EncounterRegion::NorthEast: return rollFor(northEastRoll, random);
    case EncounterRegion::Inner: return rollFor(innerRoll, random);
    case EncounterRegion::Outer: return rollFor(outerRoll, random);
    case EncounterRegion::Far: break;
    }
    return OpponentKind::ArmedProbe;
}

void setUpOpponent(GameState& state, Random& random, const RosterRow& row) {
    // The strong opponent is gone from its sector whatever the battle brings, a retreat included.
    if (row.landmark != nullptr) state.*row.landmark = 0;
    Opponent& opponent = state.opponent;
    opponent.armour = row.drawCount == 0 ? row.armour : toSingle(random.drawOf(row.drawCount, row.drawBase));
    opponent.maxArmour = opponent.armour;
    opponent.strength = strengthOf(row, random);
    opponent.attacks = row.attacks;
    opponent.name = std::string(row.name);
    opponent.defence = row.defence;
}

Next moveShip(GameState& state, Console& console, Direction direction) {
    stepShip(state.ship, direction);
    Random& random = console.random();
    std::optional<OpponentKind> met = checkFixedSectors(state);
    if (!met) {
        if (!rollEncounter(state.ship, random)) return {Screen::StatusScreen, Entry::Fresh};
        met = regionOpponent(regionOf(state.ship.posX, state.ship.posY), random);
    }
    setUpOpponent(state, random, rosterRow(*met));
    return {Screen::BattleScreen, Entry::Fresh};
}

} // namespace quellix
