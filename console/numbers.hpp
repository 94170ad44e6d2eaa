#pragma once
// The game's numeric types and the operations the game calls by name.
//
// Every stored game quantity is a Single; the two grid coordinates are Longs. Expressions are worked
// out at the working precision (a 64-bit significand) and rounded to a Single only where they are
// stored, through toSingle, so that the rounding is visible at the one place it happens.
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace quellix {

using Single = float;
using Long = std::int32_t;
using Working = long double;

static_assert(sizeof(Single) == 4, "a single is IEEE 754 binary32");
static_assert(sizeof(Working) > sizeof(double), "the working precision needs a 64-bit significand");

// The bits of one value as another type of the same size (std::bit_cast, which not every standard
// library of ours has yet).
template <typename To, typename From>
To bitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// Rounds a working-precision result to the nearest single, ties to even: the store rule.
constexpr Single toSingle(Working value) noexcept { return static_cast<Single>(value); }

// The largest whole number not above x, at working precision.
Working floorOf(Working x) noexcept;

// The nearest long; a value halfway between two longs goes to the even one.
Long roundToLong(Working x) noexcept;

// The quotient truncated toward zero.
Long longDivide(Long dividend, Long divisor) noexcept;

} // namespace quellix
