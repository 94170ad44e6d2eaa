// The number check: the number text of a million singles and more, and the reading of typed lines,
// written so that two builds of the core (natively and as WebAssembly under node) can be compared.
//
//   quellix_number_check [--lines] [FILE...]
//
// The singles: for both signs and every exponent of the binary format (subnormals included), the
// smallest and largest significands and 2,000 more from a fixed sequence; then every row of the number
// text tables of the unit tests. The typed lines: every line of the numeric-input tables of the unit
// tests, then the whole content of each FILE as one line (the number fuzz corpus).
//
// Output: "texts COUNT DIGEST" and "readings COUNT DIGEST", 64-bit FNV-1a digests of the lines
//   BITS TEXT          a single's bits in hex and its number text between brackets
//   LINE FAULT BITS    the typed line in hex, the fault (0 none, 1 redo, 2 overflow, 3 type mismatch)
//                      and the bits of the single read
// With --lines every such line is written as well, for finding where two builds part.
#include "console/number_input.hpp"
#include "console/number_text.hpp"
#include "tests/console/number_input_tables.hpp"
#include "tests/console/number_text_tables.hpp"
#include "tests/web/tools/tool_support.hpp"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace quellix::tools {
namespace {

constexpr std::uint32_t significandsPerExponent = 2000;

class Digest {
public:
    Digest(const char* name, bool writeLines) : name_(name), writeLines_(writeLines) {}
    void add(const std::string& line) {
        hash_.add(line);
        hash_.add('\n');
        ++count_;
        if (writeLines_) std::printf("%s\n", line.c_str());
    }
    void report() const {
        std::printf("%s %llu %016llx\n", name_, static_cast<unsigned long long>(count_),
                    static_cast<unsigned long long>(hash_.value()));
    }

private:
    const char* name_;
    bool writeLines_;
    Fnv1a hash_;
    std::uint64_t count_ = 0;
};

// SplitMix64: the same sequence on every target.
std::uint64_t nextOf(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

void addText(Digest& digest, std::uint32_t bits) {
    char line[64];
    std::snprintf(line, sizeof line, "%08x [%s]", bits, numberText(bitCast<Single>(bits)).c_str());
    digest.add(line);
}

void addReading(Digest& digest, std::string_view typed) {
    std::string line;
    for (const char c : typed) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<std::uint8_t>(c));
        line += hex;
    }
    const NumberField field = readNumberField(typed);
    char rest[32];
    std::snprintf(rest, sizeof rest, " %d %08x", static_cast<int>(field.fault), bitCast<std::uint32_t>(field.value));
    digest.add(line + rest);
}

} // namespace
} // namespace quellix::tools

int main(int argc, char** argv) {
    using namespace quellix;
    using namespace quellix::tools;
    bool writeLines = false;
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--lines") writeLines = true;
        else files.push_back(argv[i]);
    }

    Digest texts("texts", writeLines);
    std::uint64_t sequence = 20261224;
    for (const std::uint32_t sign : {0u, 0x80000000u}) {
        for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
            const std::uint32_t base = sign | exponent << 23;
            addText(texts, base);
            addText(texts, base | 0x7FFFFFu);
            for (std::uint32_t i = 0; i < significandsPerExponent; ++i) {
                addText(texts, base | static_cast<std::uint32_t>(nextOf(sequence) & 0x7FFFFFu));
            }
        }
    }
    for (const auto& table : tables::textTables) {
        for (const tables::TextRow& row : table) addText(texts, row.bits);
    }

    Digest readings("readings", writeLines);
    for (const auto& table : tables::valueTables) {
        for (const tables::ValueRow& row : table) addReading(readings, row.typed);
    }
    for (const auto& table : tables::faultTables) {
        for (const tables::FaultRow& row : table) addReading(readings, row.typed);
    }
    for (const char* path : files) {
        std::string typed;
        if (!readAll(path, typed)) {
            std::fprintf(stderr, "quellix_number_check: cannot read %s\n", path);
            return 2;
        }
        addReading(readings, typed);
    }

    texts.report();
    readings.report();
    return 0;
}
