#pragma once
// What the two tools that node runs (the headless runner and the number check) share: reading a
// whole file, and the 64-bit FNV-1a digest that keeps their long outputs small to compare.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace quellix::tools {

class Fnv1a {
public:
    void add(char c) noexcept {
        hash_ ^= static_cast<std::uint8_t>(c);
        hash_ *= 0x100000001b3u;
    }
    void add(std::string_view text) noexcept {
        for (const char c : text) add(c);
    }
    std::uint64_t value() const noexcept { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325u;
};

// The whole of the file at `path` ("-" the standard input) appended to `text`; false when it cannot
// be read.
inline bool readAll(const char* path, std::string& text) {
    const bool standardInput = std::string_view(path) == "-";
    std::FILE* file = standardInput ? stdin : std::fopen(path, "rb");
    if (!file) return false;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    const bool ok = !std::ferror(file);
    if (!standardInput) std::fclose(file);
    return ok;
}

} // namespace quellix::tools
