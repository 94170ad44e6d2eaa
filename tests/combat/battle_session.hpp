#pragma once
// Plays the battle's own screens in memory, and the lines a battle prints, built from their parts.
#include "game/screens.hpp"
#include "tests/support/generator_model.hpp"
#include "tests/support/rig.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace quellix::test {

// Runs the battle page and the item menu from `next` until the battle hands over to another screen,
// and returns that; nothing when the keys ran out at one of the battle's own prompts.
inline std::optional<Next> playBattle(Rig& rig, GameState& state, Next next) {
    try {
        while (next.screen == Screen::BattleScreen || next.screen == Screen::ItemMenu) {
            const ScreenHandler handler = next.screen == Screen::BattleScreen ? battleScreen : itemMenu;
            next = handler(state, rig.console, next.entry);
        }
    } catch (const ScriptExhausted&) {
        return std::nullopt;
    }
    return next;
}

// The number text of a whole number: the sign character, the digits, one blank.
inline std::string number(long long value) {
    return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

inline constexpr const char* battlePrompt = "<A>ttack, <I>tem or <R>etreat?? ";

inline std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The battle page with the answer typed at its prompt (none: the keys ran out there).
inline std::vector<std::string> battlePage(long long shipArmour, long long foeArmour, const std::string& name,
                                           const std::string& answer = "") {
    return {trimmed("Your amour:" + number(shipArmour)), trimmed("Enemy's amour:" + number(foeArmour)),
            "Encountered:" + name, trimmed(battlePrompt + answer)};
}

inline std::string youDid(long long damage, const std::string& name) {
    return "You did" + number(damage) + "to " + name;
}
inline std::string youTook(long long damage, const std::string& name) {
    return "You took" + number(damage) + "from " + name;
}

// Adds lines as the screen shows them: a blank that ends a line leaves nothing to see.
inline void append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    for (const std::string& line : more) lines.push_back(trimmed(line));
}

// The enemy's turn as the rules have it, worked out on whole numbers with the reference rolls: the
// hit lines, the ship's armour after them, and whether the ship survived. No heal is included.
struct Reply {
    std::vector<std::string> lines;
    long long shipArmour = 0;
    bool shipSurvives = true;
};

inline Reply enemyReply(GeneratorModel& rolls, const Opponent& foe, long long shipArmour) {
    Reply reply{{}, shipArmour, true};
    for (int hit = 0; hit < static_cast<int>(foe.attacks); ++hit) {
        const long long damage = std::max(0LL, rolls.hitRoll() - 2 + static_cast<long long>(foe.strength));
        reply.lines.push_back(youTook(damage, foe.name));
        reply.shipArmour -= damage;
        if (reply.shipArmour <= 0) {
            reply.shipSurvives = false;
            break;
        }
    }
    return reply;
}

// The player's hit damages as the rules have them, one a hit.
inline long long playerDamage(GeneratorModel& rolls, const ShipState& ship, const Opponent& foe) {
    return std::max(0LL, rolls.hitRoll() - (2 + static_cast<long long>(foe.defence)) +
                             static_cast<long long>(ship.weaponDamage));
}

} // namespace quellix::test
