#include "console/escaped_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quellix {
namespace {

struct EscapeRow {
    const char* label;
    std::string text;
    Escaping escaping;
    std::string shown;
};

TEST(EscapedText, WritesEveryByteByItsRule) {
    const Escaping utf8{.plain = Escaping::Plain::AllButControls};
    const Escaping quotedRow{.backslashed = "\\\""};
    const Escaping runnerRow{.hexed = "\\"};
    const EscapeRow rows[] = {
        {"printable ASCII stays", "Amour 150 / 150 ~", {}, "Amour 150 / 150 ~"},
        {"the bounds of printable ASCII", std::string("\x1f \x7e\x7f", 4), {}, "\\x1f ~\\x7f"},
        {"a byte 0 and the high bytes", std::string("\0\x80\xff", 3), {}, "\\x00\\x80\\xff"},
        {"hex digits in lower case", "\x1b\xab", {}, "\\x1b\\xab"},
        {"UTF-8 passes, controls do not", "caf\xc3\xa9\t\x7f", utf8, "caf\xc3\xa9\\x09\\x7f"},
        {"quotes and backslashes of a row", "a \"b\" \\ \x82", quotedRow, "a \\\"b\\\" \\\\ \\x82"},
        {"the runner's backslash as a number", "\\x", runnerRow, "\\x5cx"},
        {"a backslash is plain by default", "\\", {}, "\\"},
    };
    for (const EscapeRow& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(escapedText(row.text, row.escaping), row.shown);
    }
}

} // namespace
} // namespace quellix
