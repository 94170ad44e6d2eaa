#include "console/message_text.hpp"

namespace quellix {

std::string withControlBytesEscaped(std::string_view word) {
    std::string text;
    text.reserve(word.size());
    for (const char c : word) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            constexpr std::string_view digits = "0123456789abcdef";
            text += "\\x";
            text += digits[byte >> 4];
            text += digits[byte & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

std::string quotedWord(std::string_view word) { return '\'' + withControlBytesEscaped(word) + '\''; }

} // namespace quellix
