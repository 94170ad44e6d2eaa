#pragma once
// The terminal program's sessions: the game played on the terminal, the game recorded into a replay
// file, and a replay file shown on the terminal or checked without one. A file that cannot be used
// is refused before the terminal is touched.
#include <cstdio>
#include <stdexcept>
#include <string>

namespace quellix {

struct CommandLine;

// Runs the session the command line asks for (the game alone, a recording, a replay shown, checked or
// written as an asciicast, a continued game, the help or the version). Returns the exit status.
int runSession(const CommandLine& line);

// The file cannot be recorded into, read or played; the message names it, and the line at fault.
struct ReplayRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The exit status when the game went well but its replay could not be written in full.
inline constexpr int statusReplayUnwritten = 74;

// Writes TEXT to STREAM in full and flushes it: 0, or 1 when it cannot be written (standard output
// closed, a full disk), which is said in one line on stderr.
int putText(const std::string& text, std::FILE* stream);

// Plays the game on the terminal. Returns the exit status.
int playOnTerminal();

// Plays the game on the terminal and writes FILE, a new file, as it goes. Returns the exit status.
int recordGame(const std::string& file);

// Goes on with the game recorded in FILE: an unfinished one is played back unseen and goes on from
// its last page, appended to FILE; a missing FILE (or one cut off before its first line was whole)
// gets a new game. A finished game or a file that does not play back is refused (ReplayRefused),
// the file untouched. Returns the exit status.
int continueGame(const std::string& file);

// Writes the replay in FILE as an asciicast into OUT, a new file. Returns the exit status.
int writeAsciicastFile(const std::string& file, const std::string& out);

// Shows the replay at the recorded pace times `speed`; returns the recorded game's exit status, or
// 0 when the viewer stopped it (q or Ctrl+C) or a cut-short recording ran out. Space pauses it and
// goes on; while it is paused, . or Right hands out the next key.
int showReplay(const std::string& file, double speed);

// Plays the replay headless and compares its end with the recorded one: 0 when they agree, 1 when
// not (said on stderr, with the first row that differs) or when the line that says they agree
// cannot be written, 2 for a file that cannot be played.
int checkReplayFile(const std::string& file);

} // namespace quellix
