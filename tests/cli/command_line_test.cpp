#include "cli/command_line.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace quellix {
namespace {

using Action = CommandLine::Action;

std::variant<CommandLine, CommandLineError> parse(std::vector<std::string_view> words) {
    return parseCommandLine(words);
}

TEST(CommandLine, ActionsOfGoodCommandLines) {
    struct Case {
        const char* label;
        std::vector<std::string_view> words;
        Action action;
    };
    const Case cases[] = {
        {"no arguments plays", {}, Action::Play},
        {"--help", {"--help"}, Action::ShowHelp},
        {"-h", {"-h"}, Action::ShowHelp},
        {"--version", {"--version"}, Action::ShowVersion},
        {"the last of two wins", {"--help", "--version"}, Action::ShowVersion},
        {"-- ends the options", {"--help", "--"}, Action::ShowHelp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto parsed = parse(c.words);
        ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
        EXPECT_EQ(std::get<CommandLine>(parsed).action, c.action);
    }
}

TEST(CommandLine, ReplayOptions) {
    struct Case {
        const char* label;
        std::vector<std::string_view> words;
        Action action;
        const char* record;
        const char* replay;
        std::optional<double> speed;
        bool check;
    };
    const Case cases[] = {
        {"--record FILE", {"--record", "game.replay"}, Action::Record, "game.replay", "", std::nullopt, false},
        {"--record=FILE", {"--record=a b"}, Action::Record, "a b", "", std::nullopt, false},
        {"--replay FILE", {"--replay", "g"}, Action::Replay, "", "g", std::nullopt, false},
        {"--speed 0", {"--replay", "g", "--speed", "0"}, Action::Replay, "", "g", 0, false},
        {"--speed first", {"--speed=.5", "--replay", "g"}, Action::Replay, "", "g", 0.5, false},
        {"--speed 1000", {"--replay", "g", "--speed", "1000"}, Action::Replay, "", "g", 1000, false},
        {"--check", {"--replay", "g", "--check"}, Action::Replay, "", "g", std::nullopt, true},
        {"--help wins over a bad mix", {"--check", "--help"}, Action::ShowHelp, "", "", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto parsed = parse(c.words);
        ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << std::get<CommandLineError>(parsed).message;
        const CommandLine& line = std::get<CommandLine>(parsed);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.recordFile, c.record);
        EXPECT_EQ(line.replayFile, c.replay);
        EXPECT_EQ(line.speed, c.speed);
        EXPECT_EQ(line.check, c.check);
    }
}

TEST(CommandLine, ContinueAndAsciicast) {
    struct Case {
        const char* label;
        std::vector<std::string_view> words;
        Action action;
        const char* continued;
        const char* replay;
        const char* asciicast;
    };
    const Case cases[] = {
        {"--continue FILE", {"--continue", "game.replay"}, Action::Continue, "game.replay", "", ""},
        {"--continue=FILE", {"--continue=a b"}, Action::Continue, "a b", "", ""},
        {"--asciicast OUT", {"--replay", "g", "--asciicast", "g.cast"}, Action::Replay, "", "g", "g.cast"},
        {"--asciicast first", {"--asciicast=g.cast", "--replay", "g"}, Action::Replay, "", "g", "g.cast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto parsed = parse(c.words);
        ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << std::get<CommandLineError>(parsed).message;
        const CommandLine& line = std::get<CommandLine>(parsed);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.continueFile, c.continued);
        EXPECT_EQ(line.replayFile, c.replay);
        EXPECT_EQ(line.asciicastFile, c.asciicast);
        EXPECT_EQ(line.asciicastGiven, *c.asciicast != '\0');
    }
}

TEST(CommandLine, FaultsNameTheWord) {
    struct Case {
        const char* label;
        std::vector<std::string_view> words;
        const char* message;
    };
    const Case cases[] = {
        {"unknown long option", {"--colour"}, "unknown option '--colour'"},
        {"unknown short option", {"-x"}, "unknown option '-x'"},
        {"a value for an option that takes none", {"--help=yes"}, "option '--help' takes no value"},
        {"a stray argument", {"normal"}, "unexpected argument 'normal'"},
        {"a lone dash is an argument", {"-"}, "unexpected argument '-'"},
        {"after --, an option is an argument", {"--", "--help"}, "unexpected argument '--help'"},
        {"the first fault wins", {"--help", "stray", "--bad"}, "unexpected argument 'stray'"},
        {"control bytes shown, not sent", {"a\nb\033[2J\x7f"}, "unexpected argument 'a\\x0ab\\x1b[2J\\x7f'"},
        {"UTF-8 kept as it is", {"--f\u00e4rg"}, "unknown option '--f\u00e4rg'"},
        {"--record without its file", {"--record"}, "option '--record' needs a value"},
        {"--record with an empty name", {"--record="}, "option '--record' needs a file name"},
        {"--record and --replay",
         {"--record", "a", "--replay", "b"},
         "options '--record' and '--replay' do not go together"},
        {"--check alone", {"--check"}, "option '--check' needs '--replay FILE'"},
        {"--speed with --record", {"--record", "a", "--speed", "2"}, "option '--speed' needs '--replay FILE'"},
        {"--speed with --check",
         {"--replay", "a", "--speed", "2", "--check"},
         "options '--speed' and '--check' do not go together"},
        {"--speed below 0",
         {"--replay", "a", "--speed", "-1"},
         "option '--speed' needs a number from 0 to 1000 (1 is the recorded pace)"},
        {"--speed as a word",
         {"--replay", "a", "--speed=fast"},
         "option '--speed' needs a number from 0 to 1000 (1 is the recorded pace)"},
        {"--speed above 1000",
         {"--replay", "a", "--speed", "1001"},
         "option '--speed' needs a number from 0 to 1000 (1 is the recorded pace)"},
        {"--speed with an exponent",
         {"--replay", "a", "--speed", "1e2"},
         "option '--speed' needs a number from 0 to 1000 (1 is the recorded pace)"},
        {"--continue without its file", {"--continue"}, "option '--continue' needs a value"},
        {"--continue with an empty name", {"--continue="}, "option '--continue' needs a file name"},
        {"--continue and --record",
         {"--continue", "a", "--record", "b"},
         "options '--record' and '--continue' do not go together"},
        {"--replay and --continue",
         {"--replay", "a", "--continue", "b"},
         "options '--replay' and '--continue' do not go together"},
        {"--check with --continue", {"--continue", "a", "--check"}, "option '--check' needs '--replay FILE'"},
        {"--speed with --continue", {"--continue", "a", "--speed", "0"}, "option '--speed' needs '--replay FILE'"},
        {"--asciicast alone", {"--asciicast", "o"}, "option '--asciicast' needs '--replay FILE'"},
        {"--asciicast with --continue",
         {"--continue", "a", "--asciicast", "o"},
         "option '--asciicast' needs '--replay FILE'"},
        {"--asciicast with an empty name", {"--replay", "a", "--asciicast="}, "option '--asciicast' needs a file name"},
        {"--asciicast with --check",
         {"--replay", "a", "--asciicast", "o", "--check"},
         "options '--asciicast' and '--check' do not go together"},
        {"--asciicast with --speed",
         {"--replay", "a", "--speed", "2", "--asciicast", "o"},
         "options '--asciicast' and '--speed' do not go together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto parsed = parse(c.words);
        ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed));
        EXPECT_EQ(std::get<CommandLineError>(parsed).message, c.message);
    }
}

TEST(CommandLine, AMisspeltOptionGetsTheNearestOne) {
    struct Case {
        const char* label;
        std::string_view word;
        const char* message;
    };
    const Case cases[] = {
        {"two letters swapped", "--recrod", "unknown option '--recrod' (did you mean '--record'?)"},
        {"a letter too many", "--speeed", "unknown option '--speeed' (did you mean '--speed'?)"},
        {"a letter missing", "--chek", "unknown option '--chek' (did you mean '--check'?)"},
        {"a letter changed", "--replat", "unknown option '--replat' (did you mean '--replay'?)"},
        {"a letter dropped from the longest", "--contine", "unknown option '--contine' (did you mean '--continue'?)"},
        {"one dash for two", "-version", "unknown option '-version' (did you mean '--version'?)"},
        {"with a value", "--recod=a", "unknown option '--recod' (did you mean '--record'?)"},
        {"a control byte shown, and a guess", "--rec\033ord",
         "unknown option '--rec\\x1bord' (did you mean '--record'?)"},
        {"too far from any", "--recordings", "unknown option '--recordings'"},
        {"too short to guess", "--spd", "unknown option '--spd'"},
        {"a short option is not guessed", "-j", "unknown option '-j'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto parsed = parse({c.word});
        ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed));
        EXPECT_EQ(std::get<CommandLineError>(parsed).message, c.message);
    }
}

