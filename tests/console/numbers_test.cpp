#include "console/numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quellix {
namespace {

constexpr Long longMin = std::numeric_limits<Long>::min();
constexpr Long longMax = std::numeric_limits<Long>::max();
constexpr Working infinity = std::numeric_limits<Working>::infinity();

TEST(FloorOf, TakesTheWorkingPrecisionValue) {
    struct Row {
        const char* label;
        Working argument;
        Working floor;
    };
    const Row rows[] = {
        {"2.7", 2.7L, 2},
        {"-2.5", -2.5L, -3},
        {"3", 3, 3},
        {"-0.5", -0.5L, -1},
        {"0.9999999 is not rounded to a single first", 0.9999999L, 0},
        {"one working ulp below 6", 6 - std::ldexp(1.0L, -61), 5},
        {"just above -4", -4 + std::ldexp(1.0L, -61), -4},
        {"the largest fraction times 6", (1 - std::ldexp(1.0L, -24)) * 6, 5},
        {"negative zero", -0.0L, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(floorOf(row.argument), row.floor);
    }
}

TEST(RoundToLong, GoesToTheNearestAndTiesToTheEven) {
    struct Row {
        const char* label;
        Working argument;
        Long rounded;
    };
    const Row rows[] = {
        {"2.5", 2.5L, 2},
        {"3.5", 3.5L, 4},
        {"-2.5", -2.5L, -2},
        {"0.5", 0.5L, 0},
        {"1.5", 1.5L, 2},
        {"-0.5", -0.5L, 0},
        {"-1.5", -1.5L, -2},
        {"just above a tie", 2.5L + std::ldexp(1.0L, -60), 3},
        {"just below a tie", 3.5L - std::ldexp(1.0L, -60), 3},
        {"2.7", 2.7L, 3},
        {"-2.7", -2.7L, -3},
        {"the largest long", 2147483647.0L, longMax},
        {"the smallest long", -2147483648.0L, longMin},
        {"-2147483648.5 ties to the even smallest long", -2147483648.5L, longMin},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(roundToLong(row.argument), row.rounded);
    }
}

// Values the game never rounds: saturated at the ends of the range, NaN to 0, never undefined.
TEST(RoundToLong, SaturatesOutsideTheLongRange) {
    struct Row {
        const char* label;
        Working argument;
        Long rounded;
    };
    const Row rows[] = {
        {"2147483647.5 would go to the even 2147483648", 2147483647.5L, longMax},
        {"1e20", 1e20L, longMax},
        {"infinity", infinity, longMax},
        {"-2147483649", -2147483649.0L, longMin},
        {"-1e20", -1e20L, longMin},
        {"minus infinity", -infinity, longMin},
        {"NaN", std::numeric_limits<Working>::quiet_NaN(), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(roundToLong(row.argument), row.rounded);
    }
}

TEST(LongDivide, TruncatesTowardZero) {
    struct Row {
        const char* label;
        Long dividend;
        Long divisor;
        Long quotient;
    };
    const Row rows[] = {
        {"7 / 2", 7, 2, 3},
        {"-7 / 2", -7, 2, -3},
        {"7 / -2", 7, -2, -3},
        {"-7 / -2", -7, -2, 3},
        {"-1 / 2", -1, 2, 0},
        {"smallest / 2", longMin, 2, -1073741824},
        {"a divisor of 0 gives 0", 25, 0, 0},
        {"smallest / -1 has no long quotient: the largest", longMin, -1, longMax},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(longDivide(row.dividend, row.divisor), row.quotient);
    }
}

// The store rule: the nearest single, ties to the even one.
TEST(ToSingle, RoundsToTheNearestSingleTiesToEven) {
    EXPECT_EQ(toSingle(16777217.0L), 16777216.0f);
    EXPECT_EQ(toSingle(16777219.0L), 16777220.0f);
    EXPECT_EQ(toSingle(16777217.0L + std::ldexp(1.0L, -30)), 16777218.0f);
    EXPECT_EQ(toSingle(0.1L), 0.1f);
}

} // namespace
} // namespace quellix
