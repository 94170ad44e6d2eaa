#include "console/utf8.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quellix {

bool Utf8Decoder::begin(unsigned char lead) noexcept {
    struct Form {
        unsigned char firstLead, lastLead;
        std::size_t length;
        unsigned char leadBits;
        char32_t smallest;
    };
    static constexpr std::array<Form, 4> forms{{
        {0x00, 0x7F, 1, 0x7F, 0},
        {0xC2, 0xDF, 2, 0x1F, 0x80},
        {0xE0, 0xEF, 3, 0x0F, 0x800},
        {0xF0, 0xF4, 4, 0x07, 0x10000},
    }};
    const auto* form = std::find_if(forms.begin(), forms.end(),
                                    [&](const Form& f) { return lead >= f.firstLead && lead <= f.lastLead; });
    if (form == forms.end()) {
        length_ = taken_ = 0;
        return false;
    }
    value_ = lead & form->leadBits;
    smallest_ = form->smallest;
    length_ = form->length;
    taken_ = 1;
    return true;
}

bool Utf8Decoder::add(unsigned char next) noexcept {
    if (complete() || (next & 0xC0) != 0x80) return false;
    value_ = (value_ << 6) | (next & 0x3Fu);
    ++taken_;
    return true;
}

std::optional<char32_t> Utf8Decoder::character() const noexcept {
    if (length_ == 0 || !complete()) return std::nullopt;
    if (value_ < smallest_ || (value_ >= 0xD800 && value_ <= 0xDFFF) || value_ > 0x10FFFF) return std::nullopt;
    return value_;
}

void appendUtf8(std::string& text, char32_t character) {
    const auto code = static_cast<std::uint32_t>(character);
    const auto put = [&](std::uint32_t byte) { text += static_cast<char>(byte); };
    if (code < 0x80) {
        put(code);
        return;
    }
    if (code < 0x800) {
        put(0xC0 | (code >> 6));
    } else if (code < 0x10000) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
    }
    put(0x80 | (code & 0x3F));
}

} // namespace quellix
