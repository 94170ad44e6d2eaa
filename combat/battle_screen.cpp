// The battle page: both armours and the opponent's name, then attack, item or retreat.
#include "combat/battle_steps.hpp"
#include "console/text_field.hpp"
#include "game/screens.hpp"

#include <array>
#include <string_view>

namespace quellix {
namespace {

Next openItemMenu(GameState&, Console&) {
    // The item menu prints below this page; it never clears, so how it is entered does not matter.
    return {Screen::ItemMenu};
}

struct BattleAnswer {
    std::string_view answer;
    Next (*action)(GameState&, Console&);
};

// Walked in order, first match wins; the answer is compared whole, after lower-casing.
constexpr std::array<BattleAnswer, 3> battleAnswers{{
    {"a", playerAttack},
    {"i", openItemMenu},
    {"r", retreat},
}};

void printBattlePage(const GameState& state, Console& console) {
    console.printText("Your amour:", EndMark::Stay);
    console.printNumber(state.ship.armour, EndMark::Newline);
    console.printText("Enemy's amour:", EndMark::Stay);
    console.printNumber(state.opponent.armour, EndMark::Newline);
    console.printText("Encountered:", EndMark::Stay);
    console.printText(state.opponent.name, EndMark::Newline);
}

} // namespace

Next battleScreen(GameState& state, Console& console, Entry entry) {
    if (entry == Entry::Fresh) console.clearScreen();
    printBattlePage(state, console);
    const std::string answer = lowerCase(console.inputText("<A>ttack, <I>tem or <R>etreat?"));
    for (const BattleAnswer& row : battleAnswers) {
        if (answer == row.answer) return row.action(state, console);
    }
    // Anything else, the empty answer and whole words included, shows the page again.
    return {Screen::BattleScreen, Entry::Fresh};
}

} // namespace quellix
