#pragma once
// Text made safe to show on one line: every byte that is not to be shown as itself is written as
// \xNN, two lower-case hex digits. Messages about bad input, the rows of a replay file and the
// frames of the headless runner all write their bytes by this one rule.
#include <cstdint>
#include <string>
#include <string_view>

namespace quellix {

// The digits of \xNN, and of any other byte written in hexadecimal: lower case.
inline constexpr std::string_view hexDigits = "0123456789abcdef";

struct Escaping {
    // Which bytes are shown as themselves.
    enum class Plain {
        PrintableAscii, // 32 to 126
        AllButControls, // all but 0 to 31 and 127: the bytes of UTF-8 text pass
    };
    Plain plain = Plain::PrintableAscii;
    // Plain characters written with a backslash before them (\\ and \" between quotes).
    std::string_view backslashed{};
    // Plain characters written as \xNN all the same (the backslash, where a reader takes every
    // backslash for the start of \xNN).
    std::string_view hexed{};
};

// Hands the characters that stand for `c` to put(char), one by one.
template <typename Put>
constexpr void putEscaped(char c, const Escaping& escaping, Put&& put) {
    const auto byte = static_cast<std::uint8_t>(c);
    const bool control = byte < 32 || byte == 127;
    const bool plain = escaping.plain == Escaping::Plain::PrintableAscii ? !control && byte < 128 : !control;
    if (plain && escaping.hexed.find(c) == std::string_view::npos) {
        if (escaping.backslashed.find(c) != std::string_view::npos) put('\\');
        put(c);
        return;
    }
    put('\\');
    put('x');
    put(hexDigits[byte >> 4]);
    put(hexDigits[byte & 0xF]);
}

inline std::string escapedText(std::string_view text, const Escaping& escaping = {}) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) putEscaped(c, escaping, [&](char out) { shown += out; });
    return shown;
}

} // namespace quellix
