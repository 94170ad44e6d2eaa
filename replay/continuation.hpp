#pragma once
// Going on with a recorded game: a recording that was cut off (a hang-up, a signal, a crash, a power
// cut) is played back at once with nothing shown, and the game goes on from its last page on the
// live devices, its new lines appended to the same recording.
//
// The recorder hands its lines over whole, before each key wait, so a recording cut off by the
// process's end holds every line the game had taken; only a cut inside a write (a power cut, a full
// disk) leaves a line without its line feed. What survives of a recording cut off at any byte is the
// keys and clock readings before the cut: a line cut off is dropped, and so is an end cut short (the
// end line with fewer rows than the page has), whose game then ends again in the playback.
//
// A game that ended because its keyboard went away (a hung-up terminal that the process outlived,
// the end of its input) was not ended by its player: going on with it cuts away that end, the
// keyboard's line and the end lines after it, and the game goes on from the page before them. Every
// other finished game is kept as it is.
#include "console/devices.hpp"
#include "console/screen_model.hpp"
#include "replay/playback.hpp"
#include "replay/recorder.hpp"
#include "replay/replay_format.hpp"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quellix::replay {

// How many bytes at the start of `text` hold what survives of a recording cut off anywhere: up to the
// last line feed, less an end cut short. 0 when not even the first line is whole.
std::size_t survivingLength(std::string_view text);

// Whether `text`, with no line feed in it, is the start of the first line the recorder writes (the
// empty text too): a recording cut off before its first line was whole.
bool isCutHeader(std::string_view text);

// What going on with a recording's text comes to. The file is left as it is unless the kind says so.
struct ContinuationPlan {
    enum class Kind {
        NewGame,   // nothing of a game yet (empty, or cut inside its first line): record one afresh
        Resume,    // an unfinished game that plays back: go on with it, appending
        Completed, // an unfinished game whose end comes in the playback: append the end lines only
        Finished,  // a game its player finished: kept as it is, never recorded over
        Refused,   // not a recording, one this game no longer plays back, or one of an older format version
    };
    Kind kind = Kind::Refused;
    // NewGame, Resume, Completed: the bytes of the file to keep; anything after them (a line cut off,
    // an end cut short) is cut away before the first new line is appended.
    std::size_t keptBytes = 0;
    Replay replay;                // Resume, Completed: what the kept bytes hold
    bool keyboardWasGone = false; // Resume: the game had ended as its keyboard went away
    std::optional<ReplayEnd> end; // Completed: the end the playback came to; Finished: the recorded one
    int line = 0;                 // Refused: the line at fault
    std::string message;          // Refused, Finished: why, without the file's name or place
};

// The plan as far as the text tells it, nothing played: an unfinished game that reads back comes as
// Resume, which its playing settles (playContinued, or settleContinuation after a headless run).
ContinuationPlan readContinuation(std::string_view text);

// A plan readContinuation left to play, settled by how the playback went: Resume when the recording
// ran out before the game ended, Completed when the game ended on its last line, else Refused.
ContinuationPlan settleContinuation(ContinuationPlan plan, const HeadlessRun& run);

// What going on with `text` comes to, the game played headless where that settles it.
ContinuationPlan planContinuation(std::string_view text);

class Presenter;

// The devices of a continued game. The keyboard and the clock hand out the recording's keys and clock
// readings first, exactly as Playback does (a fault is a PlaybackFault); whichever of them is asked
// once the recording is used up starts the presenter (its live devices and sink, appending after the
// recording's first `keptBytes` bytes) and switches both to the live devices, and from then on each
// key and clock reading is appended to the sink as the recorder writes it (before each key wait; no
// header: the recording has one). The display shows nothing while the recording plays: it presents
// the page once at the switch, when it comes at a key wait, and then everything, as the live display
// would. The bell and the break's pause of the playback are left out too.
//
// The times of the new keys go on from the last recorded one: the stopwatch is read at the switch and
// counts from there.
class Continuation {
public:
    // `recorded` must outlive the continuation; so must the presenter and the stopwatch.
    Continuation(const Replay& recorded, std::size_t keptBytes, Presenter& presenter, Stopwatch& stopwatch);
    Continuation(const Continuation&) = delete;
    Continuation& operator=(const Continuation&) = delete;

    Keyboard& keyboard() noexcept { return keyboard_; }
    Clock& clock() noexcept { return clock_; }
    Display& display() noexcept { return display_; }

    // Whether the recording has been used up and the live devices have taken over.
    bool live() const noexcept { return live_; }
    // A fault the playback's clock found and no key wait has thrown yet (see Playback).
    const std::optional<PlaybackFault>& faultFound() const noexcept { return playback_.faultFound(); }
    // Whether every recorded key and clock reading has been handed out; the line of the first one left.
    bool allUsed() const noexcept { return playback_.allUsed(); }
    int nextLine() const noexcept { return playback_.nextLine(); }

    // The end lines, appended with whatever is still to be written. Also when the game ended in the
    // playback: that completes the recording (and starts the presenter for it).
    void finish(int exitStatus, const ScreenModel& screen);
    // The presenter's live devices, started now if they were not.
    const Devices& liveDevices();

private:
    void goLive(bool presentNow);

    class ContinuedKeyboard final : public Keyboard {
    public:
        explicit ContinuedKeyboard(Continuation& owner) : owner_(owner) {}
        Key nextKey() override;
        void discardTypedAhead() override;

    private:
        Continuation& owner_;
    };

    class ContinuedClock final : public Clock {
    public:
        explicit ContinuedClock(Continuation& owner) : owner_(owner) {}
        TimeOfDay timeOfDay() override;
        void pause(std::chrono::milliseconds length) override;

    private:
        Continuation& owner_;
    };

    class HeldDisplay final : public Display {
    public:
        explicit HeldDisplay(Continuation& owner) : owner_(owner) {}
        void present(const ScreenModel& screen) override;
        void bell() override;

    private:
        Continuation& owner_;
    };

    KeyTimeNote note_; // the recorded time of each key handed out, so the new keys go on from the last
    Playback playback_;
    std::size_t keptBytes_;
    Presenter& presenter_;
    Stopwatch& stopwatch_;
    // Once started: the live devices, the stopwatch counted on from the last recorded key, and the
    // recorder on them, appending to the sink.
    std::optional<Devices> liveDevices_;
    std::optional<StopwatchFrom> liveStopwatch_;
    std::optional<Recorder> recorder_;
    ContinuedKeyboard keyboard_{*this};
    ContinuedClock clock_{*this};
    HeldDisplay display_{*this};
    bool live_ = false;
    const ScreenModel* held_ = nullptr; // the page the playback last presented
};

} // namespace quellix::replay
