#pragma once
// The generator's rules written out again on their own, so that a test can say which roll a given
// clock value brings before the game makes it: the 24-bit recurrence, and the reseed that puts the
// folded upper words of the clock value's binary64 form into bits 8 to 23.
#include "console/devices.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

namespace quellix::test {

class GeneratorModel {
public:
    explicit GeneratorModel(std::uint32_t state = 0x050000) : state_(state) {}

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
    std::uint32_t state() const { return state_; }

private:
    std::uint32_t state_;
};

// Every hundredth of the day in turn, for searching a clock value that brings a wanted outcome.
inline TimeOfDay timeAt(long hundredths) {
    return {static_cast<int>(hundredths / 360000), static_cast<int>(hundredths / 6000 % 60),
            static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
}
inline constexpr long hundredthsInADay = 8640000;

} // namespace quellix::test
