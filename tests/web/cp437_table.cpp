// Writes the glyph of every code page byte as the core shows it (console/cp437), for tests outside
// C++ that read a screen byte the way the terminal and the page draw it.
//
//   quellix_cp437_table      256 lines: line N+1 is the Unicode code point of byte N's glyph, in hex
#include "console/cp437.hpp"

#include <cstdint>
#include <cstdio>

int main() {
    for (int byte = 0; byte < 256; ++byte)
        std::printf("%04x\n", static_cast<unsigned>(quellix::glyphOf(static_cast<std::uint8_t>(byte))));
    return std::fflush(stdout) == 0 ? 0 : 1;
}
