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

// The baseline: the same texts and numbers, formatted line by line into rows of a plain array.
void plainRowsOfTheSamePage(benchmark::State& state) {
    using Rows = std::array<std::array<char, 81>, 25>;
    Rows rows{};
    const ShipState ship = normalGame().ship;
    const auto number = [](Single value) { return static_cast<double>(value); };
    for (auto _ : state) {
        std::memset(rows.data(), ' ', sizeof(Rows));
        std::snprintf(rows[2].data(), 81, "Amour %.7G / %.7G ", number(ship.armour), number(ship.maxArmour));
        std::snprintf(rows[4].data(), 81, "Weapon:%s   Half bombs: %.7G ", ship.weaponName.c_str(), number(ship.halfBombs));
        std::snprintf(rows[5].data(), 81, "Weapon speed: %.7G        Midbombs: %.7G ", number(ship.weaponSpeed), number(ship.midBombs));
        std::snprintf(rows[6].data(), 81, "Weapon damage: %.7G      Bigbombs: %.7G ", number(ship.weaponDamage), number(ship.bigBombs));
        std::snprintf(rows[7].data(), 81, "Credits: %.7G          Amour downs: %.7G ", number(ship.credits), number(ship.armourDowns));
        std::snprintf(rows[8].data(), 81, "X: %d   Y: %d            Repairs: %.7G ", ship.posX, ship.posY, number(ship.repairs));
        std::snprintf(rows[9].data(), 81, "Mode:%s", ship.modeName.c_str());
        constexpr std::array<const char*, 9> menu{"<1> Equip Particle beam", "<7> Buy!", "<8> North", "<9> South",
                                                   "<10> West", "<11> East", "<12> Change mode", "<13> QUIT ", "<0> MAP"};
        for (std::size_t i = 0; i < menu.size(); ++i) std::snprintf(rows[11 + i].data(), 81, "%s", menu[i]);
        std::snprintf(rows[21].data(), 81, "? 99");
        benchmark::DoNotOptimize(rows);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("pages");
}

BENCHMARK(statusScreenRedraw)->Name("status page/statusScreen with 99");
BENCHMARK(plainRowsOfTheSamePage)->Name("status page/snprintf into plain rows");

} // namespace
} // namespace quellix
