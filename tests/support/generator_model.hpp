#pragma once
// The generator's rules written out once more on their own, so that a test can say which roll a
// clock value brings before the game makes it: S = (S × 16598013 + 12820163) mod 2^24, and a reseed
// that puts W2 XOR W3 of the clock value (widened to binary64) into bits 8 to 23 and keeps the low byte.
#include "console/devices.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

namespace quellix::test {

class GeneratorModel {
public:
    static constexpr std::uint32_t startState = 0x050000;

    explicit GeneratorModel(std::uint32_t state = startState) : state_(state & 0xFFFFFF) {}
    // A model whose own rolls reseed from one fixed clock, as a test rig's clock is.
    explicit GeneratorModel(TimeOfDay clock, std::uint32_t state = startState)
        : state_(state & 0xFFFFFF), clock_(clock) {}

    std::uint32_t state() const { return state_; }

    void reseed(TimeOfDay time) {
        const long hundredths = ((time.hours * 60L + time.minutes) * 60L + time.seconds) * 100L + time.hundredths;
        const float value = static_cast<float>(static_cast<long double>(hundredths) / 100.0L);
        const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(value));
        const auto w3 = static_cast<std::uint32_t>(bits >> 48) & 0xFFFF;
        const auto w2 = static_cast<std::uint32_t>(bits >> 32) & 0xFFFF;
        state_ = (state_ & 0xFF) | ((w2 ^ w3) << 8);
    }
    long double fraction() {
        state_ = static_cast<std::uint32_t>((std::uint64_t{state_} * 16598013U + 12820163U) % 0x1000000U);
        return static_cast<long double>(state_) / 16777216.0L;
    }
    // floor(fraction × count) + base, from the current seeding.
    int take(int count, int base) { return static_cast<int>(std::floor(fraction() * count)) + base; }
    // A reseeded roll of count (1 to count) or draw of count from base.
    int roll(TimeOfDay time, int count) { return draw(time, count, 1); }
    int draw(TimeOfDay time, int count, int base) {
        reseed(time);
        return take(count, base);
    }

    // The same from the model's own clock: a roll of n, and the roll of one battle hit (0 to 3).
    int rollOf(int count) { return roll(clock_, count); }
    int hitRoll() { return draw(clock_, 4, 0); }

private:
    std::uint32_t state_;
    TimeOfDay clock_{};
};

// Every hundredth of the day in turn, for searching a clock value that brings a wanted outcome.
inline TimeOfDay timeAt(long hundredths) {
    return {static_cast<int>(hundredths / 360000), static_cast<int>(hundredths / 6000 % 60),
            static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
}
inline constexpr long hundredthsInADay = 8640000;

} // namespace quellix::test
