#include "game/screens.hpp"

#include <array>
#include <string>
#include <string_view>

namespace quellix {
namespace {

// One row of the chart: its number, the blanks that belong to its label, the label's end mark and
// the landmark value printed after it, if any. The blanks and the zone step put each value under
// its sector's column of the header.
struct ChartRow {
    std::string_view number;
    int blanks;
    EndMark mark;
    const Single GameState::*landmark;
};

constexpr std::array<ChartRow, 19> firstPageRows{{
    {"2", 77, EndMark::Newline, nullptr}, {"3", 35, EndMark::Newline, nullptr},
    {"4", 40, EndMark::Newline, nullptr}, {"5", 37, EndMark::NextZone, &GameState::octopusState},
    {"6", 0, EndMark::Newline, nullptr},  {"7", 0, EndMark::Newline, nullptr},
    {"8", 0, EndMark::Newline, nullptr},  {"9", 0, EndMark::Newline, nullptr},
    {"10", 0, EndMark::Newline, nullptr}, {"11", 15, EndMark::Stay, &GameState::shuttleState},
    {"12", 0, EndMark::Newline, nullptr}, {"13", 0, EndMark::Newline, nullptr},
    {"14", 0, EndMark::Newline, nullptr}, {"15", 0, EndMark::Newline, nullptr},
    {"16", 0, EndMark::Newline, nullptr}, {"17", 0, EndMark::Newline, nullptr},
    {"18", 0, EndMark::Newline, nullptr}, {"19", 0, EndMark::Newline, nullptr},
    {"20", 0, EndMark::Newline, nullptr},
}};

constexpr std::array<ChartRow, 10> secondPageRows{{
    {"21", 0, EndMark::Newline, nullptr},
    {"22", 0, EndMark::Newline, nullptr},
    {"23", 0, EndMark::Newline, nullptr},
    {"24", 0, EndMark::Newline, nullptr},
    {"25", 0, EndMark::Newline, nullptr},
    {"26", 15, EndMark::Stay, &GameState::cycloneState},
    {"27", 15, EndMark::Stay, &GameState::hurricaneState},
    {"28", 0, EndMark::Newline, nullptr},
    {"29", 0, EndMark::Newline, nullptr},
    {"30", 75, EndMark::Stay, &GameState::objectiveState},
}};

// 80 characters: the full-line state, so the next line follows directly below it.
constexpr std::string_view columnHeader =
    "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30";
static_assert(columnHeader.size() == 80);

template <std::size_t Count>
void printRows(const std::array<ChartRow, Count>& rows, const GameState& state, Console& console) {
    for (const ChartRow& row : rows) {
        const std::string label = std::string(row.number) + std::string(static_cast<std::size_t>(row.blanks), ' ');
        console.printText(label, row.mark);
        if (row.landmark != nullptr) console.printNumber(state.*row.landmark, EndMark::Newline);
    }
}

} // namespace

// The chart of sectors 1 to 30 on two pages, with the landmark values on their rows.
Next mapScreen(GameState& state, Console& console, Entry) {
    console.clearScreen();
    console.printText("Y > Across   X > Up & Down", EndMark::Newline);
    console.printText(columnHeader, EndMark::Newline);
    printRows(firstPageRows, state, console);
    console.waitForKey();

    console.clearScreen();
    printRows(secondPageRows, state, console);
    console.printText(columnHeader, EndMark::Newline);
    console.printText("", EndMark::Newline);
    console.printText("KEY:     1 = Strong enemies   0 = Enemy gone   2 = Objective", EndMark::Newline);
    return {Screen::KeyWait, Entry::Fresh};
}

} // namespace quellix
