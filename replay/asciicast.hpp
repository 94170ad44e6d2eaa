#pragma once
// A replay as an asciicast (version 2): the pages the game showed, at the times they were shown, as
// the output of an 80x25 terminal, for a player of terminal recordings.
//
//   {"version": 2, "width": 80, "height": 25, "title": "Quellix"}
//   [0.000, "o", "\u001b[H\u001b[2J\u001b[1;1H  Welcome to Quellix..."]
//   [1.250, "o", "\u001b[9;1H? n\u001b[K\u001b[9;4H"]
//
// A page goes out each time the game presents it (before each key wait, and its last page at the
// end), at the recorded time of the key before it: the game takes no time of its own to answer a key.
// A page the same as the one before is left out. Each page's output draws only the rows that changed
// (the first draws every row, on a cleared screen), each screen byte as its code page 437 glyph in
// UTF-8, and puts the cursor last. A bell is an event of its own, the terminal's BEL.
#include "console/screen_model.hpp"
#include "replay/recorder.hpp"
#include "replay/replay_format.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quellix::replay {

// The header line, with its line feed.
std::string asciicastHeader();

// The terminal output that turns the screen showing `shown` (none: a fresh terminal) into `next`.
std::string pageOutput(const ScreenModel* shown, const ScreenModel& next);

// A JSON string of UTF-8 text, with its quotes: quotes, backslashes and control characters escaped.
std::string jsonString(std::string_view text);

// An output event line, [SECONDS, "o", DATA], with its line feed.
std::string outputEvent(std::chrono::milliseconds time, std::string_view data);

// Writes the whole asciicast to the sink, the header first and then one line for each page, as the
// replay is played headless. A replay that cannot be shown through (see refusalToShow) is refused
// before anything is written; a recording cut short ends with its last page. The lines go to the sink
// in blocks of whole lines (64 KiB or so), not a write for each page.
std::optional<ReplayError> writeAsciicast(const Replay& replay, ReplaySink& out);

// The same, as one text.
std::variant<std::string, ReplayError> asciicastOf(const Replay& replay);

} // namespace quellix::replay
