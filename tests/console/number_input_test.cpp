#include "console/number_input.hpp"

#include "tests/console/number_input_tables.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <span>
#include <string>

namespace quellix {
namespace {

std::uint32_t bitsOf(Single value) { return std::bit_cast<std::uint32_t>(value); }

using tables::ValueRow;

// Compares by bits, so that 0 and -0 and neighbouring singles are told apart.
void expectValues(std::span<const ValueRow> rows) {
    for (const ValueRow& row : rows) {
        SCOPED_TRACE(row.label);
        const NumberField field = readNumberField(row.typed);
        ASSERT_EQ(field.fault, NumberFault::None);
        EXPECT_EQ(bitsOf(field.value), bitsOf(row.value)) << field.value << " instead of " << row.value;
    }
}

using tables::FaultRow;

void expectFaults(std::span<const FaultRow> rows) {
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(readNumberField(row.typed).fault, row.fault);
    }
}

TEST(NumberField, ReadsTheExampleTable) { expectValues(tables::exampleAnswers); }

TEST(NumberField, AcceptsEveryShapeOfDecimal) { expectValues(tables::decimalShapes); }

TEST(NumberField, AcceptsTheTypeCharacters) { expectValues(tables::typeCharacterAnswers); }

TEST(NumberField, ReadsNumbersInOtherBases) { expectValues(tables::otherBaseAnswers); }

TEST(NumberField, RefusesWhatCannotBeANumber) { expectFaults(tables::notNumbers); }

TEST(NumberField, ReportsNumbersTooLargeForASingle) { expectFaults(tables::overflowAnswers); }

TEST(NumberField, ReportsTypeCharactersThatDoNotFit) { expectFaults(tables::typeMismatchAnswers); }

TEST(NumberField, ReadsTinyNumbersAsZeroOrTheNearestTinySingle) { expectValues(tables::tinyAnswers); }

// Only the first 18 significant digits make up the value; leading zeros do not count; further digits
// before the point multiply by 10, further digits after it are dropped.
TEST(NumberField, UsesEighteenSignificantDigits) { expectValues(tables::longDigitAnswers); }

// A halfway point between two singles, approached from below so closely that only digits past the
// 18th would carry the double onto it. Cut at 18 digits the value stays below, and the lower single
// wins; the full digits would reach the halfway point and tie to the even, upper single.
TEST(NumberField, DigitsPastTheEighteenthDoNotTipTheRounding) {
    const std::string typed = "1.000000178813934215149572537485";
    double full = 0;
    std::from_chars(typed.data(), typed.data() + typed.size(), full);
    ASSERT_EQ(bitsOf(static_cast<Single>(full)), 0x3F800002u) << "the full digits must round up";

    const NumberField field = readNumberField(typed);
    ASSERT_EQ(field.fault, NumberFault::None);
    EXPECT_EQ(bitsOf(field.value), 0x3F800001u);
}

// The number goes to the nearest double first and from there to the nearest single: a decimal just
// past a halfway point between singles, by less than half a double's step, lands on the halfway point
// and ties to the even single below.
TEST(NumberField, GoesToASingleThroughTheNearestDouble) {
    const NumberField field = readNumberField("1.00000005960464478"); // 1 + 2^-24 + 2.5e-18
    ASSERT_EQ(field.fault, NumberFault::None);
    EXPECT_EQ(bitsOf(field.value), 0x3F800000u);
}

} // namespace
} // namespace quellix
