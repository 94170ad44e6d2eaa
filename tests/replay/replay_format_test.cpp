#include "replay/replay_format.hpp"

#include "tests/replay/recorded_games.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace quellix::replay {
namespace {

const std::string header = headerLine("1.1");

std::string endBlock(int rows = ScreenModel::rows) {
    std::string text = "end status 0 cursor 2 1\n";
    for (int row = 1; row <= rows; ++row) text += "row " + std::to_string(row) + " \"\"\n";
    return text;
}

ReplayError refusal(const std::string& text) {
    auto read = readReplay(text);
    if (!std::holds_alternative<ReplayError>(read)) {
        ADD_FAILURE() << "read, not refused";
        return {};
    }
    return std::get<ReplayError>(read);
}

TEST(ReplayKeyNames, NamesOfKeys) {
    struct Case {
        Key key;
        const char* name;
    };
    const Case cases[] = {
        {Key::character('n'), "n"},
        {Key::character(' '), "Space"},
        {Key::character(keycode::Enter), "Enter"},
        {Key::character(keycode::Backspace), "Backspace"},
        {Key::character(keycode::Tab), "Tab"},
        {Key::character(keycode::Esc), "Esc"},
        {Key::character(keycode::CtrlC), "Ctrl+C"},
        {Key::character(0), "Ctrl+@"},
        {Key::character(keycode::CtrlBackslash), "Ctrl+\\"},
        {Key::character(keycode::CtrlUnderscore), "Ctrl+_"},
        {Key::character(127), "0x7f"},
        {Key::character(0x82), "0x82"},
        {Key::character(0xFF), "0xff"},
        {Key::named(KeyName::Function, 5), "F5"},
        {Key::named(KeyName::ShiftFunction, 12), "Shift+F12"},
        {Key::named(KeyName::CtrlFunction, 1), "Ctrl+F1"},
        {Key::character(keycode::CtrlF), "Ctrl+F"},
        {Key::named(KeyName::AltFunction, 10), "Alt+F10"},
        {Key::named(KeyName::Alt, 'x'), "Alt+x"},
        {Key::named(KeyName::Alt, '7'), "Alt+7"},
        {Key::named(KeyName::CtrlLeft), "Ctrl+Left"},
        {Key::named(KeyName::ShiftTab), "Shift+Tab"},
        {Key::named(KeyName::Delete), "Delete"},
        {Key::named(KeyName::Break), "Break"},
        {Key::named(KeyName::Glyph, keycode::CtrlC), "U+2665"},
        {Key::named(KeyName::Glyph, 21), "U+00A7"},
        {Key::named(KeyName::Unknown), "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyName(c.key), c.name);
        EXPECT_EQ(keyFromName(c.name), c.key);
    }
}

TEST(ReplayKeyNames, EveryKeyComesBackFromItsName) {
    for (int byte = 0; byte < 256; ++byte) {
        const Key key = Key::character(static_cast<std::uint8_t>(byte));
        SCOPED_TRACE(byte);
        ASSERT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
    for (int name = static_cast<int>(KeyName::Up); name <= static_cast<int>(KeyName::Unknown); ++name) {
        const auto keyName_ = static_cast<KeyName>(name);
        const bool function = keyName_ >= KeyName::Function && keyName_ <= KeyName::AltFunction;
        const Key key = Key::named(keyName_, function || keyName_ == KeyName::Glyph ? 3
                                             : keyName_ == KeyName::Alt             ? 'q'
                                                                                    : 0);
        SCOPED_TRACE(name);
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
}

TEST(ReplayKeyNames, NamesThatAreNoKey) {
    for (const char* name : {"", "Foo", "F0", "F13", "F01", "Ctrl+M", "Ctrl+a", "Ctrl+[", "0x8", "0xzz", "0x123",
                             "Alt+!", "Alt+", "enter", "\x01", "Shift+F0", "0x41", "0x0d", "0x20", "0xFF",
                             // A character with a byte of its own, no glyph, the glyph in lower case, or cut.
                             "U+0020", "U+00E9", "U+20AC", "U+2665x", "U+266", "U+2665 ", "U+263a", "u+2665", "U+"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(keyFromName(name).has_value());
    }
}

TEST(ReplayReader, ReadsEveryKindOfLine) {
    const std::string text =
        header + "clock 12:34:56.78\nkey 0.250 n\nkey 1.000 Ctrl+Left\nclock 00:00:00.00\n" +
        "key 1.000 F10\ngone 61.005\nend status 0 cursor 24 81\nrow 1 \"a \\\"b\\\" \\\\ \\x82\"\n";
    std::string rest;
    for (int row = 2; row <= ScreenModel::rows; ++row) rest += "row " + std::to_string(row) + " \"\"\n";
    auto read = readReplay(text + rest);
    ASSERT_TRUE(std::holds_alternative<Replay>(read)) << std::get<ReplayError>(read).message;
    const Replay& replay = std::get<Replay>(read);
    EXPECT_EQ(replay.gameVersion, "1.1");
    ASSERT_EQ(replay.events.size(), 6u);
    ASSERT_TRUE(std::holds_alternative<ClockEvent>(replay.events[0]));
    EXPECT_EQ(std::get<ClockEvent>(replay.events[0]).clock.minutes, 34);
    EXPECT_EQ(std::get<ClockEvent>(replay.events[0]).clock.hundredths, 78);
    ASSERT_TRUE(std::holds_alternative<KeyEvent>(replay.events[1]));
    EXPECT_EQ(std::get<KeyEvent>(replay.events[1]).key, Key::character('n'));
    EXPECT_EQ(std::get<KeyEvent>(replay.events[1]).time, std::chrono::milliseconds{250});
    EXPECT_EQ(lineOf(replay.events[1]), 3);
    ASSERT_TRUE(std::holds_alternative<KeyEvent>(replay.events[4]));
    EXPECT_EQ(std::get<KeyEvent>(replay.events[4]).key, Key::named(KeyName::Function, 10));
    ASSERT_TRUE(std::holds_alternative<GoneEvent>(replay.events[5]));
    EXPECT_EQ(std::get<GoneEvent>(replay.events[5]).time, std::chrono::milliseconds{61005});
    ASSERT_TRUE(replay.end.has_value());
    EXPECT_EQ(replay.end->line, 8);
    EXPECT_EQ(replay.end->cursorRow, 24);
    EXPECT_EQ(replay.end->cursorColumn, 81);
    EXPECT_EQ(replay.end->rows[0], std::string("a \"b\" \\ \x82") + std::string(71, ' '));
    EXPECT_EQ(replay.end->rows[24], std::string(80, ' '));
    EXPECT_EQ(writeReplay(replay), text + rest);
}

TEST(ReplayReader, ACutShortRecordingReadsWithoutAnEnd) {
    auto read = readReplay(header + "key 0.100 a\nclock 01:02:03.04\n");
    ASSERT_TRUE(std::holds_alternative<Replay>(read));
    EXPECT_FALSE(std::get<Replay>(read).end.has_value());
    EXPECT_EQ(std::get<Replay>(read).lineCount, 3);
}

TEST(ReplayReader, LinesEndedWithCarriageReturnsRead) {
    auto read = readReplay("quellix-replay 1 game 1.1\r\nkey 0.100 a\r\n");
    ASSERT_TRUE(std::holds_alternative<Replay>(read));
    EXPECT_EQ(std::get<KeyEvent>(std::get<Replay>(read).events.at(0)).key, Key::character('a'));
}

TEST(ReplayReader, RefusesBadFilesWithTheLine) {
    struct Case {
        const char* label;
        std::string text;
        int line;
        std::string says;
    };
    const std::string laterFormat = "quellix-replay " + std::to_string(formatVersion + 1);
    const Case cases[] = {
        {"empty", "", 1, "empty file"},
        {"another file", "#!/bin/sh\n", 1, "not a Quellix replay"},
        {"a later format", laterFormat + " game 1.1\n", 1,
         "unknown format version '" + std::to_string(formatVersion + 1) + "'"},
        {"no game version", "quellix-replay 1 game\n", 1, "malformed first line"},
        {"a game version with a control byte", "quellix-replay 1 game 1.1\r\r\n", 1, "malformed first line"},
        {"an unknown line", header + "key 0.100 a\njump 3\n", 3, "unknown line 'jump 3'"},
        {"an empty line", header + "\n", 2, "unknown line ''"},
        {"a key without its name", header + "key 0.100\n", 2, "malformed key line"},
        {"two blanks", header + "key  0.100 a\n", 2, "malformed key line"},
        {"a time without thousandths", header + "key 1.5 a\n", 2, "malformed time '1.5'"},
        {"a negative time", header + "key -1.000 a\n", 2, "malformed time"},
        {"a time too late", header + "key 99999999.000 a\n", 2, "malformed time"},
        {"a time going back", header + "key 2.000 a\nkey 1.999 b\n", 3, "before the key before it"},
        {"an unknown key", header + "key 0.100 Foo\n", 2, "unknown key 'Foo'"},
        {"a gone line with a key", header + "gone 1.000 a\n", 2, "malformed gone line"},
        {"the keyboard gone before a key", header + "key 2.000 a\ngone 1.000\n", 3, "before the key before it"},
        {"hour 24", header + "clock 24:00:00.00\n", 2, "malformed clock line"},
        {"a short clock", header + "clock 1:00:00.00\n", 2, "malformed clock line"},
        {"the last line cut", header + "key 0.100 a\nkey 0.2", 3, "truncated: the last line has no line feed"},
        {"the end cut", header + endBlock(3), 6, "truncated: the end has 3 of 25 rows"},
        {"the end alone", header + "end status 0 cursor 1 1\n", 3, "truncated: the end has 0 of 25 rows"},
        {"a row out of order", header + "end status 0 cursor 1 1\nrow 2 \"\"\n", 3, "expected 'row 1 \"TEXT\"'"},
        {"a row too long", header + "end status 0 cursor 1 1\nrow 1 \"" + std::string(81, 'x') + "\"\n", 3,
         "malformed row text"},
        {"a row unquoted", header + "end status 0 cursor 1 1\nrow 1 abc\n", 3, "malformed row text"},
        {"a bad escape", header + "end status 0 cursor 1 1\nrow 1 \"\\q\"\n", 3, "malformed row text"},
        {"a cut escape", header + "end status 0 cursor 1 1\nrow 1 \"\\x8\"\n", 3, "malformed row text"},
        {"a row before the end", header + "row 1 \"\"\n", 2, "a row line before the end line"},
        {"a cursor below the print region", header + "end status 0 cursor 25 1\n", 2, "malformed end line"},
        {"a status too large", header + "end status 256 cursor 1 1\n", 2, "malformed end line"},
        {"a line after the end", header + endBlock() + "key 9.000 a\n", 28, "a line after the last row"},
        {"too large", header + std::string(maxReplayBytes, 'x'), 2, "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ReplayError error = refusal(c.text);
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
    }
}

TEST(ReplayWriter, RowsLoseTheirTrailingBlanksAndKeepEveryByte) {
    EXPECT_EQ(escapedRow("? 12" + std::string(76, ' ')), "? 12");
    EXPECT_EQ(escapedRow(std::string(80, ' ')), "");
    EXPECT_EQ(escapedRow(" a\"b\\c\x01\x82 d  "), " a\\\"b\\\\c\\x01\\x82 d");
    EXPECT_EQ(keyLine(Key::character(keycode::Enter), std::chrono::milliseconds{61005}), "key 61.005 Enter\n");
    EXPECT_EQ(keyLine(Key::character('a'), std::chrono::milliseconds{7}), "key 0.007 a\n");
    EXPECT_EQ(clockLine({9, 5, 0, 3}), "clock 09:05:00.03\n");
    EXPECT_EQ(headerLine("1.1"), "quellix-replay " + std::to_string(formatVersion) + " game 1.1\n");
}

// Every version the reader reads is one this game wrote: the recorded games of games/ were written in
// them (kept as they were written), at least one in each, and each reads to its end. The version
// written is the last one read.
TEST(ReplayReader, ReadsEveryVersionThisGameHasWritten) {
    const std::vector<int> versions = readFormatVersions();
    ASSERT_FALSE(versions.empty());
    EXPECT_EQ(versions.back(), formatVersion);
    std::map<int, int> games;
    for (const std::string& name : test::recordedGameNames) {
        SCOPED_TRACE(name);
        const auto read = readReplay(test::recordedGame(name));
        ASSERT_TRUE(std::holds_alternative<Replay>(read)) << std::get<ReplayError>(read).message;
        EXPECT_TRUE(std::get<Replay>(read).end.has_value());
        ++games[std::get<Replay>(read).formatVersion];
    }
    for (const int version : versions) EXPECT_GT(games[version], 0) << "no recorded game of version " << version;
    EXPECT_EQ(games.size(), versions.size()) << "a recorded game of a version the reader does not list";
}

} // namespace
} // namespace quellix::replay
