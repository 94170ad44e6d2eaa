// The field rule of a text answer: any line either gives one field or asks again; a field holds a
// comma only when the line quoted it, and a comma in the unquoted part of a line always asks again.
//
// Besides those properties the field is compared with the rule worked out on its own here: skip the
// leading blanks; a quoted field runs to the closing quote, after which only blanks may follow; an
// unquoted field runs to the end of the line, loses its trailing blanks, and a comma refuses it.
#include "console/text_field.hpp"
#include "fuzz/property_check.hpp"
#include "fuzz/typed_line.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quellix::fuzz {
namespace {

struct Expected {
    bool quoted = false;
    std::optional<std::string> field;
    std::string_view unquoted; // the part of the line outside the quotes
};

Expected fieldByTheRule(std::string_view line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return {false, std::string(), line};
    if (line[first] != '"') {
        if (line.find(',', first) != std::string_view::npos) return {false, std::nullopt, line};
        const std::string_view field = line.substr(first);
        return {false, std::string(field.substr(0, field.find_last_not_of(' ') + 1)), line};
    }
    const std::size_t close = line.find('"', first + 1);
    if (close == std::string_view::npos) return {true, std::string(line.substr(first + 1)), {}};
    const std::string_view after = line.substr(close + 1);
    if (after.find_first_not_of(' ') != std::string_view::npos) return {true, std::nullopt, after};
    return {true, std::string(line.substr(first + 1, close - first - 1)), after};
}

std::string describe(std::string_view line, const std::optional<std::string>& field) {
    return "line " + visible(line) + " gave " + (field ? "the field " + visible(*field) : std::string("a retry"));
}

void checkLine(std::string_view line) {
    const std::optional<std::string> field = readTextField(line);
    if (!canBeTyped(line)) return;
    const Expected expected = fieldByTheRule(line);

    if (field) {
        require(expected.quoted || field->find(',') == std::string::npos, "an unquoted field never holds a comma",
                describe(line, field));
        require(line.find(*field) != std::string_view::npos, "a field is a piece of its line", describe(line, field));
        require(expected.quoted || field->empty() || (field->front() != ' ' && field->back() != ' '),
                "an unquoted field has no blanks at either end", describe(line, field));
    }
    if (expected.unquoted.find(',') != std::string_view::npos) {
        require(!field, "a comma outside quotes asks again", describe(line, field));
    }
    require(field == expected.field, "the field rule",
            describe(line, field) + ", expected " + describe(line, expected.field));

    // Leading blanks are skipped, so more of them change nothing.
    const std::string indented = "  " + std::string(line);
    require(readTextField(indented) == field, "leading blanks change nothing", describe(line, field));
}

} // namespace
} // namespace quellix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quellix::fuzz::checkLine(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
