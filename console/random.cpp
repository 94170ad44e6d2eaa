#include "console/random.hpp"

namespace quellix {
namespace {

constexpr std::uint32_t multiplier = 0xFD43FD; // 16598013
constexpr std::uint32_t increment = 0xC39EC3;  // 12820163
constexpr std::uint32_t stateMask = 0xFFFFFF;  // the state is 24 bits wide
constexpr std::uint32_t lowByte = 0xFF;
constexpr Single stateRange = 16777216.0f; // 2^24

} // namespace

// Seconds since midnight in hundredths. The quotient of the hundredths by 100 is correctly rounded to
// double and then to single; for every hundredth of a day that is the single nearest the exact
// quotient, as the tests check hundredth by hundredth.
Single clockValue(TimeOfDay time) noexcept {
    const long long hundredths =
        ((static_cast<long long>(time.hours) * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
    return static_cast<Single>(static_cast<double>(hundredths) / 100.0);
}

// The next step of the recurrence. Unsigned arithmetic wraps modulo 2^32, and 2^24 divides that, so
// the masked result is the step modulo 2^24. The division by 2^24 is exact in a single.
Single Random::randomFraction() noexcept {
    state_ = (state_ * multiplier + increment) & stateMask;
    return static_cast<Single>(state_) / stateRange;
}

// The clock value widened to binary64; its two upper 16-bit words, XORed, become bits 8 to 23. Only
// the low byte is left from before, which is why rolls within one clock tick still differ.
void Random::reseedFromClock() noexcept {
    const auto bits = bitCast<std::uint64_t>(static_cast<double>(clockValue(clock_.timeOfDay())));
    const auto word3 = static_cast<std::uint32_t>(bits >> 48) & 0xFFFF;
    const auto word2 = static_cast<std::uint32_t>(bits >> 32) & 0xFFFF;
    state_ = ((word2 ^ word3) << 8) | (state_ & lowByte);
}

// The product of a fraction and a small count is exact at working precision, so the floor sees the
// true product and the roll lies in 1 to n.
Working Random::rollOf(int n) noexcept { return drawOf(n, 1); }

Working Random::drawOf(int n, int base) noexcept {
    reseedFromClock();
    return floorOf(static_cast<Working>(randomFraction()) * n) + base;
}

} // namespace quellix
