#include "game/screens.hpp"

#include "console/text_field.hpp"

#include <array>
#include <string>
#include <string_view>

namespace quellix {
namespace {

struct Difficulty {
    std::string_view word;
    Single armour;
    Single maxArmour;
    Single credits;
};

// Compared in this order after lower-casing; "softwind" is the hidden one the page never lists.
constexpr std::array<Difficulty, 3> difficulties{{
    {"normal", 150, 150, 1200},
    {"hard", 80, 80, 500},
    {"softwind", 1200, 1200, 5000},
}};

void drawWelcomePage(Console& console) {
    console.clearScreen();
    console.printText("  Welcome to Quellix V1.1 by Brenn Q", EndMark::Newline);
    console.printText("", EndMark::Newline);
    console.printText("Type in a following difficulty :", EndMark::Newline);
    console.printText("", EndMark::Newline);
    console.printText("Normal", EndMark::Newline);
    console.printText("Hard", EndMark::Newline);
    console.printText("", EndMark::Newline);
    console.printText("Quit", EndMark::Newline);
}

} // namespace

// The title page and the difficulty word; shown again, cleared, until one of the four words comes.
Next welcomeScreen(GameState& state, Console& console, Entry) {
    for (;;) {
        drawWelcomePage(console);
        const std::string answer = lowerCase(console.inputText(""));
        for (const Difficulty& difficulty : difficulties) {
            if (answer == difficulty.word) {
                setDifficulty(state.ship, difficulty.armour, difficulty.maxArmour, difficulty.credits);
                return {Screen::StatusScreen, Entry::Fresh};
            }
        }
        if (answer == "quit") console.endProgram();
    }
}

} // namespace quellix
