#pragma once
// In-memory devices of the recording sessions: a sink that keeps what it is given, a stopwatch that
// ticks at each reading, and a presenter over devices the test holds.
#include "replay/recorder.hpp"
#include "replay/session.hpp"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace quellix::test {

// Keeps every write apart, so a test sees what had reached the file at each moment.
class KeptSink final : public replay::ReplaySink {
public:
    std::string text;
    int writes = 0;
    void write(std::string_view lines) override {
        text += lines;
        ++writes;
    }
};

// Moves on `step` at each reading, however long the run really took.
class TickingStopwatch final : public replay::Stopwatch {
public:
    explicit TickingStopwatch(std::chrono::milliseconds step) : step_(step) {}
    std::chrono::milliseconds elapsed() override { return now += step_; }
    std::chrono::milliseconds now{0};

private:
    std::chrono::milliseconds step_;
};

// The live side of a session on the test's devices (which it may swap before the start): counts its
// starts and notes the bytes it was told the recording keeps.
class HeldPresenter final : public replay::Presenter {
public:
    HeldPresenter(Keyboard& keys, Clock& time, Display& screen, replay::ReplaySink& sink)
        : keyboard(&keys), clock(&time), display(&screen), sink_(&sink) {}
    Devices start(std::size_t kept) override {
        ++starts;
        keptBytes = kept;
        return {*keyboard, *clock, *display};
    }
    replay::ReplaySink& sink() override { return *sink_; }

    Keyboard* keyboard;
    Clock* clock;
    Display* display;
    int starts = 0;
    std::size_t keptBytes = 0;

private:
    replay::ReplaySink* sink_;
};

} // namespace quellix::test
