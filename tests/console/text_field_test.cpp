#include "console/text_field.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quellix {
namespace {

TEST(ReadTextField, TakesTheOneFieldOfTheLine) {
    struct Case {
        const char* label;
        std::string line;
        std::optional<std::string> field; // nothing: the retry lines
    };
    const Case cases[] = {
        {"a plain word", "hard", "hard"},
        {"leading and trailing blanks are cut", "  hello  ", "hello"},
        {"blanks inside stay", " one  two ", "one  two"},
        {"letters keep their case", "Hard", "Hard"},
        {"the empty line", "", ""},
        {"a line of blanks", "     ", ""},
        {"a comma starts a second field", "a,b", std::nullopt},
        {"a trailing comma too", "a,", std::nullopt},
        {"a lone comma", ",", std::nullopt},
        {"a quoted field keeps commas and blanks", "\"a, b\"", "a, b"},
        {"blanks before the quote are skipped", "  \" x \"", " x "},
        {"blanks after the closing quote are fine", "\"ab\"   ", "ab"},
        {"text after the closing quote is not", "\"ab\"c", std::nullopt},
        {"a comma after the closing quote is not", "\"ab\",", std::nullopt},
        {"an unclosed quote runs to the end", "\"a, b  ", "a, b  "},
        {"the empty quoted field", "\"\"", ""},
        {"a lone quote", "\"", ""},
        {"a quote inside an unquoted field is a character", "ab\"c", "ab\"c"},
        {"bytes above 127 are kept", "\xe9t\xe9", "\xe9t\xe9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(readTextField(c.line), c.field);
    }
}

TEST(LowerCase, ChangesOnlyTheLettersAToZ) {
    struct Case {
        const char* label;
        std::string text;
        std::string lowered;
    };
    const Case cases[] = {
        {"capitals", "QUIT", "quit"},
        {"mixed", "HaRd", "hard"},
        {"digits, blanks and punctuation", "A1 -Z!@[`{", "a1 -z!@[`{"},
        {"the empty text", "", ""},
        {"bytes from 128 up", "\xc9\xc1Z", "\xc9\xc1z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(lowerCase(c.text), c.lowered);
    }
}

} // namespace
} // namespace quellix
