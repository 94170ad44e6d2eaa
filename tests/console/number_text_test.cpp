#include "console/number_input.hpp"
#include "console/number_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace quellix {
namespace {

Single fromBits(std::uint32_t bits) { return std::bit_cast<Single>(bits); }

struct TextRow {
    const char* label;
    std::uint32_t bits; // the exact single
    const char* text;
};

void expectTexts(const TextRow* begin, const TextRow* end) {
    for (const TextRow* row = begin; row != end; ++row) {
        SCOPED_TRACE(row->label);
        EXPECT_EQ(numberText(fromBits(row->bits)), row->text);
    }
}

TEST(NumberText, PrintsTheExampleTable) {
    const TextRow rows[] = {
        {"0", 0x00000000, " 0 "},
        {"1", 0x3F800000, " 1 "},
        {"-1", 0xBF800000, "-1 "},
        {"150", 0x43160000, " 150 "},
        {"0.5", 0x3F000000, " .5 "},
        {"-0.5", 0xBF000000, "-.5 "},
        {"0.05", 0x3D4CCCCD, " .05 "},
        {"0.1", 0x3DCCCCCD, " .1 "},
        {"1/3", 0x3EAAAAAB, " .3333333 "},
        {"2/3", 0x3F2AAAAB, " .6666667 "},
        {"1200", 0x44960000, " 1200 "},
        {"2750.5", 0x452BE800, " 2750.5 "},
        {"1234567.8, stored as 1234567.75", 0x4996B43E, " 1234568 "},
        {"9999999", 0x4B18967F, " 9999999 "},
        {"10000000", 0x4B189680, " 1E+07 "},
        {"12345665: the tie rounds up", 0x4B3C6141, " 1.234567E+07 "},
        {"12345678", 0x4B3C614E, " 1.234568E+07 "},
        {"100000000", 0x4CBEBC20, " 1E+08 "},
        {"0.0000001", 0x33D6BF95, " .0000001 "},
        {"0.00000015", 0x34210FB0, " 1.5E-07 "},
        {"0.00000001", 0x322BCC77, " 1E-08 "},
        {"3.4e38", 0x7F7FC99E, " 3.4E+38 "},
    };
    expectTexts(std::begin(rows), std::end(rows));
}

TEST(NumberText, NegativeZeroPrintsAsZero) { EXPECT_EQ(numberText(-0.0f), " 0 "); }

// The seventh digit is rounded up from an eighth digit of 5 or more, away from zero: each pair sits
// either side of a halfway point, and a tie itself goes up (not to the even digit).
TEST(NumberText, RoundsHalfwayPointsUpAwayFromZero) {
    const TextRow rows[] = {
        {"1234567.375, below the tie", 0x4996B43B, " 1234567 "},
        {"1234567.5, the tie", 0x4996B43C, " 1234568 "},
        {"1234568.5, a tie with an even seventh digit", 0x4996B444, " 1234569 "},
        {"-1234567.5, away from zero", 0xC996B43C, "-1234568 "},
        {"12345664", 0x4B3C6140, " 1.234566E+07 "},
        {"12345666", 0x4B3C6142, " 1.234567E+07 "},
        {"2.00000048, below 2.0000005", 0x40000002, " 2 "},
        {"2.00000072, above 2.0000005", 0x40000003, " 2.000001 "},
    };
    expectTexts(std::begin(rows), std::end(rows));
}

TEST(NumberText, CarriesThroughAllSevenDigits) {
    const TextRow rows[] = {
        {"0.0099999998, the single nearest 0.01", 0x3C23D70A, " .01 "},
        {"9.9999995e-17", 0x24E69594, " 1E-16 "},
        {"-9.9999995e-33", 0x8A4FB11E, "-1E-32 "},
        {"0.99999994 has an eighth digit of 4", 0x3F7FFFFF, " .9999999 "},
    };
    expectTexts(std::begin(rows), std::end(rows));
}

// Plain form for whole numbers up to seven digits and fractions whose last digit is at most seven
// places after the point; exponent form beyond either.
TEST(NumberText, ChoosesBetweenPlainAndExponentForm) {
    const TextRow rows[] = {
        {".0123456 ends seven places after the point", 0x3C4A4533, " .0123456 "},
        {".01234567 would end eight places after it", 0x3C4A457E, " 1.234567E-02 "},
        {".1234567", 0x3DFCD6DE, " .1234567 "},
        {"123456.7", 0x47F1205A, " 123456.7 "},
        {"the largest single", 0x7F7FFFFF, " 3.402823E+38 "},
        {"the smallest normal single, negative", 0x80800000, "-1.175494E-38 "},
        {"the smallest single", 0x00000001, " 1.401298E-45 "},
    };
    expectTexts(std::begin(rows), std::end(rows));
}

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
