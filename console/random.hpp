#pragma once
// The game's one pseudo-random generator: a 24-bit linear congruential state, reseeded from the
// time of day before nearly every roll.
#include "console/devices.hpp"
#include "console/numbers.hpp"

#include <cstdint>

namespace quellix {

// Seconds since midnight, in hundredths, rounded to the nearest single.
Single clockValue(TimeOfDay time) noexcept;

class Random {
public:
    static constexpr std::uint32_t startState = 0x050000;

    explicit Random(Clock& clock) noexcept : clock_(clock) {}

    // Advances the state one step and returns state / 2^24, in [0, 1).
    Single randomFraction() noexcept;
    // Puts bits derived from the clock value into bits 8 to 23 of the state; the low byte stays.
    void reseedFromClock() noexcept;

    // A roll of n: reseed, then floorOf(fraction × n) + 1, a whole number from 1 to n.
    Working rollOf(int n) noexcept;
    // A draw of n from base: reseed, then floorOf(fraction × n) + base.
    Working drawOf(int n, int base) noexcept;

    std::uint32_t state() const noexcept { return state_; }
    void setState(std::uint32_t state) noexcept { state_ = state & 0xFFFFFF; }

private:
    Clock& clock_;
    std::uint32_t state_ = startState;
};

} // namespace quellix
