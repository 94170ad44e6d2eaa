#include "platform/terminal_keyboard.hpp"

#include "console/console.hpp"

#include <curses.h>

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace quellix {
namespace {

// How often in a row the terminal may say it has input and then give none before it counts as
// gone: at the end of input every read fails at once, but a read cut short by a signal can leave
// the terminal library one failure to pass on.
constexpr int fruitlessWakeLimit = 2;

[[noreturn]] void keyboardGone() { throw ProgramEnd{0}; }

} // namespace

TerminalKeyboard::TerminalKeyboard(KeyDecoder decoder, BreakSignal& breaks, TerminalDisplay& display)
    : decoder_(std::move(decoder)), breaks_(breaks), display_(display) {}

Key TerminalKeyboard::nextKey() { return *nextKeyBefore(std::nullopt); }

std::optional<Key> TerminalKeyboard::nextKeyWithin(std::chrono::milliseconds limit) {
    return nextKeyBefore(std::chrono::steady_clock::now() + limit);
}

std::optional<Key> TerminalKeyboard::nextKeyBefore(Deadline deadline) {
    for (;;) {
        const std::optional<Arrival> came = nextArrival(deadline);
        if (!came) return std::nullopt;
        const Arrival arrival = *came;
        if (arrival.isBreak) return Key::named(KeyName::Break);
        // Whether the player saw the page when the key came, not after a resize its decoding met.
        const bool typedUnseen = display_.showsSizeNotice();
        // A mouse report or a terminal's string gives no key: the wait goes on.
        const std::optional<Key> key = decoder_.decode(arrival.code, *this);
        redrawIfResized();
        if (key && !typedUnseen) return *key;
    }
}

void TerminalKeyboard::discardTypedAhead() {
    flushinp();
    breaks_.discard();
}

std::optional<TerminalKeyboard::Arrival> TerminalKeyboard::nextArrival(Deadline deadline) {
    int fruitlessWakes = 0;
    for (;;) {
        if (breaks_.take()) return Arrival{true, 0};
        if (const std::optional<int> code = nextIfWaiting()) return Arrival{false, *code};
        if (redrawIfResized()) continue;
        const Wake wake = waitForInput(deadline);
        if (wake == Wake::TimeUp) return std::nullopt;
        if (wake == Wake::TerminalInput && ++fruitlessWakes > fruitlessWakeLimit) keyboardGone();
    }
}

// Blocks until the terminal has input, a break has come, a signal (a resize) cuts the wait short or
// the deadline has passed. A hung-up terminal ends the program.
TerminalKeyboard::Wake TerminalKeyboard::waitForInput(Deadline deadline) {
    int timeoutMs = -1;
    if (deadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
        timeoutMs = static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, 3'600'000));
    }
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {breaks_.wakeDescriptor(), POLLIN, 0}};
    const int ready = poll(watched, 2, timeoutMs);
    if (ready < 0) {
        if (errno == EINTR) return Wake::Signal;
        keyboardGone();
    }
    if (ready == 0) return deadline && std::chrono::steady_clock::now() >= *deadline ? Wake::TimeUp : Wake::Signal;
    if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) keyboardGone();
    return watched[0].revents & POLLIN ? Wake::TerminalInput : Wake::Signal;
}

// A resize is never part of a key: it is noted and the read goes on. Its signal cuts short the
// terminal library's wait for the rest of a key after an Esc, so that wait is made up here:
// otherwise an Esc would meet the resize in place of nothing and be taken for the start of
// an unknown key.
std::optional<int> TerminalKeyboard::nextIfWaiting() {
    for (;;) {
        timeout(0);
        const int code = getch();
        if (code == ERR) return std::nullopt;
        if (code != KEY_RESIZE) return code;
        resized_ = true;
        pollfd terminal{STDIN_FILENO, POLLIN, 0};
        if (poll(&terminal, 1, get_escdelay()) == 0) return std::nullopt;
    }
}

// Waits only on the terminal: a break or a signal cuts the wait short, and the key so far is
// then all there is.
std::optional<int> TerminalKeyboard::nextOfKey() {
    if (const std::optional<int> code = nextIfWaiting()) return code;
    pollfd terminal{STDIN_FILENO, POLLIN, 0};
    if (poll(&terminal, 1, get_escdelay()) <= 0) return std::nullopt;
    return nextIfWaiting();
}

bool TerminalKeyboard::redrawIfResized() {
    if (!std::exchange(resized_, false)) return false;
    display_.redraw();
    return true;
}

void TerminalKeyboard::giveBack(int code) { ungetch(code); }

} // namespace quellix
