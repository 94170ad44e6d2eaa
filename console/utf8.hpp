#pragma once
// UTF-8, one character at a time: read from the terminal's bytes, which arrive one by one, and from
// text the page hands over whole; written for the glyphs a terminal is sent.
#include <cstddef>
#include <optional>
#include <string>

namespace quellix {

class Utf8Decoder {
public:
    // Begins a character with its first byte; false for a byte that cannot begin one (a stray
    // continuation byte, 0xC0, 0xC1, 0xF5 and above).
    bool begin(unsigned char lead) noexcept;
    // How many bytes the character begun has, 1 to 4.
    std::size_t length() const noexcept { return length_; }
    bool complete() const noexcept { return taken_ == length_; }
    // Takes the next byte of the character; false, and the byte not taken, when it is no
    // continuation byte (the character is cut off).
    bool add(unsigned char next) noexcept;
    // The character once complete; nothing for an overlong form, a surrogate, or one beyond U+10FFFF.
    std::optional<char32_t> character() const noexcept;

private:
    char32_t value_ = 0;
    char32_t smallest_ = 0;
    std::size_t length_ = 0;
    std::size_t taken_ = 0;
};

// Appends the UTF-8 bytes of `character`, a Unicode scalar value (not a surrogate, at most U+10FFFF).
void appendUtf8(std::string& text, char32_t character);

} // namespace quellix
