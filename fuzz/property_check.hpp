#pragma once
// A broken property stops the fuzzer like a crash does, with the property and the input spelled out,
// so that the saved crash file and the message together say what went wrong.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

namespace quellix::fuzz {

// The bytes as a C string literal would show them, so that blanks and control codes can be seen.
inline std::string visible(std::string_view bytes) {
    std::string shown = "\"";
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == '"' || c == '\\') {
            shown += '\\';
            shown += static_cast<char>(c);
        } else if (c >= 32 && c < 127) {
            shown += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            shown += escape;
        }
    }
    return shown + "\"";
}

[[noreturn]] inline void propertyBroken(std::string_view property, std::string_view detail) {
    std::fprintf(stderr, "\nproperty broken: %.*s\n  %.*s\n", static_cast<int>(property.size()), property.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// A detail is a text, or a function that makes it, so that a check inside a loop costs nothing
// while it holds.
template <typename Detail>
std::string detailText(const Detail& detail) {
    if constexpr (std::is_invocable_v<Detail>) {
        return std::string(detail());
    } else {
        return std::string(detail);
    }
}

template <typename Detail>
void require(bool holds, std::string_view property, const Detail& detail) {
    if (!holds) propertyBroken(property, detailText(detail));
}

} // namespace quellix::fuzz
