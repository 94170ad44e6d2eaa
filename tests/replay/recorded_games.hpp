#pragma once
// The recorded games of tests/replay/games, for the tests that play them.
#include "replay/replay_format.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quellix::test {

inline const std::vector<std::string> recordedGameNames{"victory", "defeat", "shop", "break", "accents"};

// The text of games/NAME.replay; a failure (and nothing) when it is missing.
inline std::string recordedGame(const std::string& name) {
    std::ifstream file(std::string(QUELLIX_REPLAY_GAMES) + "/" + name + ".replay", std::ios::binary);
    EXPECT_TRUE(file) << name << " is missing";
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The replay the text holds; a failure naming the line (and an empty replay) when it holds none.
inline replay::Replay readOrFail(std::string_view text) {
    auto read = replay::readReplay(text);
    if (const auto* error = std::get_if<replay::ReplayError>(&read)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message;
        return {};
    }
    return std::get<replay::Replay>(std::move(read));
}

} // namespace quellix::test
