#pragma once
// Recording: devices that pass the real keyboard's keys and the real clock's readings on to the game
// and write each one down as a line of the replay. What has been written is handed to the sink before
// every key wait, so a game that ends while it waits (a signal, a hang-up) leaves its replay up to the
// last key it took. Nothing is shown and nothing runs while the game waits. A key is never taken
// that the sink could not keep: when it cannot (a full disk), the game stops at the key wait.
#include "console/devices.hpp"
#include "console/screen_model.hpp"

#include <chrono>
#include <string>
#include <string_view>

namespace quellix::replay {

// Where the replay's text goes. Each write is whole lines, to be on disk when it returns.
class ReplaySink {
public:
    virtual ~ReplaySink() = default;
    virtual void write(std::string_view lines) = 0;
    // Whether every line written so far is kept and the lines of one more key can be: asked before
    // each key wait, once what came before it is written. A sink that cannot promise room (a disk
    // may fill) makes sure of it here.
    virtual bool canKeepAnotherKey() { return true; }
};

// Thrown by the recording keyboard instead of waiting for a key that could not be kept (its sink
// said so): the recording holds the game up to the page on the screen, and the game stops there,
// without end lines, so that it can be gone on with.
struct RecordingStopped {};

// The time since the game started.
class Stopwatch {
public:
    virtual ~Stopwatch() = default;
    virtual std::chrono::milliseconds elapsed() = 0;
};

class SteadyStopwatch final : public Stopwatch {
public:
    std::chrono::milliseconds elapsed() override;

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Another stopwatch, read from its construction on and counted from `from`.
class StopwatchFrom final : public Stopwatch {
public:
    StopwatchFrom(Stopwatch& base, std::chrono::milliseconds from) : base_(base), from_(from), start_(base.elapsed()) {}
    std::chrono::milliseconds elapsed() override;

private:
    Stopwatch& base_;
    std::chrono::milliseconds from_;
    std::chrono::milliseconds start_;
};

class Recorder {
public:
    // The header goes out with the first key wait; a recording that is continued (its sink appends to
    // one that has its header already) gets none.
    enum class Start { NewRecording, Continued };
    Recorder(Keyboard& keyboard, Clock& clock, ReplaySink& sink, Stopwatch& stopwatch,
             Start start = Start::NewRecording);
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    Keyboard& keyboard() noexcept { return keyboard_; }
    Clock& clock() noexcept { return clock_; }

    // The end lines: the exit status and the last page; everything goes to the sink.
    void finish(int exitStatus, const ScreenModel& screen);

private:
    void flush();

    class RecordingKeyboard final : public Keyboard {
    public:
        RecordingKeyboard(Recorder& recorder, Keyboard& real) : recorder_(recorder), real_(real) {}
        Key nextKey() override;
        void discardTypedAhead() override { real_.discardTypedAhead(); }

    private:
        Recorder& recorder_;
        Keyboard& real_;
    };

    class RecordingClock final : public Clock {
    public:
        RecordingClock(Recorder& recorder, Clock& real) : recorder_(recorder), real_(real) {}
        TimeOfDay timeOfDay() override;
        void pause(std::chrono::milliseconds length) override { real_.pause(length); }

    private:
        Recorder& recorder_;
        Clock& real_;
    };

    RecordingKeyboard keyboard_;
    RecordingClock clock_;
    ReplaySink& sink_;
    Stopwatch& stopwatch_;
    std::string pending_;
};

} // namespace quellix::replay
