#include "cli/command_line.hpp"

#include <gtest/gtest.h>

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
        double speed;
        bool check;
    };
    const Case cases[] = {
        {"--record FILE", {"--record", "game.replay"}, Action::Record, "game.replay", "", 1, false},
        {"--record=FILE", {"--record=a b"}, Action::Record, "a b", "", 1, false},
        {"--replay FILE", {"--replay", "g"}, Action::Replay, "", "g", 1, false},
        {"--speed 0", {"--replay", "g", "--speed", "0"}, Action::Replay, "", "g", 0, false},
        {"--speed first", {"--speed=.5", "--replay", "g"}, Action::Replay, "", "g", 0.5, false},
        {"--speed 1000", {"--replay", "g", "--speed", "1000"}, Action::Replay, "", "g", 1000, false},
        {"--check", {"--replay", "g", "--check"}, Action::Replay, "", "g", 1, true},
        {"--help wins over a bad mix", {"--check", "--help"}, Action::ShowHelp, "", "", 1, true},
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
        {"--record and --replay", {"--record", "a", "--replay", "b"}, "options '--record' and '--replay' do not go together"},
        {"--check alone", {"--check"}, "option '--check' needs '--replay FILE'"},
        {"--speed with --record", {"--record", "a", "--speed", "2"}, "option '--speed' needs '--replay FILE'"},
        {"--speed with --check", {"--replay", "a", "--speed", "2", "--check"}, "options '--speed' and '--check' do not go together"},
        {"--speed below 0", {"--replay", "a", "--speed", "-1"}, "option '--speed' needs a number from 0 to 1000 (1 is the recorded pace)"},
        {"--speed as a word", {"--replay", "a", "--speed=fast"}, "option '--speed' needs a number from 0 to 1000 (1 is the recorded pace)"},
        {"--speed above 1000", {"--replay", "a", "--speed", "1001"}, "option '--speed' needs a number from 0 to 1000 (1 is the recorded pace)"},
        {"--speed with an exponent", {"--replay", "a", "--speed", "1e2"}, "option '--speed' needs a number from 0 to 1000 (1 is the recorded pace)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto parsed = parse(c.words);
        ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed));
        EXPECT_EQ(std::get<CommandLineError>(parsed).message, c.message);
    }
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
