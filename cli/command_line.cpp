#include "cli/command_line.hpp"

#include "console/message_text.hpp"
#include "replay/replay_speed.hpp"

#include <algorithm>
#include <array>
#include <bitset>
#include <numeric>
#include <utility>
#include <vector>

namespace quellix {
namespace {

using Fault = std::optional<CommandLineError>;

using Action = CommandLine::Action;

// What an option is to the others: one of the sessions (at most one of them may be given), a setting
// of one session (at most one of its settings, and only with it), or a request of its own (--help,
// --version), which goes with anything and wins over any fault of the rest.
enum class Role { Request, Session, Setting };

// Every option the program knows: its names, the value it asks for, its line in --help, its role (with
// the session it starts or sets) and what it does to the command line. An option that takes a value
// reads it from the next argument or after an equals sign (--name=value). --help's usage lines, its
// option lines and every refusal of options given together are made from these rows; the manual's
// entries are checked against them (tests/cli/manual_test.sh).
struct OptionRow {
    std::string_view name;
    std::string_view shortName; // "" when there is none
    std::string_view valueName; // "" for an option without a value
    std::string_view help;
    Role role;
    // The session a Session starts or a Setting sets (Play for a Request).
    Action session;
    // Of two options refused together, the lower is named first; of settings given without their
    // session, the highest is named.
    int refusalOrder;
    // Where the file an option names goes (nullptr: it names none).
    std::string CommandLine::*file;
    Fault (*apply)(CommandLine&, std::string_view value);
};

constexpr std::array options{
    OptionRow{"--help", "-h", "", "show this help and exit", Role::Request, Action::Play, 0, nullptr,
              [](CommandLine& line, std::string_view) -> Fault {
                  line.action = Action::ShowHelp;
                  return std::nullopt;
              }},
    OptionRow{"--version", "", "", "show the version and the licence and exit", Role::Request, Action::Play, 0, nullptr,
              [](CommandLine& line, std::string_view) -> Fault {
                  line.action = Action::ShowVersion;
                  return std::nullopt;
              }},
    OptionRow{"--record", "", "FILE", "play as usual, recording the game into FILE, a new file", Role::Session,
              Action::Record, 0, &CommandLine::recordFile,
              [](CommandLine& line, std::string_view file) -> Fault {
                  line.action = Action::Record;
                  line.recordFile = file;
                  return std::nullopt;
              }},
    OptionRow{"--continue", "", "FILE", "go on with the game recorded in FILE, or start it there", Role::Session,
              Action::Continue, 2, &CommandLine::continueFile,
              [](CommandLine& line, std::string_view file) -> Fault {
                  line.action = Action::Continue;
                  line.continueFile = file;
                  return std::nullopt;
              }},
    OptionRow{"--replay", "", "FILE", "show the game recorded in FILE; q or Ctrl+C stops it", Role::Session,
              Action::Replay, 1, &CommandLine::replayFile,
              [](CommandLine& line, std::string_view file) -> Fault {
                  line.action = Action::Replay;
                  line.replayFile = file;
                  return std::nullopt;
              }},
    OptionRow{"--speed", "", "X", "the pauses between the replay's keys times X (0: none)", Role::Setting,
              Action::Replay, 1, nullptr,
              [](CommandLine& line, std::string_view value) -> Fault {
                  line.speed = replay::parseReplaySpeed(value);
                  if (line.speed) return std::nullopt;
                  return CommandLineError{"option '--speed' needs a number from 0 to 1000 (1 is the recorded pace)"};
              }},
    OptionRow{"--check", "", "", "play the replay headless and compare its last page", Role::Setting, Action::Replay, 2,
              nullptr,
              [](CommandLine& line, std::string_view) -> Fault {
                  line.check = true;
                  return std::nullopt;
              }},
    OptionRow{"--asciicast", "", "OUT", "write the replay as an asciicast v2 into OUT, a new file", Role::Setting,
              Action::Replay, 0, &CommandLine::asciicastFile,
              [](CommandLine& line, std::string_view file) -> Fault {
                  line.asciicastFile = file;
                  line.asciicastGiven = true;
                  return std::nullopt;
              }},
};

// Which rows a command line gave, by their place in `options`.
using GivenOptions = std::bitset<options.size()>;

const OptionRow* findOption(std::string_view name) {
    const auto* const row = std::find_if(options.begin(), options.end(), [&](const OptionRow& r) {
        return r.name == name || (!r.shortName.empty() && r.shortName == name);
    });
    return row == options.end() ? nullptr : &*row;
}

// Edits (a byte added, dropped or changed, or two neighbours swapped) that turn one word into the
// other.
std::size_t editDistance(std::string_view from, std::string_view to) {
    std::vector<std::vector<std::size_t>> d(from.size() + 1, std::vector<std::size_t>(to.size() + 1));
    for (std::size_t i = 0; i <= from.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= to.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= from.size(); ++i) {
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t change = from[i - 1] == to[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && from[i - 1] == to[j - 2] && from[i - 2] == to[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[from.size()][to.size()];
}

std::string_view withoutDashes(std::string_view word) {
    word.remove_prefix(std::min(word.find_first_not_of('-'), word.size()));
    return word;
}

// The option nearest to an unknown one, the dashes aside: at most two edits, and no more than a
// third of its letters, so that a short or quite different word gets no guess.
std::string_view nearestOption(std::string_view unknown) {
    const std::string_view letters = withoutDashes(unknown);
    std::string_view nearest;
    std::size_t best = 3;
    for (const OptionRow& row : options) {
        for (const std::string_view name : {row.name, row.shortName}) {
            // Words whose lengths differ by more than two are more than two edits apart: no table.
            const std::size_t length = withoutDashes(name).size();
            if (name.empty() || letters.size() > length + 2 || length > letters.size() + 2) continue;
            const std::size_t distance = editDistance(letters, withoutDashes(name));
            if (distance < best && distance * 3 <= withoutDashes(name).size()) {
                best = distance;
                nearest = name;
            }
        }
    }
    return nearest;
}

CommandLineError unknownOption(std::string_view name) {
    std::string message = "unknown option " + quotedWord(name);
    if (const std::string_view nearest = nearestOption(name); !nearest.empty())
        message += " (did you mean " + quotedWord(nearest) + "?)";
    return CommandLineError{message};
}

bool namesAFile(const OptionRow& row) { return row.file != nullptr; }
const std::string& fileOf(const CommandLine& line, const OptionRow& row) { return line.*(row.file); }

// The rows' places in the order refusals name them.
std::array<std::size_t, options.size()> orderedForRefusal() {
    std::array<std::size_t, options.size()> order{};
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [](std::size_t a, std::size_t b) { return options[a].refusalOrder < options[b].refusalOrder; });
    return order;
}

// "'--replay FILE'": the session's option as its usage line writes it.
std::string sessionWords(Action session) {
    for (const OptionRow& row : options)
        if (row.role == Role::Session && row.session == session)
            return quotedWord(std::string(row.name) + " " + std::string(row.valueName));
    return {};
}

// The options that make no sense as given together, from the rows given and the values they left:
// two sessions, a session's file left empty, a setting without its session, two settings of one.
Fault combinationFault(const CommandLine& line, const GivenOptions& given) {
    if (line.action == Action::ShowHelp || line.action == Action::ShowVersion) return std::nullopt;
    const auto each = [&](Role role, auto&& visit) -> Fault {
        const OptionRow* first = nullptr;
        for (const std::size_t at : orderedForRefusal()) {
            const OptionRow& row = options[at];
            if (!given[at] || row.role != role) continue;
            if (Fault fault = visit(row, first)) return fault;
            if (first == nullptr) first = &row;
        }
        return std::nullopt;
    };
    const auto together = [](const OptionRow& row, const OptionRow* first) -> Fault {
        if (first == nullptr) return std::nullopt;
        return CommandLineError{"options " + quotedWord(first->name) + " and " + quotedWord(row.name) +
                                " do not go together"};
    };
    if (Fault fault = each(Role::Session, together)) return fault;
    for (std::size_t at = 0; at < options.size(); ++at) {
        const OptionRow& row = options[at];
        if (given[at] && row.role == Role::Session && row.session == line.action && namesAFile(row) &&
            fileOf(line, row).empty())
            return CommandLineError{"option " + quotedWord(row.name) + " needs a file name"};
    }
    // A setting without its session: the one of the highest order named.
    const OptionRow* orphan = nullptr;
    for (std::size_t at = 0; at < options.size(); ++at) {
        const OptionRow& row = options[at];
        if (given[at] && row.role == Role::Setting && row.session != line.action &&
            (orphan == nullptr || row.refusalOrder > orphan->refusalOrder))
            orphan = &row;
    }
    if (orphan != nullptr)
        return CommandLineError{"option " + quotedWord(orphan->name) + " needs " + sessionWords(orphan->session)};
    return each(Role::Setting, [&](const OptionRow& row, const OptionRow* first) -> Fault {
        if (namesAFile(row) && fileOf(line, row).empty())
            return CommandLineError{"option " + quotedWord(row.name) + " needs a file name"};
        return together(row, first);
    });
}

// "  -h, --help" and "      --record FILE": the left column of an option's line in --help.
std::string optionColumn(const OptionRow& row) {
    std::string text = row.shortName.empty() ? "      " : "  " + std::string(row.shortName) + ", ";
    text += row.name;
    if (!row.valueName.empty()) text += " " + std::string(row.valueName);
    return text;
}

// "--record FILE": an option as a usage line writes it.
std::string usageWords(const OptionRow& row) {
    return row.valueName.empty() ? std::string(row.name) : std::string(row.name) + " " + std::string(row.valueName);
}

// "Usage: quellix [--help | --version]", then an "or:" line for each session with its settings:
// "  or:  quellix --replay FILE [--speed X | --check | --asciicast OUT]".
std::string usageLines() {
    const auto alternatives = [](auto&& take) {
        std::string words;
        for (const OptionRow& row : options)
            if (take(row)) words += (words.empty() ? "[" : " | ") + usageWords(row);
        return words.empty() ? words : words + "]";
    };
    std::string text =
        "Usage: quellix " + alternatives([](const OptionRow& row) { return row.role == Role::Request; }) + "\n";
    for (const OptionRow& session : options) {
        if (session.role != Role::Session) continue;
        const std::string settings = alternatives(
            [&](const OptionRow& row) { return row.role == Role::Setting && row.session == session.session; });
        text += "  or:  quellix " + usageWords(session) + (settings.empty() ? "" : " " + settings) + "\n";
    }
    return text;
}

std::string optionLines() {
    const std::size_t width =
        std::accumulate(options.begin(), options.end(), std::size_t{0}, [](std::size_t widest, const OptionRow& row) {
            return std::max(widest, optionColumn(row).size());
        });
    std::string text;
    for (const OptionRow& row : options) {
        std::string column = optionColumn(row);
        column.resize(width + 2, ' ');
        text += column + std::string(row.help) + "\n";
    }
    return text;
}

} // namespace

std::variant<CommandLine, CommandLineError> parseCommandLine(std::span<const std::string_view> arguments) {
    CommandLine line;
    GivenOptions given;
    bool optionsEnded = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string_view word = arguments[at];
        if (optionsEnded || word.size() < 2 || word.front() != '-') {
            return CommandLineError{"unexpected argument " + quotedWord(word)};
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = word.starts_with("--") ? word.find('=') : std::string_view::npos;
        const std::string_view name = word.substr(0, equals);
        const OptionRow* option = findOption(name);
        if (option == nullptr) return unknownOption(name);
        std::string_view value;
        if (!option->valueName.empty()) {
            if (equals != std::string_view::npos) {
                value = word.substr(equals + 1);
            } else if (at + 1 < arguments.size()) {
                value = arguments[++at];
            } else {
                return CommandLineError{"option " + quotedWord(name) + " needs a value"};
            }
        } else if (equals != std::string_view::npos) {
            return CommandLineError{"option " + quotedWord(name) + " takes no value"};
        }
        if (auto fault = option->apply(line, value)) return *fault;
        given.set(static_cast<std::size_t>(option - options.data()));
    }
    if (auto fault = combinationFault(line, given)) return *fault;
    return line;
}

// The layout suits help2man too: "or:" lines continue the usage, and every table row is its keys,
// two blanks or more, and its text.
std::string usageText() {
    return usageLines() +
           "A single-player space game for an 80x25 terminal.\n"
           "\n"
           "Options:\n" +
           optionLines() +
           "\n"
           "Every answer is typed on its line and taken with Enter. The first page asks for\n"
           "a difficulty: Normal or Hard (or Quit).\n"
           "\n"
           "The status page: 0 the map, 1-6 equip a bought weapon, 7 the shop,\n"
           "8 North, 9 South, 10 West, 11 East, 12 the encounter mode, 13 quit.\n"
           "\n"
           "In a battle: a attack, i an item, r retreat.\n"
           "\n"
           "A replay shown: Space pauses it and goes on, . or Right steps one key while it\n"
           "is paused, q or Ctrl+C stops it.\n"
           "\n"
           "With --continue a game cut off by a hang-up, a signal or a crash goes on from\n"
           "its last page; a missing FILE starts a new game, a finished one is kept.\n"
           "\n"
           "Editing an answer:\n"
           "  Backspace, Del            delete before or at the cursor\n"
           "  Left, Right, Home, End    move; Ctrl+Left and Ctrl+Right by a word\n"
           "  Ctrl+End                  delete to the end of the line\n"
           "  Esc                       delete the whole line\n"
           "  Insert                    insert or overwrite\n"
           "  Tab                       blanks up to the next tab stop\n"
           "  Ctrl+T                    the function-key legend on row 25\n"
           "  Ctrl+C                    the break; SIGINT sent from elsewhere is Ctrl+Break\n"
           "\n"
           "The whole story: man 6 quellix\n"
           "Report bugs to: <" QUELLIX_CONTACT ">\n";
}

std::string versionText() {
    return "quellix " QUELLIX_VERSION "\n"
           "Copyright (C) 2024-2026 The Quellix authors\n"
           "License MIT: <https://opensource.org/licenses/MIT>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

} // namespace quellix
