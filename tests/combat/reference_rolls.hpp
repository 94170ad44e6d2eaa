#pragma once
// The generator written out once more from its rules alone, so that a battle test knows every roll
// before the game makes it: S = (S × 16598013 + 12820163) mod 2^24, and a reseed that puts W2 XOR W3
// of the clock value (widened to binary64) into bits 8 to 23 and keeps the low byte.
#include "console/devices.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

namespace quellix::test {

class ReferenceRolls {
public:
    static constexpr std::uint32_t startState = 0x050000;

    explicit ReferenceRolls(TimeOfDay time, std::uint32_t state = startState)
        : state_(state & 0xFFFFFF), clockBits_(clockBits(time)) {}

    std::uint32_t state() const { return state_; }

    double fraction() {
        state_ = static_cast<std::uint32_t>((std::uint64_t{state_} * 16598013u + 12820163u) % (1u << 24));
        return state_ / 16777216.0;
    }
    void reseed() { state_ = (clockBits_ << 8) | (state_ & 0xFFu); }

    // The roll of one hit: 0 to 3.
    int hitRoll() {
        reseed();
        return static_cast<int>(std::floor(fraction() * 4));
    }
    // A roll of n: 1 to n.
    int rollOf(int n) {
        reseed();
        return static_cast<int>(std::floor(fraction() * n)) + 1;
    }

private:
    static std::uint32_t clockBits(TimeOfDay time) {
        const long hundredths = ((time.hours * 60L + time.minutes) * 60L + time.seconds) * 100L + time.hundredths;
        const float seconds = static_cast<float>(static_cast<double>(hundredths) / 100.0);
        const auto wide = std::bit_cast<std::uint64_t>(static_cast<double>(seconds));
        const auto w3 = static_cast<std::uint32_t>(wide >> 48);
        const auto w2 = static_cast<std::uint32_t>((wide >> 32) & 0xFFFFu);
        return w2 ^ w3;
    }

    std::uint32_t state_;
    std::uint32_t clockBits_;
};

} // namespace quellix::test
