#pragma once
// Keys from a real terminal. A read blocks in poll() on the terminal and on the break pipe, with no
// timeout: no CPU is used while the game waits. Only once something has arrived does the terminal
// library read it, without waiting, so that no key and no break is ever stuck behind another.
#include "console/devices.hpp"
#include "platform/break_signal.hpp"
#include "platform/key_decoder.hpp"
#include "platform/terminal_display.hpp"

#include <chrono>
#include <optional>

namespace quellix {

class TerminalKeyboard final : public Keyboard, private KeyCodeSource {
public:
    // Needs a started terminal session.
    TerminalKeyboard(KeyDecoder decoder, BreakSignal& breaks, TerminalDisplay& display);

    // A resize is handled here: the page is drawn again and the wait goes on. A key typed while the
    // size notice hides the page is dropped; a break is not.
    Key nextKey() override;
    // The same, waiting at most `limit`; nothing when no key has come by then.
    std::optional<Key> nextKeyWithin(std::chrono::milliseconds limit);
    void discardTypedAhead() override;

private:
    struct Arrival {
        bool isBreak = false;
        int code = 0;
    };
    enum class Wake { TerminalInput, Signal, TimeUp };
    using Deadline = std::optional<std::chrono::steady_clock::time_point>; // none: wait for ever
    std::optional<Key> nextKeyBefore(Deadline deadline);
    std::optional<Arrival> nextArrival(Deadline deadline);
    Wake waitForInput(Deadline deadline);
    bool redrawIfResized();

    std::optional<int> nextIfWaiting() override;
    std::optional<int> nextOfKey() override;
    void giveBack(int code) override;

    KeyDecoder decoder_;
    BreakSignal& breaks_;
    TerminalDisplay& display_;
    bool resized_ = false; // a resize has come and the page is not drawn again yet
};

} // namespace quellix
