#include "tests/support/key_script.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quellix::test {
namespace {

KeyScript read(const std::string& text) {
    ScriptError error;
    const std::optional<KeyScript> script = readKeyScript(text, error);
    EXPECT_TRUE(script.has_value()) << "line " << error.line << ": " << error.message;
    return script.value_or(KeyScript{});
}

TEST(KeyScript, ReadsEveryFormOfKeyLine) {
    struct Row {
        const char* line;
        Key key;
    };
    const Row rows[] = {
        {"13", Key::character(13)},
        {"0", Key::character(0)},
        {"255", Key::character(255)},
        {"Up", Key::named(KeyName::Up)},
        {"Ctrl+PageDown", Key::named(KeyName::CtrlPageDown)},
        {"Break", Key::named(KeyName::Break)},
        {"F12", Key::named(KeyName::Function, 12)},
        {"Alt+F1", Key::named(KeyName::AltFunction, 1)},
        {"Alt+x", Key::named(KeyName::Alt, 'x')},
        {"Alt+7", Key::named(KeyName::Alt, '7')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const KeyScript script = read(std::string(row.line) + "\n");
        ASSERT_EQ(script.keys.size(), 1u);
        EXPECT_EQ(script.keys[0].key, row.key);
        EXPECT_EQ(keyLine(row.key), row.line) << "the line it is written as";
    }
}

TEST(KeyScript, TypeLinesGiveOneKeyForEachByteBlanksIncluded) {
    const KeyScript script = read("type  a,b \n13\n");
    ASSERT_EQ(script.keys.size(), 6u);
    EXPECT_EQ(script.keys[0].key, Key::character(' '));
    EXPECT_EQ(script.keys[3].key, Key::character('b'));
    EXPECT_EQ(script.keys[4].key, Key::character(' '));
    EXPECT_EQ(script.keys[5].key, Key::character(13));
}

TEST(KeyScript, ClockStepAndPauseLinesAttachToTheRightKey) {
    const KeyScript script = read("# a run\nclock 01:02:03.04\nstep 5\n\n65\nclock 23:59:59.99\npause\n66\nstep 0\n");
    EXPECT_EQ(script.start.hours, 1);
    EXPECT_EQ(script.start.hundredths, 4);
    EXPECT_EQ(script.step, 5);
    ASSERT_EQ(script.keys.size(), 2u);
    ASSERT_TRUE(script.keys[0].clockAfter.has_value());
    EXPECT_EQ(script.keys[0].clockAfter->seconds, 59);
    EXPECT_FALSE(script.keys[0].afterPause);
    EXPECT_TRUE(script.keys[1].afterPause);
    EXPECT_EQ(script.keys[1].stepAfter, 0);
}

TEST(KeyScript, RefusesLinesItDoesNotKnowAndNamesTheLine) {
    const char* const lines[] = {"256",
                                 "13 14",
                                 "F13",
                                 "F",
                                 "Alt+!",
                                 "Up 1",
                                 "clock 24:00:00.00",
                                 "clock 1:02:03.04",
                                 "step -1",
                                 "Ctrl+C",
                                 "-1",
                                 "CtrlLeft",
                                 "Function 1",
                                 "Alt x",
                                 "Enter",
                                 "a"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        ScriptError error;
        EXPECT_FALSE(readKeyScript(std::string("13\n") + line + "\n", error).has_value());
        EXPECT_EQ(error.line, 2u);
    }
}

TEST(KeyScript, TheClockMovesOnAcrossMidnight) {
    const TimeOfDay later = advancedBy({23, 59, 59, 90}, 25);
    EXPECT_EQ(later.hours, 0);
    EXPECT_EQ(later.minutes, 0);
    EXPECT_EQ(later.seconds, 0);
    EXPECT_EQ(later.hundredths, 15);
}

} // namespace
} // namespace quellix::test
