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
