#include "console/number_text.hpp"
#include "console/random.hpp"
#include "tests/support/rig.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace quellix {
namespace {

constexpr Single stateRange = 16777216.0f;

// A generator fresh from program start, on a clock that stands still unless a test moves it.
class RandomTest : public testing::Test {
protected:
    test::FixedClock clock;
    Random random{clock};

    std::uint32_t bitsEightTo23() const { return (random.state() >> 8) & 0xFFFF; }
    std::uint32_t lowByte() const { return random.state() & 0xFF; }
};

TEST(ClockValue, IsTheSecondsSinceMidnightInHundredths) {
    EXPECT_EQ(clockValue({12, 34, 56, 78}), 45296.78125f);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(clockValue({12, 34, 56, 78}))), 0x40E61E1900000000u);
    EXPECT_EQ(clockValue({0, 0, 0, 0}), 0.0f);
    EXPECT_EQ(clockValue({0, 0, 1, 0}), 1.0f);
    EXPECT_EQ(clockValue({23, 59, 59, 99}), 86399.99f);
}

// Hundredth by hundredth through a whole day: the clock value is the single nearest the exact
// quotient. The products with 100 are exact at working precision, so the distances are too.
TEST(ClockValue, IsTheNearestSingleForEveryHundredthOfTheDay) {
    constexpr long long hundredthsPerDay = 24LL * 60 * 60 * 100;
    long long misses = 0;
    for (long long n = 0; n < hundredthsPerDay; ++n) {
        const TimeOfDay time{static_cast<int>(n / 360000), static_cast<int>(n / 6000 % 60),
                             static_cast<int>(n / 100 % 60), static_cast<int>(n % 100)};
        const Single value = clockValue(time);
        const auto distance = [n](Single candidate) {
            return std::fabs(static_cast<Working>(candidate) * 100 - static_cast<Working>(n));
        };
        const Working own = distance(value);
        const bool nearest =
            own < distance(std::nextafter(value, 1e9f)) && (value == 0 || own < distance(std::nextafter(value, -1e9f)));
        if (!nearest) {
            ++misses;
        }
    }
    EXPECT_EQ(misses, 0);
}

TEST_F(RandomTest, StartsAtTheStartState) { EXPECT_EQ(random.state(), 0x050000u); }

TEST_F(RandomTest, GivesTheFirstFractionsWithoutReseeding) {
    struct Row {
        const char* label;
        std::uint32_t state;
        const char* printed;
    };
    const Row rows[] = {
        {"first", 0xB49EC3, " .7055475 "},
        {"second", 0x888E7A, " .533424 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Single fraction = random.randomFraction();
        EXPECT_EQ(random.state(), row.state);
        EXPECT_EQ(fraction, static_cast<Single>(row.state) / stateRange);
        EXPECT_EQ(numberText(fraction), row.printed);
    }
}

// The low byte follows its own sequence, whatever the upper bits are, and repeats after 256 steps.
TEST_F(RandomTest, LowByteRunsItsOwnSequence) {
    const std::uint32_t start[] = {0, 195, 122, 85, 196};
    for (const std::uint32_t expected : start) {
        SCOPED_TRACE(expected);
        ASSERT_EQ(lowByte(), expected);
        random.setState((random.state() ^ 0x5A5A00) | lowByte()); // the upper bits do not matter
        random.randomFraction();
    }
    random.setState(0x123400);
    int period = 0;
    do {
        random.randomFraction();
        ++period;
    } while (lowByte() != 0 && period <= 256);
    EXPECT_EQ(period, 256);
}

// The worked example: 12:34:56.78 is the single 45296.78125, whose upper words 40E6 and 1E19 give
// 5EFF; four draws without the clock moving differ only through the low byte.
TEST_F(RandomTest, ReproducesTheWorkedExample) {
    struct Row {
        const char* label;
        std::uint32_t reseeded;
        std::uint32_t stepped;
        double fraction; // to the eight places shown
        Working rollOfSix;
    };
    const Row rows[] = {
        {"draw 1", 0x5EFF00, 0x62A1C3, 0.38528079, 3},
        {"draw 2", 0x5EFFC3, 0x4D6B7A, 0.30242121, 2},
        {"draw 3", 0x5EFF7A, 0x150855, 0.08215839, 1},
        {"draw 4", 0x5EFF55, 0x7A34C4, 0.47736764, 3},
    };
    clock.time = {12, 34, 56, 78};
    Random rolls{clock};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        random.reseedFromClock();
        EXPECT_EQ(random.state(), row.reseeded);
        const Single fraction = random.randomFraction();
        EXPECT_EQ(random.state(), row.stepped);
        EXPECT_NEAR(fraction, row.fraction, 5e-9);
        EXPECT_EQ(rolls.rollOf(6), row.rollOfSix);
        EXPECT_EQ(rolls.state(), random.state());
    }
}

TEST_F(RandomTest, DrawAddsItsBaseInsteadOfOne) {
    clock.time = {12, 34, 56, 78};
    EXPECT_EQ(random.drawOf(10, 5), 3 + 5);  // fraction .38528079
    EXPECT_EQ(random.drawOf(10, -4), 3 - 4); // fraction .30242121
}

TEST_F(RandomTest, ReseedAtMidnightClearsBitsEightTo23) {
    random.randomFraction();
    ASSERT_EQ(random.state(), 0xB49EC3u);
    clock.time = {0, 0, 0, 0};
    random.reseedFromClock();
    EXPECT_EQ(random.state(), 0x0000C3u);
}

TEST_F(RandomTest, ReseedAtOneSecondPutsTheExponentWord) {
    clock.time = {0, 0, 1, 0}; // 1.0 is 3FF0000000000000
    random.reseedFromClock();
    EXPECT_EQ(bitsEightTo23(), 0x3FF0u);
    EXPECT_EQ(lowByte(), 0u);
}

TEST_F(RandomTest, ReseedTwiceWithTheSameClockChangesNothingMore) {
    random.randomFraction();
    random.randomFraction();
    random.reseedFromClock();
    const std::uint32_t once = random.state();
    random.reseedFromClock();
    EXPECT_EQ(random.state(), once);
    EXPECT_EQ(once, 0x5EFF7Au);
}

// The two ends of the fractions, reached through a real reseed: each clock puts the state one step
// before 0 or before FFFFFF for the low byte given. The largest fraction times 6 is 5.99999964,
// which a single would round up to 6 and roll a 7; at working precision it stays below.
TEST_F(RandomTest, RollsStayWithinOneToN) {
    struct Row {
        const char* label;
        TimeOfDay time;
        std::uint32_t lowByte;
        std::uint32_t stepped;
        Working rollOfSix;
    };
    const Row rows[] = {
        {"fraction 0", {0, 12, 1, 68}, 0x41, 0x000000, 1},
        {"the largest fraction", {0, 22, 57, 8}, 0xEC, 0xFFFFFF, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        clock.time = row.time;
        random.setState(row.lowByte);
        EXPECT_EQ(random.rollOf(6), row.rollOfSix);
        EXPECT_EQ(random.state(), row.stepped);
    }
}

} // namespace
} // namespace quellix
