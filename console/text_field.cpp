#include "console/text_field.hpp"

#include <algorithm>

namespace quellix {

namespace {

constexpr char blank = ' ';
constexpr char quote = '"';
constexpr char fieldSeparator = ',';

bool onlyBlanks(std::string_view text) noexcept {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == blank; });
}

} // namespace

std::string lowerCase(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return lowered;
}

std::optional<std::string> readTextField(std::string_view line) {
    // 1. Leading blanks are skipped; a line of blanks gives the empty text.
    const std::size_t start = line.find_first_not_of(blank);
    if (start == std::string_view::npos) return std::string();
    std::string_view rest = line.substr(start);

    // 2. A quoted field holds everything up to the closing quote, or to the end of the line without one;
    // after the closing quote only blanks may follow.
    if (rest.front() == quote) {
        rest.remove_prefix(1);
        const std::size_t close = rest.find(quote);
        if (close == std::string_view::npos) return std::string(rest);
        if (!onlyBlanks(rest.substr(close + 1))) return std::nullopt;
        return std::string(rest.substr(0, close));
    }

    // 3. An unquoted field ends at a comma, which would start a second field, or at the end of the line;
    // its trailing blanks are not part of it.
    if (rest.find(fieldSeparator) != std::string_view::npos) return std::nullopt;
    return std::string(rest.substr(0, rest.find_last_not_of(blank) + 1));
}

} // namespace quellix
