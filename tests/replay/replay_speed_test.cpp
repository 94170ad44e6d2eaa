#include "replay/replay_speed.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

struct SpeedCase {
    std::string_view text;
    std::optional<double> speed;
};

TEST(ReplaySpeed, ReadsPlainDecimalsFromZeroToAThousand) {
    // clang-format off
    constexpr SpeedCase cases[] = {
        {"1", 1},       {"0", 0},         {"0.5", 0.5},      {".25", 0.25},     {"2.", 2},
        {"1000", 1000}, {"0001.5", 1.5},  {"1000.0", 1000},  {"1000.01", std::nullopt},
        {"", std::nullopt},   {".", std::nullopt},   {"1.2.3", std::nullopt}, {"-1", std::nullopt},
        {"+1", std::nullopt}, {"1e2", std::nullopt}, {" 1", std::nullopt},    {"1 ", std::nullopt},
        {"inf", std::nullopt}, {"nan", std::nullopt}, {"0x10", std::nullopt}, {"1,5", std::nullopt},
    };
    // clang-format on
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.text));
        EXPECT_EQ(quellix::replay::parseReplaySpeed(row.text), row.speed);
    }
}

} // namespace
