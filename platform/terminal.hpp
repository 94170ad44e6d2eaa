#pragma once
// The terminal session: sets the terminal up for the game, hands out the three devices, and puts
// the terminal back on every way out.
#include "platform/break_signal.hpp"
#include "platform/meta_key.hpp"
#include "platform/signal_rescue.hpp"
#include "platform/system_clock.hpp"
#include "platform/terminal_display.hpp"
#include "platform/terminal_keyboard.hpp"

#include <optional>
#include <stdexcept>
#include <termios.h>

struct screen; // the terminal library's SCREEN

namespace quellix {

// The game cannot start here: no terminal, or one the terminal library does not know.
struct TerminalUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Terminal {
public:
    // Raw mode (Ctrl+C, Ctrl+\, Ctrl+S arrive as bytes), no echo, keypad keys decoded, a short
    // escape delay. Throws TerminalUnavailable.
    Terminal();
    ~Terminal(); // close()
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    TerminalKeyboard& keyboard() noexcept { return *keyboard_; }
    Display& display() noexcept { return *display_; }
    Clock& clock() noexcept { return clock_; }
    Devices devices() noexcept { return {keyboard(), clock(), display()}; }

    // Ends the session; the last page stays on the normal screen with the cursor where the game
    // left it. Done at most once.
    void close();

private:
    void start();

    termios shellSettings_{};
    TerminalModeChange metaMode_;
    ::screen* session_ = nullptr;
    std::optional<BreakSignal> breaks_;
    std::optional<SignalRescue> rescue_;
    std::optional<TerminalDisplay> display_;
    std::optional<TerminalKeyboard> keyboard_;
    SystemClock clock_;
};

} // namespace quellix
