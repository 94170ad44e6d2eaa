#pragma once
// One game, from the welcome page to its end, on the devices it is given. Every way of playing
// (the terminal, the page, a recording, a playback, the headless check and runner) comes through
// here; recording and playback are devices wrapped around other devices.
#include "console/devices.hpp"
#include "console/screen_model.hpp"

namespace quellix {

// How a game ended: its exit status and the last page, as the display was last shown it.
struct PlayedGame {
    int exitStatus = 0;
    ScreenModel lastPage;
};

// A fresh console and start state on the devices, and the screen loop until the program ends.
// Whatever a device throws past the game's own end (a playback the viewer stopped, a key script
// that ran out) passes through; the display has been shown the page of that key wait already.
PlayedGame playGame(const Devices& devices);

} // namespace quellix
