// The status page through the screen model, as the player's "99" redraws it, beside a plain writer
// that formats the same lines into an 80x25 array of bytes.
#include "bench/bench_devices.hpp"
#include "game/screens.hpp"
#include "tests/support/rig.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace quellix {
namespace {

GameState normalGame() {
    GameState game = startState();
    setDifficulty(game.ship, 150, 150, 1200);
    game.screen = Screen::StatusScreen;
    return game;
}

// The whole status screen: clear, the 21 lines through printText and printNumber, the prompt, the
// typed "99" with its echo, the field rule, and the choice that draws the page again.
void statusScreenRedraw(benchmark::State& state) {
    bench::CyclingKeyboard keyboard("99\r");
    test::FixedClock clock;
    bench::NullDisplay display;
    Console console(keyboard, clock, display);
    GameState game = normalGame();
    for (auto _ : state) {
        Next next = statusScreen(game, console, Entry::Fresh);
        benchmark::DoNotOptimize(next);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("pages");
}

// The baseline: the same texts and numbers, formatted line by line into the rows of a plain array.
using PlainPage = std::array<std::array<char, ScreenModel::columns + 1>, ScreenModel::rows>;

template <typename... Values>
void formatRow(PlainPage& page, int row, const char* format, Values... values) {
    std::snprintf(page[static_cast<std::size_t>(row - 1)].data(), page[0].size(), format, values...);
}

void copyRow(PlainPage& page, int row, const char* text) {
    std::strncpy(page[static_cast<std::size_t>(row - 1)].data(), text, page[0].size() - 1);
}

void plainRowsOfTheSamePage(benchmark::State& state) {
    constexpr std::array<const char*, 9> menu{
        "<1> Equip Particle beam", "<7> Buy!",   "<8> North", "<9> South", "<10> West", "<11> East",
        "<12> Change mode",        "<13> QUIT ", "<0> MAP"};
    const ShipState ship = normalGame().ship;
    const auto n = [](Single value) { return static_cast<double>(value); };
    PlainPage page{};
    for (auto _ : state) {
        std::memset(page.data(), ' ', sizeof(PlainPage));
        formatRow(page, 3, "Amour %.7G / %.7G ", n(ship.armour), n(ship.maxArmour));
        formatRow(page, 5, "Weapon:%s   Half bombs: %.7G ", ship.weaponName.c_str(), n(ship.halfBombs));
        formatRow(page, 6, "Weapon speed: %.7G        Midbombs: %.7G ", n(ship.weaponSpeed), n(ship.midBombs));
        formatRow(page, 7, "Weapon damage: %.7G      Bigbombs: %.7G ", n(ship.weaponDamage), n(ship.bigBombs));
        formatRow(page, 8, "Credits: %.7G          Amour downs: %.7G ", n(ship.credits), n(ship.armourDowns));
        formatRow(page, 9, "X: %d   Y: %d            Repairs: %.7G ", ship.posX, ship.posY, n(ship.repairs));
        formatRow(page, 10, "Mode:%s", ship.modeName.c_str());
        for (std::size_t i = 0; i < menu.size(); ++i) copyRow(page, static_cast<int>(12 + i), menu[i]);
        copyRow(page, 22, "? 99");
        benchmark::DoNotOptimize(page);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("pages");
}

BENCHMARK(statusScreenRedraw)->Name("status page/statusScreen with 99");
BENCHMARK(plainRowsOfTheSamePage)->Name("status page/snprintf into plain rows");

} // namespace
} // namespace quellix
