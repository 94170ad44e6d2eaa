#pragma once
// The three devices the console talks to. The platform layer implements them for a real terminal;
// the tests implement them with a scripted key list, a fixed clock and a display that counts bells.
#include "console/key.hpp"

#include <chrono>

namespace quellix {

class ScreenModel;

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Blocks until a key has been pressed and takes it out of the buffer. Keys typed ahead count.
    // A keyboard that is gone for good (end of input, a hung-up terminal) throws ProgramEnd.
    virtual Key nextKey() = 0;
    // Throws away every key typed so far and not yet taken.
    virtual void discardTypedAhead() = 0;
};

struct TimeOfDay {
    int hours = 0;      // 0 to 23
    int minutes = 0;    // 0 to 59
    int seconds = 0;    // 0 to 59
    int hundredths = 0; // 0 to 99
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay timeOfDay() = 0;
    // Sleeps for the given time (the short pause of the break). Never a loop that watches the clock.
    virtual void pause(std::chrono::milliseconds length) = 0;
};

class Display {
public:
    virtual ~Display() = default;
    // Shows the screen model as it is now. Called whenever the program is about to wait for a key,
    // and once more before it ends.
    virtual void present(const ScreenModel& screen) = 0;
    virtual void bell() = 0;
};

// The three devices a game is played on, handed over together.
struct Devices {
    Keyboard& keyboard;
    Clock& clock;
    Display& display;
};

} // namespace quellix
