#pragma once
// The three devices for the browser page. The page's script (site/*.mjs) holds the key queue, the
// DOM screen, the bell and the timers; these hand it the calls across (page_bridge.hpp). A key read
// is an awaited promise under Asyncify, so the C++ above it stays blocking and nothing polls.
#include "console/devices.hpp"
#include "console/screen_model.hpp"

#include <array>
#include <cstdint>

namespace quellix::web {

class PageKeyboard final : public Keyboard {
public:
    Key nextKey() override;
    void discardTypedAhead() override;
};

class PageClock final : public Clock {
public:
    TimeOfDay timeOfDay() override;                        // the browser's local time, through Date
    void pause(std::chrono::milliseconds length) override; // a timer; the page stays responsive
};

// Hands the page the rows that changed since the last present, as Unicode text through the code
// page's glyphs, and the visible cursor. A present that changes nothing costs no call.
class PageDisplay final : public Display {
public:
    void present(const ScreenModel& screen) override;
    void bell() override;

private:
    std::array<std::uint8_t, ScreenModel::rows * ScreenModel::columns> shown_{};
    std::array<char16_t, ScreenModel::rows * ScreenModel::columns> glyphs_{};
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    bool presented_ = false;
};

} // namespace quellix::web
