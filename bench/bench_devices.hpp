#pragma once
// Devices for runs that go on for as long as a benchmark wants: a keyboard that types the same keys
// over and over, and a display that shows nothing.
#include "console/devices.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quellix::bench {

class CyclingKeyboard : public Keyboard {
public:
    explicit CyclingKeyboard(std::string_view keys) : keys_(keys) {}

    Key nextKey() override {
        const auto byte = static_cast<std::uint8_t>(keys_[next_]);
        next_ = (next_ + 1) % keys_.size();
        ++taken_;
        return Key::character(byte);
    }
    void discardTypedAhead() override {}
    std::int64_t keysTaken() const noexcept { return taken_; }

private:
    std::string keys_;
    std::size_t next_ = 0;
    std::int64_t taken_ = 0;
};

class NullDisplay : public Display {
public:
    void present(const ScreenModel&) override {}
    void bell() override {}
};

} // namespace quellix::bench