// A word far longer than any option gets no guess, and is not compared edit by edit with each one
// (a table of its length times the option's for every word that comes).
TEST(CommandLine, AHugeUnknownOptionIsRefusedWithoutAGuess) {
    const std::string word = "--" + std::string(1 << 20, 'r');
    const auto parsed = parse({std::string_view(word)});
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed));
    const std::string& message = std::get<CommandLineError>(parsed).message;
    EXPECT_TRUE(message.starts_with("unknown option '--rrr"));
    EXPECT_EQ(message.find("did you mean"), std::string::npos);
}

// The option lines of --help are the options the parser knows: each one named there is accepted
// (with a value where the line shows one), and their texts start in one column.
TEST(CommandLine, HelpListsEveryOptionTheParserTakes) {
    const std::string text = usageText();
    const std::size_t start = text.find("Options:\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = text.find("\n\n", start);
    std::istringstream lines(text.substr(start + 9, end - start - 9));
    std::string optionLine;
    std::size_t helpColumn = 0;
    int count = 0;
    std::vector<std::string> names;
    while (std::getline(lines, optionLine)) {
        SCOPED_TRACE(optionLine);
        ++count;
        ASSERT_TRUE(optionLine.starts_with("  ")) << "not an option line";
        const std::size_t gap = optionLine.find("  ", optionLine.find_first_not_of(' '));
        ASSERT_NE(gap, std::string::npos);
        const std::size_t help = optionLine.find_first_not_of(' ', gap);
        if (helpColumn == 0) helpColumn = help;
        EXPECT_EQ(help, helpColumn) << "the help text starts in another column";
        std::istringstream words(optionLine.substr(0, gap));
        std::string word;
        std::vector<std::string> shown;
        while (words >> word) shown.push_back(word.ends_with(',') ? word.substr(0, word.size() - 1) : word);
        ASSERT_FALSE(shown.empty());
        const bool takesValue = shown.back() == "FILE" || shown.back() == "X" || shown.back() == "OUT";
        for (std::size_t i = 0; i + (takesValue ? 1 : 0) < shown.size(); ++i) {
            std::vector<std::string_view> arguments{shown[i]};
            if (takesValue) arguments.push_back(shown.back() == "X" ? "1" : "f");
            const auto parsed = parse(arguments);
            if (const auto* fault = std::get_if<CommandLineError>(&parsed)) {
                EXPECT_FALSE(fault->message.starts_with("unknown option") || fault->message.ends_with("a value"))
                    << shown[i] << ": " << fault->message;
            }
            names.push_back(shown[i]);
        }
    }
    EXPECT_EQ(count, 8);
    for (const char* name :
         {"-h", "--help", "--version", "--record", "--continue", "--replay", "--speed", "--check", "--asciicast"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is not in --help";
}

TEST(CommandLine, VersionNamesTheCopyrightAndTheLicence) {
    const std::string text = versionText();
    EXPECT_TRUE(text.starts_with("quellix " QUELLIX_TEST_VERSION "\nCopyright (C) ")) << text;
    EXPECT_NE(text.find(" The Quellix authors\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nLicense MIT"), std::string::npos) << text;
}

TEST(CommandLine, TextsFitATerminalAndEndWithALineFeed) {
    for (const std::string& text : {usageText(), versionText()}) {
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
            start = end + 1;
        }
    }
    EXPECT_TRUE(versionText().starts_with("quellix "));
}

} // namespace
} // namespace quellix
