#pragma once
// The program's command line: what the player asked for, or why the words make no sense.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace quellix {

struct CommandLine {
    enum class Action {
        Play,        // no options: the game as it always was
        ShowHelp,    // --help
        ShowVersion, // --version
        Record,      // --record FILE: play, and write the replay to FILE
        Replay,      // --replay FILE: show a recorded game (with --check: compare it, headless; with
                     // --asciicast OUT: write it as an asciicast)
        Continue,    // --continue FILE: go on with the game recorded in FILE, or record a new one
    };
    Action action = Action::Play;
    std::string recordFile;
    std::string replayFile;
    std::string continueFile;
    std::string asciicastFile; // --asciicast OUT, with --replay: a new file
    bool asciicastGiven = false;
    // --speed X: every pause between the replay's keys times X (1 the recorded pace, 0 none); none
    // when not given.
    std::optional<double> speed;
    bool check = false; // --check
};

// A command line that names an unknown option, gives a stray argument, or leaves out an option's
// value. `message` names the word, e.g. "unknown option '--colour'", and for a misspelt option the
// nearest one: "unknown option '--recrod' (did you mean '--record'?)".
struct CommandLineError {
    std::string message;
};

// Reads the arguments after the program's name, left to right; the first fault wins.
std::variant<CommandLine, CommandLineError> parseCommandLine(std::span<const std::string_view> arguments);

// The text of --help (its option lines made from the options the parser knows) and of --version
// (the version, the copyright and the licence), each ending with a line feed.
std::string usageText();
std::string versionText();

} // namespace quellix
