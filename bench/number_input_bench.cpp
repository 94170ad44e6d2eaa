// The numeric field rule of inputNumber beside strtod, on the same typed lines.
#include "console/number_input.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>

namespace quellix {
namespace {

// Answers as players type them at the game's prompts: menu choices, blanks around them, signs,
// fractions, exponents, a type character, the other bases, and lines that are refused.
const std::array<std::string, 24> typedLines{
    "99",  "7",  "13",   "0",        "",        "  11  ",    "1 2",  "-3",  "+2",  "2.5",   ".5",  "1e2",
    "1D2", "5!", "1200", "12345678", "3.4E+38", "0.0000001", "&H1F", "&17", "abc", "12abc", "1,2", "1E40",
};

void fieldRule(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& line : typedLines) {
            NumberField field = readNumberField(line);
            benchmark::DoNotOptimize(field);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(typedLines.size()));
}

void strtodThenSingle(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& line : typedLines) {
            char* end = nullptr;
            float value = static_cast<float>(std::strtod(line.c_str(), &end));
            benchmark::DoNotOptimize(value);
            benchmark::DoNotOptimize(end);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(typedLines.size()));
}

BENCHMARK(fieldRule)->Name("number input/readNumberField");
BENCHMARK(strtodThenSingle)->Name("number input/strtod");

} // namespace
} // namespace quellix
