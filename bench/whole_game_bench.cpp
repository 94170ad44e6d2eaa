// Whole headless games through the real handlers: key events per second, with a fixed clock and a
// scripted keyboard, a new game whenever one ends. Beside it, the same keys read by the line editor
// alone, which is what the handlers and their pages add to.
#include "game/screen_loop.hpp"
#include "tests/support/rig.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace quellix {
namespace {

// A normal game that roams around its start sector and answers every battle with attacks. An answer
// that lands on the wrong prompt is part of the play: a letter at the status prompt brings the retry
// lines, a number on the battle page redraws it, a key wait takes the next key.
std::string gameScript() {
    std::string keys = "normal\r";
    for (int round = 0; round < 100; ++round) keys += "11\ra\ra\ra\r9\ra\ra\ra\r10\ra\ra\ra\r8\ra\ra\ra\r";
    return keys;
}

const std::string& script() {
    static const std::string keys = gameScript();
    return keys;
}

void wholeGames(benchmark::State& state) {
    std::int64_t keys = 0;
    std::int64_t games = 0;
    for (auto _ : state) {
        test::Rig rig;
        // A different time of day for each game, so that the games do not all roll alike.
        rig.clock.time.hundredths = static_cast<int>(games % 100);
        rig.clock.time.seconds = static_cast<int>(games / 100 % 60);
        rig.keyboard.type(script());
        GameState game = startState();
        const test::RunResult result = test::runGame(rig, game);
        benchmark::DoNotOptimize(result);
        keys += static_cast<std::int64_t>(script().size() - rig.keyboard.keysLeft());
        ++games;
    }
    state.SetItemsProcessed(keys);
    const double keysPerGame = static_cast<double>(keys) / static_cast<double>(games);
    state.counters["keys per game"] = benchmark::Counter(keysPerGame);
    state.SetLabel("key events");
}

void lineEditorAlone(benchmark::State& state) {
    std::int64_t keys = 0;
    for (auto _ : state) {
        test::Rig rig;
        rig.keyboard.type(script());
        try {
            for (;;) {
                std::string answer = rig.console.inputText("");
                benchmark::DoNotOptimize(answer);
            }
        } catch (const test::ScriptExhausted&) {
        }
        keys += static_cast<std::int64_t>(script().size());
    }
    state.SetItemsProcessed(keys);
    state.SetLabel("key events");
}

BENCHMARK(wholeGames)->Name("whole game/runScreenLoop");
BENCHMARK(lineEditorAlone)->Name("whole game/inputText alone, same keys");

} // namespace
} // namespace quellix
