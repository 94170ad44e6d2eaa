#include "cli/command_line.hpp"

#include "console/escaped_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace quellix {
namespace {

// A replay's speed factor: a plain decimal number, 0 or more and at most 1000; NaN for anything else.
double speedOf(std::string_view text) {
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.';
    });
    double value = NAN;
    if (!plain || std::from_chars(text.data(), text.data() + text.size(), value).ptr != text.data() + text.size())
        return NAN;
    return value <= 1000 ? value : NAN;
}

// Every option the program knows, with what it asks for. An option that takes a value reads it from
// the next argument or after an equals sign (--name=value).
struct OptionRow {
    std::string_view name;
    bool takesValue;
    void (*apply)(CommandLine&, std::string_view value);
};

constexpr std::array options{
    OptionRow{"--help", false, [](CommandLine& line, std::string_view) { line.action = CommandLine::Action::ShowHelp; }},
    OptionRow{"-h", false, [](CommandLine& line, std::string_view) { line.action = CommandLine::Action::ShowHelp; }},
    OptionRow{"--version", false,
              [](CommandLine& line, std::string_view) { line.action = CommandLine::Action::ShowVersion; }},
    OptionRow{"--record", true,
              [](CommandLine& line, std::string_view file) {
                  line.action = CommandLine::Action::Record;
                  line.recordFile = file;
              }},
    OptionRow{"--replay", true,
              [](CommandLine& line, std::string_view file) {
                  line.action = CommandLine::Action::Replay;
                  line.replayFile = file;
              }},
    OptionRow{"--speed", true,
              [](CommandLine& line, std::string_view value) {
                  line.speedGiven = true;
                  line.speed = speedOf(value);
              }},
    OptionRow{"--check", false, [](CommandLine& line, std::string_view) { line.check = true; }},
};

const OptionRow* findOption(std::string_view name) {
    const auto row = std::find_if(options.begin(), options.end(), [&](const OptionRow& r) { return r.name == name; });
    return row == options.end() ? nullptr : &*row;
}

// The word in quotes, its control bytes as \xNN: a message about it stays one line and sends the
// terminal nothing but text.
std::string quoted(std::string_view word) {
    return "'" + escapedText(word, {.plain = Escaping::Plain::AllButControls}) + "'";
}

// The replay options that make no sense as given together.
std::optional<CommandLineError> replayOptionFault(const CommandLine& line) {
    using Action = CommandLine::Action;
    if (line.action == Action::ShowHelp || line.action == Action::ShowVersion) return std::nullopt;
    if (!line.recordFile.empty() && !line.replayFile.empty())
        return CommandLineError{"options '--record' and '--replay' do not go together"};
    if (line.action == Action::Record && line.recordFile.empty())
        return CommandLineError{"option '--record' needs a file name"};
    if (line.action == Action::Replay && line.replayFile.empty())
        return CommandLineError{"option '--replay' needs a file name"};
    if (line.speedGiven && std::isnan(line.speed))
        return CommandLineError{"option '--speed' needs a number from 0 to 1000 (1 is the recorded pace)"};
    if (line.action != Action::Replay && (line.speedGiven || line.check))
        return CommandLineError{std::string("option '") + (line.check ? "--check" : "--speed") + "' needs '--replay FILE'"};
    if (line.speedGiven && line.check) return CommandLineError{"options '--speed' and '--check' do not go together"};
    return std::nullopt;
}

} // namespace

std::variant<CommandLine, CommandLineError> parseCommandLine(std::span<const std::string_view> arguments) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string_view word = arguments[at];
        if (optionsEnded || word.size() < 2 || word.front() != '-') {
            return CommandLineError{"unexpected argument " + quoted(word)};
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string_view::npos;
        const std::string_view name = word.substr(0, equals);
        const OptionRow* option = findOption(name);
        if (option == nullptr) {
            return CommandLineError{"unknown option " + quoted(name)};
        }
        std::string_view value;
        if (option->takesValue) {
            if (equals != std::string_view::npos) {
                value = word.substr(equals + 1);
            } else if (at + 1 < arguments.size()) {
                value = arguments[++at];
            } else {
                return CommandLineError{"option " + quoted(name) + " needs a value"};
            }
        } else if (equals != std::string_view::npos) {
            return CommandLineError{"option " + quoted(name) + " takes no value"};
        }
        option->apply(line, value);
    }
    if (auto fault = replayOptionFault(line)) return *fault;
    return line;
}

std::string usageText() {
    return "Usage: quellix [--help | --version]\n"
           "       quellix --record FILE\n"
           "       quellix --replay FILE [--speed X | --check]\n"
           "A single-player space game for an 80x25 terminal.\n"
           "\n"
           "Options:\n"
           "  -h, --help         show this help and exit\n"
           "      --version      show the version and exit\n"
           "      --record FILE  play as usual, recording the game into FILE, a new file\n"
           "      --replay FILE  show the game recorded in FILE; q or Ctrl+C stops it\n"
           "      --speed X      the pauses between the replay's keys times X (0: none)\n"
           "      --check        play the replay headless and compare its last page\n"
           "\n"
           "Every answer is typed on its line and taken with Enter. The first page asks for\n"
           "a difficulty: Normal or Hard (or Quit).\n"
           "\n"
           "The status page:\n"
           "  0 the map          1-6 equip a bought weapon   7 the shop\n"
           "  8 North  9 South   10 West  11 East            12 the encounter mode\n"
           "  13 quit\n"
           "In a battle: a attack, i an item, r retreat.\n"
           "\n"
           "Editing an answer:\n"
           "  Backspace, Del            delete before or at the cursor\n"
           "  Left, Right, Home, End    move; Ctrl+Left and Ctrl+Right by a word\n"
           "  Ctrl+End                  delete to the end of the line\n"
           "  Esc                       delete the whole line\n"
           "  Insert                    insert or overwrite\n"
           "  Tab                       blanks up to the next tab stop\n"
           "  Ctrl+T                    the function-key legend on row 25\n"
           "  Ctrl+C                    the break; kill -INT from elsewhere is Ctrl+Break\n"
           "\n"
           "The whole story: man 6 quellix\n";
}

std::string versionText() {
    return "quellix " QUELLIX_VERSION "\n";
}

} // namespace quellix
