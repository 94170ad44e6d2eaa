#include "console/cp437.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace quellix {
namespace {

// The glyphs of bytes 1 to 31 (the PC's pictures for the control codes).
constexpr std::array<char32_t, 31> lowGlyphs{
    U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼', U'►',
    U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
};

constexpr char32_t houseGlyph = U'⌂'; // byte 127

// The glyphs of bytes 128 to 255. Beware the look-alikes: 0xE1 is the sharp s (not beta), 0xE6 the
// micro sign, 0xEE the small epsilon, 0xF9 the bullet operator and 0xFA the middle dot.
constexpr std::array<char32_t, 128> highGlyphs{
    U'Ç', U'ü',      U'é',      U'â', U'ä', U'à',      U'å', U'ç',      U'ê', U'ë', U'è', U'ï', U'î',      U'ì', U'Ä',
    U'Å', U'É',      U'æ',      U'Æ', U'ô', U'ö',      U'ò', U'û',      U'ù', U'ÿ', U'Ö', U'Ü', U'¢',      U'£', U'¥',
    U'₧', U'ƒ',      U'á',      U'í', U'ó', U'ú',      U'ñ', U'Ñ',      U'ª', U'º', U'¿', U'⌐', U'¬',      U'½', U'¼',
    U'¡', U'«',      U'»',      U'░', U'▒', U'▓',      U'│', U'┤',      U'╡', U'╢', U'╖', U'╕', U'╣',      U'║', U'╗',
    U'╝', U'╜',      U'╛',      U'┐', U'└', U'┴',      U'┬', U'├',      U'─', U'┼', U'╞', U'╟', U'╚',      U'╔', U'╩',
    U'╦', U'╠',      U'═',      U'╬', U'╧', U'╨',      U'╤', U'╥',      U'╙', U'╘', U'╒', U'╓', U'╫',      U'╪', U'┘',
    U'┌', U'█',      U'▄',      U'▌', U'▐', U'▀',      U'α', U'\u00DF', U'Γ', U'π', U'Σ', U'σ', U'\u00B5', U'τ', U'Φ',
    U'Θ', U'Ω',      U'δ',      U'∞', U'φ', U'\u03B5', U'∩', U'≡',      U'±', U'≥', U'≤', U'⌠', U'⌡',      U'÷', U'≈',
    U'°', U'\u2219', U'\u00B7', U'√', U'ⁿ', U'²',      U'■', U'\u00A0',
};

} // namespace

char32_t glyphOf(std::uint8_t code) noexcept {
    if (code == 0) return U' ';
    if (code < 32) return lowGlyphs[static_cast<std::size_t>(code - 1)];
    if (code < 127) return code;
    if (code == 127) return houseGlyph;
    return highGlyphs[static_cast<std::size_t>(code - 128)];
}

std::optional<std::uint8_t> byteOfGlyph(char32_t glyph) noexcept {
    if (glyph >= 32 && glyph < 127) return static_cast<std::uint8_t>(glyph);
    if (glyph == houseGlyph) return std::uint8_t{127};
    if (const auto* low = std::find(lowGlyphs.begin(), lowGlyphs.end(), glyph); low != lowGlyphs.end())
        return static_cast<std::uint8_t>(1 + (low - lowGlyphs.begin()));
    if (const auto* high = std::find(highGlyphs.begin(), highGlyphs.end(), glyph); high != highGlyphs.end())
        return static_cast<std::uint8_t>(128 + (high - highGlyphs.begin()));
    return std::nullopt;
}

} // namespace quellix
