#pragma once
// The glyphs of the PC code page 437: how a screen byte looks, and which byte a typed character is.
#include <cstdint>
#include <optional>

namespace quellix {

// The Unicode character that shows byte `code` the way the PC screen shows it. Byte 0 shows as a
// blank; every result is a printable character of width 1, never a control character.
char32_t glyphOf(std::uint8_t code) noexcept;

// The byte whose glyph is `glyph`, or nothing when the code page has none. Printable ASCII is itself;
// the ASCII control characters have no byte, because the keyboard delivers those as keys.
std::optional<std::uint8_t> byteOfGlyph(char32_t glyph) noexcept;

} // namespace quellix
