#pragma once
// In-memory devices for whole runs: a scripted keyboard, a fixed clock and a display that counts
// bells, with a console on top, and the 80x25 screen read back row by row.
#include "console/console.hpp"
#include "game/game_state.hpp"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quellix::test {

// Thrown when the script has no key left: the test fails instead of hanging.
struct ScriptExhausted {};

class ScriptedKeyboard : public Keyboard {
public:
    void type(std::string_view text); // one character key a byte
    void press(Key key);
    void press(KeyName name, std::uint8_t byte = 0) { press(Key::named(name, byte)); }
    // The keys scripted after this point arrive only after the next pause: discardTypedAhead keeps them.
    void afterPause();

    Key nextKey() override;
    void discardTypedAhead() override;
    std::size_t keysLeft() const { return keys_.size() - next_; }

private:
    struct Scripted {
        Key key;
        bool afterPause;
    };
    std::vector<Scripted> keys_;
    std::size_t next_ = 0;
    bool pauseMarked_ = false;
};

class FixedClock : public Clock {
public:
    TimeOfDay time{12, 34, 56, 78};
    std::chrono::milliseconds paused{0};
    int pauses = 0;

    TimeOfDay timeOfDay() override { return time; }
    void pause(std::chrono::milliseconds length) override {
        paused += length;
        ++pauses;
    }
};

class CountingDisplay : public Display {
public:
    int bells = 0;
    int presents = 0;
    void present(const ScreenModel&) override { ++presents; }
    void bell() override { ++bells; }
};

// The devices and a console, built together.
struct Rig {
    ScriptedKeyboard keyboard;
    FixedClock clock;
    CountingDisplay display;
    Console console{keyboard, clock, display};

    // Row 1 to 25 as 80 bytes, or with the trailing blanks cut.
    std::string row(int number) const;
    std::string trimmedRow(int number) const;
    // The 25 rows with trailing blanks cut, for comparing whole pages.
    std::vector<std::string> page() const;
    // Rows 1 up to the last one that is not blank, trailing blanks cut.
    std::vector<std::string> usedRows() const;
    int cursorRow() const { return console.screen().cursorRow(); }
    int cursorColumn() const { return console.screen().cursorColumn(); }
};

// How a whole run through the screen loop ended.
struct RunResult {
    bool ended = false;  // the program ended (endProgram, a break)
    int exitStatus = -1; // when ended
    bool keysRanOut = false;
};

// Runs the screen loop from state.screen until the program ends or the script runs out.
RunResult runGame(Rig& rig, GameState& state);

} // namespace quellix::test
