// Writes a whole-run fuzz input (fuzz/whole_run_fuzz.cpp: five clock bytes, then keys as
// fuzz/key_decoding.hpp reads them) as the key script the headless runner plays, on the standard
// output. The same keys and the same clock, so the runner replays what the fuzz target ran.
//
//   quellix_fuzz_input_script FILE
#include "fuzz/key_decoding.hpp"
#include "tests/support/key_script.hpp"

#include <cstdio>
#include <span>
#include <vector>

int main(int argc, char** argv) {
    using namespace quellix;
    if (argc != 2) {
        std::fprintf(stderr, "usage: quellix_fuzz_input_script FILE\n");
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "rb");
    if (!file) {
        std::fprintf(stderr, "quellix_fuzz_input_script: cannot read %s\n", argv[1]);
        return 2;
    }
    std::vector<std::uint8_t> data;
    for (int c; (c = std::fgetc(file)) != EOF;) data.push_back(static_cast<std::uint8_t>(c));
    std::fclose(file);
    if (data.size() < 5) return 0; // the fuzz target plays nothing either

    const TimeOfDay start{data[0] % 24, data[1] % 60, data[2] % 60, data[3] % 100};
    std::printf("%s\nstep %d\n", test::clockLine(start).c_str(), data[4]);
    for (const Key key : fuzz::decodeKeys(std::span(data).subspan(5))) std::printf("%s\n", test::keyLine(key).c_str());
    return 0;
}
