// Writes the page's site/preload_keys.mjs: the keys it leaves to the browser before the game's
// module has loaded (kept_keys.hpp), as the key decoding decides them. Run by node at build time.
//
//   node quellix_kept_keys.js OUT.mjs
#include "web/kept_keys.hpp"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: quellix_kept_keys OUT.mjs\n", stderr);
        return 2;
    }
    std::string text =
        "// Made by the build (web/kept_keys_tool.cpp) from the key decoding: the keys the page leaves to\n"
        "// the browser before the game's module has loaded.\n"
        "export const keptKeys = new Set([\n";
    for (const std::string_view key : quellix::keysKeptBeforeLoad()) {
        // Key values are letters and digits, which need no quoting in JavaScript.
        for (const char c : key) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                std::fprintf(stderr, "quellix_kept_keys: a key value to quote: %.*s\n", static_cast<int>(key.size()),
                             key.data());
                return 1;
            }
        }
        text += "    '";
        text += key;
        text += "',\n";
    }
    text += "]);\n";
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "quellix_kept_keys: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
