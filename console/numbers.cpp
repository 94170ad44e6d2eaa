#include "console/numbers.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

namespace quellix {
namespace {

constexpr Long longMin = std::numeric_limits<Long>::min();
constexpr Long longMax = std::numeric_limits<Long>::max();

// The halfway points just outside the long range. Everything from the upper one up, and everything
// from the lower one down, has no nearest long inside the range.
constexpr Working aboveLongRange = static_cast<Working>(longMax) + 0.5L;
constexpr Working belowLongRange = static_cast<Working>(longMin) - 0.5L;

} // namespace

// A plain floor of the working-precision value: the argument is never rounded to a single first, so
// 0.9999999 stays below 1 and gives 0. Infinities and NaN pass through unchanged.
Working floorOf(Working x) noexcept { return std::floor(x); }

// Ties go to the even long, worked out by hand so that the result never depends on the rounding mode
// of the floating-point unit. The game rounds only armour values; for anything else the result is
// saturated: above the range gives the largest long, below it the smallest, and NaN gives 0.
Long roundToLong(Working x) noexcept {
    if (std::isnan(x)) {
        return 0;
    }
    if (x >= aboveLongRange) {
        return longMax; // 2147483647.5 itself would go to the even 2147483648, which is out of range
    }
    if (x <= belowLongRange) {
        return longMin; // -2147483648.5 goes to the even -2147483648 anyway
    }
    const Working below = std::floor(x);
    const Working fraction = x - below; // exact: x and its floor share the same binade here
    const auto whole = static_cast<std::int64_t>(below);
    const bool upward = fraction > 0.5L || (fraction == 0.5L && (whole % 2) != 0);
    return static_cast<Long>(upward ? whole + 1 : whole);
}

// Truncating division as the processor does it. The game only ever halves a value; the two cases the
// processor cannot do get safe results instead: a divisor of 0 gives 0, and the smallest long divided
// by -1 (whose quotient 2147483648 is not a long) gives the largest long.
Long longDivide(Long dividend, Long divisor) noexcept {
    if (divisor == 0) {
        return 0;
    }
    if (dividend == longMin && divisor == -1) {
        return longMax;
    }
    return dividend / divisor;
}

} // namespace quellix
