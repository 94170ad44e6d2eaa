// Writes what asciicast_terminal_test.sh shows in a real terminal and compares:
//
//   quellix_asciicast_render game REPLAY DIR    a recorded game's asciicast
//   quellix_asciicast_render glyphs DIR         one page holding every screen byte, 0 to 255
//
// into DIR: cast (the asciicast file), output (the data of all its events one after the other, as
// the test's own reader reads them back: a terminal fed it draws the last page), rows (that last
// page's rows as UTF-8, trailing blanks cut) and cursor (where it leaves the cursor, as tmux counts:
// "COLUMN,ROW" from 0). Exit status 1, with the reason, for a cast the reader refuses.
#include "console/cp437.hpp"
#include "console/screen_model.hpp"
#include "replay/asciicast.hpp"
#include "replay/replay_format.hpp"
#include "tests/replay/asciicast_reader.hpp"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <variant>

namespace quellix {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file) throw std::runtime_error("cannot write " + path);
}

// Every byte, a quarter of them on each of rows 1 to 4; the cursor on row 10, column 5.
ScreenModel everyByte() {
    ScreenModel screen;
    for (int row = 0; row < 4; ++row) {
        screen.moveCursor(row + 1, 1);
        for (int column = 0; column < 64; ++column) screen.writeCharacter(static_cast<std::uint8_t>(row * 64 + column));
    }
    screen.moveCursor(10, 5);
    return screen;
}

std::string rowsOf(const ScreenModel& screen) {
    std::string rows;
    for (int row = 1; row <= ScreenModel::rows; ++row) {
        std::string text;
        for (int column = 1; column <= ScreenModel::columns; ++column)
            test::asciicast::appendUtf8(text, glyphOf(screen.cell(row, column)));
        text.erase(text.find_last_not_of(' ') + 1);
        rows += text + "\n";
    }
    return rows;
}

int run(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "game" && argc == 4) || (mode == "glyphs" && argc == 3))) {
        std::cerr << "usage: quellix_asciicast_render game REPLAY DIR | glyphs DIR\n";
        return 2;
    }
    const std::string dir = argv[argc - 1];
    std::string cast;
    std::string rows;
    int cursorRow = 1;
    int cursorColumn = 1;
    if (mode == "game") {
        const auto read = replay::readReplay(readFile(argv[2]));
        if (const auto* error = std::get_if<replay::ReplayError>(&read)) {
            std::cerr << argv[2] << ":" << error->line << ": " << error->message << "\n";
            return 1;
        }
        const replay::Replay& recorded = std::get<replay::Replay>(read);
        if (!recorded.end) {
            std::cerr << argv[2] << ": no end to compare with\n";
            return 1;
        }
        const auto written = replay::asciicastOf(recorded);
        if (const auto* error = std::get_if<replay::ReplayError>(&written)) {
            std::cerr << argv[2] << ":" << error->line << ": " << error->message << "\n";
            return 1;
        }
        cast = std::get<std::string>(written);
        for (const std::string& row : recorded.end->rows) {
            std::string text;
            for (const char c : row) test::asciicast::appendUtf8(text, glyphOf(static_cast<std::uint8_t>(c)));
            text.erase(text.find_last_not_of(' ') + 1);
            rows += text + "\n";
        }
        cursorRow = recorded.end->cursorRow;
        cursorColumn = std::min(recorded.end->cursorColumn, ScreenModel::columns);
    } else {
        const ScreenModel screen = everyByte();
        cast = replay::asciicastHeader() +
               replay::outputEvent(std::chrono::milliseconds{0}, replay::pageOutput(nullptr, screen));
        rows = rowsOf(screen);
        cursorRow = screen.cursorRow();
        cursorColumn = screen.visibleCursorColumn();
    }
    const auto read = test::asciicast::readCast(cast);
    if (const auto* reason = std::get_if<std::string>(&read)) {
        std::cerr << "the cast is refused: " << *reason << "\n";
        return 1;
    }
    const auto& asciicast = std::get<test::asciicast::Cast>(read);
    if (asciicast.width != 80 || asciicast.height != 25) {
        std::cerr << "the cast is not 80x25\n";
        return 1;
    }
    std::string output;
    for (const auto& event : asciicast.events) output += event.data;
    writeFile(dir + "/cast", cast);
    writeFile(dir + "/output", output);
    writeFile(dir + "/rows", rows);
    writeFile(dir + "/cursor", std::to_string(cursorColumn - 1) + "," + std::to_string(cursorRow - 1) + "\n");
    return 0;
}

} // namespace
} // namespace quellix

int main(int argc, char** argv) {
    try {
        return quellix::run(argc, argv);
    } catch (const std::exception& fault) {
        std::cerr << fault.what() << "\n";
        return 1;
    }
}
