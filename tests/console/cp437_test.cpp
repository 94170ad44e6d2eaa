#include "console/cp437.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace quellix {
namespace {

// A UTF-8 string as its characters.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t character = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            character = (character << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        characters += character;
        i += static_cast<std::size_t>(length);
    }
    return characters;
}

TEST(CodePage437, EveryByteComesBackFromItsGlyph) {
    for (int code = 1; code <= 255; ++code) {
        SCOPED_TRACE(code);
        const std::optional<std::uint8_t> back = byteOfGlyph(glyphOf(static_cast<std::uint8_t>(code)));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, code);
    }
}

TEST(CodePage437, ByteZeroShowsAsABlank) {
    EXPECT_EQ(glyphOf(0), U' ');
    EXPECT_EQ(byteOfGlyph(U' '), std::uint8_t{0x20});
}

// Nothing drawn is ever a control character that the terminal would act on.
TEST(CodePage437, NoGlyphIsAControlCharacter) {
    for (int code = 0; code <= 255; ++code) {
        SCOPED_TRACE(code);
        const char32_t glyph = glyphOf(static_cast<std::uint8_t>(code));
        EXPECT_GE(glyph, U' ');
        EXPECT_FALSE(glyph >= 0x7F && glyph <= 0x9F);
    }
}

TEST(CodePage437, UpperHalfInOrder) {
    const std::u32string expected = decodeUtf8("ÇüéâäàåçêëèïîìÄÅ"
                                               "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
                                               "áíóúñÑªº¿⌐¬½¼¡«»"
                                               "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
                                               "└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
                                               "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                                               "αßΓπΣσµτΦΘΩδ∞φε∩"
                                               "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0");
    ASSERT_EQ(expected.size(), 128U);
    for (int code = 128; code <= 255; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(glyphOf(static_cast<std::uint8_t>(code)), expected[static_cast<std::size_t>(code - 128)]);
    }
}

TEST(CodePage437, PicturesOfTheControlCodes) {
    const std::u32string expected = decodeUtf8("☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
    ASSERT_EQ(expected.size(), 31U);
    for (int code = 1; code <= 31; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(glyphOf(static_cast<std::uint8_t>(code)), expected[static_cast<std::size_t>(code - 1)]);
    }
    EXPECT_EQ(glyphOf(0x7F), U'\u2302');
}

// The glyphs most easily mistaken for their look-alikes.
TEST(CodePage437, LookAlikes) {
    struct Case {
        const char* label;
        std::uint8_t code;
        char32_t glyph;
    };
    const Case cases[] = {
        {"sharp s, not beta", 0xE1, U'\u00DF'},
        {"micro sign, not mu", 0xE6, U'\u00B5'},
        {"small epsilon, not element of", 0xEE, U'\u03B5'},
        {"bullet operator", 0xF9, U'\u2219'},
        {"middle dot", 0xFA, U'\u00B7'},
        {"no-break space", 0xFF, U'\u00A0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(glyphOf(c.code), c.glyph);
        EXPECT_EQ(byteOfGlyph(c.glyph), c.code);
    }
}

TEST(CodePage437, CharactersWithoutAByte) {
    struct Case {
        const char* label;
        char32_t glyph;
    };
    const Case cases[] = {
        {"euro sign", U'\u20AC'}, {"beta", U'\u03B2'},  {"mu", U'\u03BC'}, {"emoji", U'\U0001F600'},
        {"NUL", U'\0'},           {"line feed", U'\n'}, {"DEL", U'\x7F'},  {"C1 control", U'\x85'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(byteOfGlyph(c.glyph).has_value());
    }
}

} // namespace
} // namespace quellix
