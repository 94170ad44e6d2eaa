#pragma once
// The replay file: a game's keys and clock readings, and how it ended, as text.
//
//   quellix-replay 1 game 1.1          the format, its version, the game's version
//   clock 12:34:56.78                  a clock reading, in the order the game made it
//   key 1.250 n                        a key the game took, seconds since the start, the key's name
//   gone 9.870                         the keyboard went away (end of input, a hung-up terminal)
//   end status 0 cursor 24 3           how the game ended: exit status, cursor row and column
//   row 1 "  Welcome to Quellix"       then the 25 rows of the last page, trailing blanks cut
//
// Pure: no terminal, no file system. The reader takes the whole text and refuses a bad one with the
// number of the line at fault.
#include "console/devices.hpp"
#include "console/key.hpp"
#include "console/key_names.hpp"
#include "console/screen_model.hpp"

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quellix::replay {

// The version of the format this game writes. It reads every version it has ever written
// (readFormatVersions): a new version changes what new recordings are, never what old ones mean.
inline constexpr int formatVersion = 1;
// Far more than any game needs (a key costs about 12 bytes); a larger file is refused unread.
inline constexpr std::size_t maxReplayBytes = 16 * 1024 * 1024;
// The latest time a key line may carry: a hundred days.
inline constexpr std::chrono::milliseconds maxKeyTime{100LL * 24 * 3600 * 1000};

// The version of the game this build is, as the header names it.
std::string_view gameVersion();

// The events of a replay, in the order the game made them; each knows the line it stands on in the
// file. The times of keys and of the keyboard's end count from the start of the game.
struct KeyEvent {
    Key key{};
    std::chrono::milliseconds time{0};
    int line = 0;
};

struct ClockEvent {
    TimeOfDay clock{};
    int line = 0;
};

// The keyboard went away for good (end of input, a hung-up terminal).
struct GoneEvent {
    std::chrono::milliseconds time{0};
    int line = 0;
};

using ReplayEvent = std::variant<KeyEvent, ClockEvent, GoneEvent>;

inline int lineOf(const ReplayEvent& event) {
    return std::visit([](const auto& happened) { return happened.line; }, event);
}

struct ReplayEnd {
    int exitStatus = 0;
    int cursorRow = 1;
    int cursorColumn = 1;                            // 81 is the full-line state
    std::array<std::string, ScreenModel::rows> rows; // 80 bytes each
    int line = 0;                                    // of the end line

    static ReplayEnd of(int exitStatus, const ScreenModel& screen);
};

struct Replay {
    int formatVersion = replay::formatVersion; // the header's
    std::string gameVersion;
    std::vector<ReplayEvent> events;
    std::optional<ReplayEnd> end; // none: the recording was cut short (a signal, a closed terminal)
    int lineCount = 0;
};

struct ReplayError {
    int line = 0;
    std::string message;
};

std::variant<Replay, ReplayError> readReplay(std::string_view text);
// The versions readReplay reads, oldest first: every one this game has written, formatVersion last.
std::vector<int> readFormatVersions();

// "FILE:LINE: ", how every message about a place in a replay file begins (the control bytes of FILE
// as \xNN).
std::string placeInFile(std::string_view file, int line);

// Seconds with three decimals, "12.345": a key's time as the file writes it.
std::string secondsText(std::chrono::milliseconds time);

// The lines of the file, each with its line feed.
std::string headerLine(std::string_view version);
std::string keyLine(Key key, std::chrono::milliseconds sinceStart);
std::string goneLine(std::chrono::milliseconds sinceStart);
std::string clockLine(TimeOfDay time);
std::string endLines(const ReplayEnd& end);
std::string writeReplay(const Replay& replay);

// A key's name in the file ("Enter", "Ctrl+Left", "F5", "a", "0x82"), and back: the game's own names.
using quellix::keyFromName;
using quellix::keyName;

// A row as it is written between its quotes: trailing blanks cut, \\ \" and \xNN escapes.
std::string escapedRow(std::string_view row);

} // namespace quellix::replay
