#include "console/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quellix {
namespace {

// The bytes at each length's bounds, and the decoder reads each back as the one character.
TEST(Utf8, WritesEachLengthAtItsBoundsAndReadsItBack) {
    struct Row {
        const char* label;
        char32_t character;
        std::string bytes;
    };
    const Row rows[] = {
        {"byte 0", U'\0', std::string(1, '\0')},
        {"the last of one byte", U'\x7f', "\x7f"},
        {"the first of two", U'\x80', "\xc2\x80"},
        {"e acute", U'é', "\xc3\xa9"},
        {"the last of two", U'\x7ff', "\xdf\xbf"},
        {"the first of three", U'\x800', "\xe0\xa0\x80"},
        {"a code page glyph", U'☺', "\xe2\x98\xba"},
        {"the last of three", U'\xffff', "\xef\xbf\xbf"},
        {"the first of four", U'\U00010000', "\xf0\x90\x80\x80"},
        {"the last there is", U'\U0010ffff', "\xf4\x8f\xbf\xbf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::string text = "x";
        appendUtf8(text, row.character);
        EXPECT_EQ(text, "x" + row.bytes);

        Utf8Decoder decoder;
        ASSERT_TRUE(decoder.begin(static_cast<unsigned char>(row.bytes[0])));
        EXPECT_EQ(decoder.length(), row.bytes.size());
        for (std::size_t i = 1; i < row.bytes.size(); ++i)
            EXPECT_TRUE(decoder.add(static_cast<unsigned char>(row.bytes[i])));
        EXPECT_EQ(decoder.character(), row.character);
    }
}

} // namespace
} // namespace quellix
