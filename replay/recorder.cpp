#include "replay/recorder.hpp"

#include "console/console.hpp"
#include "replay/replay_format.hpp"

#include <algorithm>

namespace quellix::replay {

std::chrono::milliseconds SteadyStopwatch::elapsed() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
}

std::chrono::milliseconds StopwatchFrom::elapsed() {
    return from_ + std::max(base_.elapsed() - start_, std::chrono::milliseconds{0});
}

Recorder::Recorder(Keyboard& keyboard, Clock& clock, ReplaySink& sink, Stopwatch& stopwatch, Start start)
    : keyboard_(*this, keyboard), clock_(*this, clock), sink_(sink), stopwatch_(stopwatch),
      pending_(start == Start::NewRecording ? headerLine(gameVersion()) : std::string()) {}

void Recorder::finish(int exitStatus, const ScreenModel& screen) {
    pending_ += endLines(ReplayEnd::of(exitStatus, screen));
    flush();
}

void Recorder::flush() {
    if (pending_.empty()) return;
    sink_.write(pending_);
    pending_.clear();
}

// Everything up to this wait is handed over before it begins; the key is written once it has come.
// A keyboard that has gone for good (end of input, a hung-up terminal) ends the program: that is
// written too, so that the replay ends the game where it ended.
Key Recorder::RecordingKeyboard::nextKey() {
    recorder_.flush();
    if (!recorder_.sink_.canKeepAnotherKey()) throw RecordingStopped{};
    try {
        const Key key = real_.nextKey();
        recorder_.pending_ += keyLine(key, recorder_.stopwatch_.elapsed());
        return key;
    } catch (const ProgramEnd&) {
        recorder_.pending_ += goneLine(recorder_.stopwatch_.elapsed());
        throw;
    }
}

TimeOfDay Recorder::RecordingClock::timeOfDay() {
    const TimeOfDay time = real_.timeOfDay();
    recorder_.pending_ += clockLine(time);
    return time;
}

} // namespace quellix::replay
