#include "replay/asciicast.hpp"

#include "console/screen_model.hpp"
#include "tests/replay/asciicast_reader.hpp"

#include "tests/replay/recorded_games.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace quellix::replay {
namespace {

namespace cast = test::asciicast;

using quellix::test::recordedGame;
const std::vector<std::string>& gameNames = quellix::test::recordedGameNames;
Replay read(std::string_view text) { return quellix::test::readOrFail(text); }

cast::Cast readCast(std::string_view text) {
    auto read = cast::readCast(text);
    if (const auto* reason = std::get_if<std::string>(&read)) {
        ADD_FAILURE() << *reason;
        return {};
    }
    return std::get<cast::Cast>(std::move(read));
}

// The times of the key lines, in seconds, read from the text as it stands.
std::vector<double> keyTimes(const std::string& text) {
    std::vector<double> times;
    for (std::size_t at = 0; (at = text.find("\nkey ", at)) != std::string::npos; ++at)
        times.push_back(std::stod(text.substr(at + 5)));
    return times;
}

std::string cursorTo(int row, int column) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H"; }

// Each recorded game as an asciicast: a good version 2 file of 80x25, a page at the start and one for
// each key at most, each at the time of a key taken (0 before the first), the last at the last key's
// time with the recorded end's cursor placed last.
TEST(Asciicast, EachRecordedGameIsAGoodCastPacedByItsKeys) {
    for (const std::string& name : gameNames) {
        SCOPED_TRACE(name);
        const std::string text = recordedGame(name);
        const Replay replay = read(text);
        const auto written = asciicastOf(replay);
        ASSERT_TRUE(std::holds_alternative<std::string>(written)) << std::get<ReplayError>(written).message;
        const cast::Cast asciicast = readCast(std::get<std::string>(written));
        EXPECT_EQ(asciicast.width, 80);
        EXPECT_EQ(asciicast.height, 25);
        const std::vector<double> keys = keyTimes(text);
        ASSERT_FALSE(asciicast.events.empty());
        EXPECT_LE(asciicast.events.size(), keys.size() + 1);
        EXPECT_EQ(asciicast.events.front().time, 0);
        std::set<double> allowed(keys.begin(), keys.end());
        allowed.insert(0);
        for (const cast::Event& event : asciicast.events) {
            EXPECT_TRUE(allowed.count(event.time)) << event.time << " is not the time of a key";
        }
        EXPECT_EQ(asciicast.events.back().time, keys.back());
        const int cursorColumn = std::min(replay.end->cursorColumn, ScreenModel::columns);
        EXPECT_TRUE(asciicast.events.back().data.ends_with(cursorTo(replay.end->cursorRow, cursorColumn)));
        EXPECT_TRUE(asciicast.events.front().data.starts_with("\x1b[H\x1b[2J"));
    }
}

// Every byte from 0 to 127 and some of UTF-8 read back as they were; no raw control byte is left.
TEST(Asciicast, JsonStringsEscapeWhatJsonWants) {
    std::string every;
    for (int byte = 0; byte < 128; ++byte) every += static_cast<char>(byte);
    const std::vector<std::pair<const char*, std::string>> rows{
        {"every ASCII byte", every},
        {"quotes and backslashes", "\"\\\"\\\\\""},
        {"an escape sequence", "\x1b[1;1H\x1b[K"},
        {"glyphs", "☺ÇüéâßΓ■\u00a0"},
        {"nothing", ""},
    };
    for (const auto& [label, text] : rows) {
        SCOPED_TRACE(label);
        const std::string json = jsonString(text);
        EXPECT_TRUE(std::none_of(json.begin(), json.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x20; }));
        try {
            const cast::Value value = cast::Parser(json).whole();
            ASSERT_NE(cast::as<std::string>(value), nullptr);
            EXPECT_EQ(*cast::as<std::string>(value), text);
        } catch (const std::string& reason) {
            ADD_FAILURE() << reason << " in " << json;
        }
    }
    EXPECT_EQ(jsonString("\x1b\x7f"), "\"\\u001b\\u007f\"");
}

// A page after the first draws only its changed rows, then puts the cursor; a row's trailing blanks
// are erased, not written.
TEST(Asciicast, APageDrawsOnlyTheRowsThatChanged) {
    ScreenModel before;
    before.moveCursor(3, 1);
    for (const char c : std::string("Hello")) before.writeCharacter(static_cast<std::uint8_t>(c));
    ScreenModel after = before;
    after.moveCursor(9, 1);
    for (const std::uint8_t c : std::initializer_list<std::uint8_t>{'?', ' ', 0x01, 0x82}) after.writeCharacter(c);
    EXPECT_EQ(pageOutput(&before, after), "\x1b[9;1H? ☺é\x1b[K\x1b[9;5H");
    EXPECT_EQ(pageOutput(&before, before), "\x1b[3;6H");
    const std::string first = pageOutput(nullptr, before);
    EXPECT_EQ(
        first, "\x1b[H\x1b[2J" + [] {
            std::string rows;
            for (int row = 1; row <= ScreenModel::rows; ++row)
                rows += cursorTo(row, 1) + (row == 3 ? "Hello" : "") + "\x1b[K";
            return rows;
        }() + "\x1b[3;6H");
    // A full row leaves the terminal's cursor on its last column: no erase after it.
    ScreenModel full;
    for (int column = 0; column < ScreenModel::columns; ++column) full.writeCharacter('x');
    EXPECT_EQ(pageOutput(&before, full),
              cursorTo(1, 1) + std::string(80, 'x') + cursorTo(3, 1) + "\x1b[K" + cursorTo(1, 80));
}

