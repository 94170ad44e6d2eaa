#include "console/number_input.hpp"
#include "console/number_text.hpp"

#include "tests/console/number_text_tables.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <span>
#include <string>

namespace quellix {
namespace {

Single fromBits(std::uint32_t bits) { return std::bit_cast<Single>(bits); }

using tables::TextRow;

void expectTexts(std::span<const TextRow> rows) {
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(numberText(fromBits(row.bits)), row.text);
    }
}

TEST(NumberText, PrintsTheExampleTable) { expectTexts(tables::exampleTexts); }

TEST(NumberText, NegativeZeroPrintsAsZero) { EXPECT_EQ(numberText(-0.0f), " 0 "); }

// The seventh digit is rounded up from an eighth digit of 5 or more, away from zero: each pair sits
// either side of a halfway point, and a tie itself goes up (not to the even digit).
TEST(NumberText, RoundsHalfwayPointsUpAwayFromZero) { expectTexts(tables::halfwayTexts); }

TEST(NumberText, CarriesThroughAllSevenDigits) { expectTexts(tables::carryTexts); }

// Plain form for whole numbers up to seven digits and fractions whose last digit is at most seven
// places after the point; exponent form beyond either.
TEST(NumberText, ChoosesBetweenPlainAndExponentForm) { expectTexts(tables::formTexts); }

TEST(NumberText, IsExactWhereverItsDigitsComeFrom) { expectTexts(tables::pathTexts); }

// No typed answer or game rule makes these, but a text must still come out with the usual shape.
TEST(NumberText, ShowsValuesNoQuantityHolds) {
    EXPECT_EQ(numberText(std::numeric_limits<Single>::infinity()), " Inf ");
    EXPECT_EQ(numberText(-std::numeric_limits<Single>::infinity()), "-Inf ");
    EXPECT_EQ(numberText(std::numeric_limits<Single>::quiet_NaN()), " NaN ");
    EXPECT_EQ(numberText(-std::numeric_limits<Single>::quiet_NaN()), " NaN ");
}

// Rounding the exact value to seven digits in one step, as %.7g does, settles exact ties to the even
// digit, where the rule above rounds them up. Apart from ties the one-step and the 16-then-7 roundings
// agree for every single: the 16-digit form could only change the eighth digit if the exact digits
// eight to sixteen were 499999999 with a 17th of 5 or more, and a scan of every positive finite single
// finds none.
TEST(NumberText, DiffersFromOneStepRoundingOnlyAtTies) {
    struct Row {
        const char* label;
        Single value;
        const char* oneStep;
        const char* text;
    };
    const Row rows[] = {
        {"12345665", 12345665.0f, "1.234566e+07", " 1.234567E+07 "},
        {"1234568.5", 1234568.5f, "1234568", " 1234569 "},
        {"1234567.375 has no tie", 1234567.375f, "1234567", " 1234567 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        char oneStep[32];
        std::snprintf(oneStep, sizeof oneStep, "%.7g", static_cast<double>(row.value));
        EXPECT_STREQ(oneStep, row.oneStep);
        EXPECT_EQ(numberText(row.value), row.text);
    }
}

TEST(LongText, PrintsEveryDigitWithTheSignCharacter) {
    struct Row {
        const char* label;
        Long value;
        const char* text;
    };
    const Row rows[] = {
        {"30", 30, " 30 "},
        {"-5", -5, "-5 "},
        {"0", 0, " 0 "},
        {"the largest long", 2147483647, " 2147483647 "},
        {"the smallest long", std::numeric_limits<Long>::min(), "-2147483648 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(longText(row.value), row.text);
    }
}

// A printed number typed back in gives a single that prints the same text, for singles spread over
// every binade, both signs, normal and subnormal.
TEST(NumberText, ReadsBackToTheSameText) {
    constexpr std::uint32_t samples = 4096;
    for (std::uint32_t i = 0; i < samples; ++i) {
        const std::uint32_t spread = i * (0x7F800000u / samples) + ((i * 2654435761u) >> 9) % (0x7F800000u / samples);
        for (const std::uint32_t bits : {spread, spread | 0x80000000u}) {
            const Single value = fromBits(bits);
            const std::string text = numberText(value);
            SCOPED_TRACE(testing::Message() << std::hex << bits << " printed as [" << text << "]");
            ASSERT_LE(text.size(), 14u);
            const NumberField read = readNumberField(text);
            ASSERT_EQ(read.fault, NumberFault::None);
            EXPECT_EQ(numberText(read.value), text);
        }
    }
}

} // namespace
} // namespace quellix
