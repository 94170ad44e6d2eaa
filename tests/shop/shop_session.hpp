#pragma once
// Plays the shop's own screens in memory, and the shop's pages as a player sees them.
#include "game/screens.hpp"
#include "tests/support/rig.hpp"

#include <optional>
#include <string>
#include <vector>

namespace quellix::test {

// Runs the shop page and its two offers from `next` until the visit hands over to another screen,
// and returns that; nothing when the keys ran out at one of the shop's own prompts.
inline std::optional<Next> playShop(Rig& rig, GameState& state, Next next) {
    try {
        for (;;) {
            switch (next.screen) {
            case Screen::ShopScreen: next = shopScreen(state, rig.console, next.entry); break;
            case Screen::RepairOffer: next = repairOffer(state, rig.console, next.entry); break;
            case Screen::UpgradeOffer: next = upgradeOffer(state, rig.console, next.entry); break;
            case Screen::WelcomeScreen:
            case Screen::StatusScreen:
            case Screen::ModeScreen:
            case Screen::KeyWait:
            case Screen::GameEnd:
            case Screen::MapScreen:
            case Screen::BattleScreen:
            case Screen::ItemMenu: return next;
            }
        }
    } catch (const ScriptExhausted&) {
        return std::nullopt;
    }
}

inline std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The number text of a whole number: the sign character, the digits, one blank.
inline std::string number(long long value) {
    return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

inline const std::vector<std::string> offerLines{
    "<1> Repair ship          <Cost>: damage taken",
    "<2> Buy mini laser gun   <Cost>: $2000",
    "<3> Guided missles       <Cost>: $2740",
    "<4> Light bombs          <Cost>: $3000",
    "<5> Heavy bombs          <Cost>: $3500",
    "<6> Ion cannon           <Cost>: $4200",
    "<7> Increase amour level <Cost>: Max amour * 2",
    "<8> Halfbomb             <Cost>: Max amour * 4",
    "<9> Midbomb              <Cost>: Max amour ",
    "<10> Bigbomb             <Cost>: Max amour * 2",
    "<11> Amour down          <Cost>: Max amour",
    "<12> Repair              <Cost>: Max amour * 3",
    "<13> Main menu",
};

// Everything printed since the last clearing, one line a row, as the screen shows a line.
class Transcript {
public:
    Transcript& line(const std::string& text) {
        lines_.push_back(trimmed(text));
        return *this;
    }
    // The shop page and the choice typed at its prompt (none: the keys ran out there).
    Transcript& shopPage(long long credits, const std::string& choice = "") {
        line("").line("Credits:" + number(credits));
        for (const std::string& offer : offerLines) line(offer);
        return line("? " + choice);
    }
    Transcript& offerPage(long long amount, const std::string& question, const std::string& answer = "") {
        return line("It will cost you" + number(amount) + "credits").line(question + "? " + answer);
    }
    // What the screen holds: the print region keeps the last 24 lines, and row 25 stays blank.
    std::vector<std::string> page() const {
        const std::size_t shown = std::min<std::size_t>(lines_.size(), 24);
        std::vector<std::string> rows(lines_.end() - static_cast<std::ptrdiff_t>(shown), lines_.end());
        rows.resize(25);
        return rows;
    }

private:
    std::vector<std::string> lines_;
};

} // namespace quellix::test