// A key the line editor refuses rings the bell: the terminal's BEL, at that key's time.
TEST(Asciicast, ABellIsTheTerminalsBellAtItsKeysTime) {
    std::string text = recordedGame("shop");
    const std::size_t second = text.find('\n') + 1;
    text.insert(second, "key 0.010 Unknown\n");
    const auto written = asciicastOf(read(text));
    ASSERT_TRUE(std::holds_alternative<std::string>(written)) << std::get<ReplayError>(written).message;
    const cast::Cast asciicast = readCast(std::get<std::string>(written));
    const auto bells = std::count_if(asciicast.events.begin(), asciicast.events.end(),
                                     [](const cast::Event& event) { return event.data == "\a"; });
    EXPECT_EQ(bells, 1);
    const auto bell = std::find_if(asciicast.events.begin(), asciicast.events.end(),
                                   [](const cast::Event& event) { return event.data == "\a"; });
    ASSERT_NE(bell, asciicast.events.end());
    EXPECT_EQ(bell->time, 0.010);
}

// The sink gets whole lines in a few blocks, not a write for each page.
TEST(Asciicast, TheSinkGetsWholeLinesInBlocks) {
    const Replay replay = read(recordedGame("victory"));
    class Counted final : public ReplaySink {
    public:
        void write(std::string_view lines) override {
            text += lines;
            ++writes;
            wholeLines = wholeLines && lines.ends_with('\n');
        }
        std::string text;
        int writes = 0;
        bool wholeLines = true;
    } sink;
    EXPECT_FALSE(writeAsciicast(replay, sink).has_value());
    EXPECT_EQ(sink.text, std::get<std::string>(asciicastOf(replay)));
    EXPECT_TRUE(sink.wholeLines);
    EXPECT_LE(sink.writes, static_cast<int>(sink.text.size() / (64 * 1024)) + 2);
}

TEST(Asciicast, AReplayOffTheGamesCourseIsRefusedBeforeAnythingIsWritten) {
    std::string text = recordedGame("shop");
    const std::size_t second = text.find('\n') + 1;
    text.replace(second, text.find('\n', second) - second, "clock 12:00:00.00");
    class Kept final : public ReplaySink {
    public:
        void write(std::string_view lines) override { text += lines; }
        std::string text;
    } sink;
    const auto refusal = writeAsciicast(read(text), sink);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->line, 2);
    EXPECT_TRUE(sink.text.empty());
}

TEST(Asciicast, ARecordingCutShortEndsWithItsLastPage) {
    const std::string text = recordedGame("victory");
    const std::string cut = text.substr(0, text.find("\nkey ", text.size() / 2) + 1);
    const auto written = asciicastOf(read(cut));
    ASSERT_TRUE(std::holds_alternative<std::string>(written)) << std::get<ReplayError>(written).message;
    const cast::Cast asciicast = readCast(std::get<std::string>(written));
    ASSERT_FALSE(asciicast.events.empty());
    EXPECT_EQ(asciicast.events.back().time, keyTimes(cut).back());
}

// A damaged replay that still reads is refused or written as a good cast, never a bad one.
TEST(Asciicast, ADamagedReplayIsRefusedOrAGoodCast) {
    std::mt19937 random(2512);
    const std::string bytes = "\n \"\\\x01\x7f\xff"
                              "0123456789.:abcdefghijklmnopqrstuvwxyzEKey+";
    int written = 0;
    for (const std::string& name : gameNames) {
        SCOPED_TRACE(name);
        const std::string whole = recordedGame(name);
        for (int trial = 0; trial < 100; ++trial) {
            SCOPED_TRACE("trial " + std::to_string(trial));
            std::string text = whole;
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
            text[at] = bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random)];
            const auto replay = readReplay(text);
            if (!std::holds_alternative<Replay>(replay)) continue;
            const auto cast = asciicastOf(std::get<Replay>(replay));
            if (const auto* refusal = std::get_if<ReplayError>(&cast)) {
                EXPECT_GE(refusal->line, 1);
                continue;
            }
            ++written;
            const auto read = cast::readCast(std::get<std::string>(cast));
            EXPECT_TRUE(std::holds_alternative<cast::Cast>(read)) << std::get<std::string>(read);
        }
    }
    EXPECT_GT(written, 0);
}

} // namespace
} // namespace quellix::replay
