// The number text of printNumber beside two library formatters, on the same singles.
#include "console/number_text.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace quellix {
namespace {

// A mix like the game's own quantities (whole credits and armour, halves, thirds) plus values across
// the whole exponent range, so that both the plain and the exponent form are exercised.
std::vector<Single> sampleSingles() {
    std::mt19937 generator(20240601);
    std::uniform_int_distribution<int> whole(0, 9999);
    std::uniform_int_distribution<int> exponent(-38, 38);
    std::uniform_real_distribution<float> mantissa(1.0F, 10.0F);
    std::vector<Single> values;
    for (int i = 0; i < 1024; ++i) {
        const Single w = static_cast<Single>(whole(generator));
        values.push_back(w);
        values.push_back(w + 0.5F);
        values.push_back(toSingle(static_cast<Working>(w) / 3));
        values.push_back(toSingle(static_cast<Working>(mantissa(generator)) *
                                  std::pow(10.0L, static_cast<Working>(exponent(generator)))));
    }
    for (std::size_t i = 0; i < values.size(); i += 5) values[i] = -values[i];
    return values;
}

const std::vector<Single>& singles() {
    static const std::vector<Single> values = sampleSingles();
    return values;
}

void numberTextOfSingles(benchmark::State& state) {
    for (auto _ : state) {
        for (Single value : singles()) {
            std::string text = numberText(value);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(singles().size()));
}

void snprintfSevenDigits(benchmark::State& state) {
    std::array<char, 32> buffer{};
    for (auto _ : state) {
        for (Single value : singles()) {
            int length = std::snprintf(buffer.data(), buffer.size(), "%.7G", static_cast<double>(value));
            benchmark::DoNotOptimize(length);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(singles().size()));
}

void toCharsShortest(benchmark::State& state) {
    std::array<char, 32> buffer{};
    for (auto _ : state) {
        for (Single value : singles()) {
            std::to_chars_result result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
            benchmark::DoNotOptimize(result);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(singles().size()));
}

void toCharsSevenDigits(benchmark::State& state) {
    std::array<char, 32> buffer{};
    for (auto _ : state) {
        for (Single value : singles()) {
            std::to_chars_result result =
                std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 7);
            benchmark::DoNotOptimize(result);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(singles().size()));
}

BENCHMARK(numberTextOfSingles)->Name("number text/numberText");
BENCHMARK(snprintfSevenDigits)->Name("number text/snprintf %.7G");
BENCHMARK(toCharsShortest)->Name("number text/to_chars shortest");
BENCHMARK(toCharsSevenDigits)->Name("number text/to_chars general 7");

} // namespace
} // namespace quellix
