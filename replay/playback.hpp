#pragma once
// Playback: devices that hand the game the keys and clock readings of a replay, in the file's order.
// A game that asks for something else than the next line holds (a key where the file has a clock
// reading, or the other way round) has left the recorded course; one that asks after the last line
// has run out of replay. Both are thrown as PlaybackFault, naming the line: by the keyboard, at once
// or at the next key wait when it was the clock that found it (the game reads the clock where it
// cannot take an exception: a roll is noexcept), or found by faultFound() after the game's end.
#include "console/devices.hpp"
#include "replay/replay_format.hpp"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quellix::replay {

struct PlaybackFault {
    enum class Kind { RanOut, OffCourse };
    Kind kind = Kind::RanOut;
    int line = 0;
    std::string message;
};

// The viewer stopped the replay (q or Ctrl+C on the terminal).
struct PlaybackStopped {};

// The viewer's keys that stop a replay shown: q, Q, Ctrl+C and Ctrl+Break.
bool isStopKey(Key key) noexcept;

// Waits until a key's time has come; says false when the viewer wants the replay to stop.
class Pacer {
public:
    virtual ~Pacer() = default;
    virtual bool waitUntil(std::chrono::milliseconds sinceStart) = 0;
};

// Notes the recorded time of each key a playback hands out, and lets it come at once.
class KeyTimeNote final : public Pacer {
public:
    bool waitUntil(std::chrono::milliseconds sinceStart) override {
        last = sinceStart;
        return true;
    }
    std::chrono::milliseconds last{0};
};

// Paces a replay at `speed` times the recorded pace, counted from its construction, while it watches
// the viewer's keys: the stop keys (isStopKey) stop the replay; Space pauses it and goes on; while
// it is paused, . or Right hands out the next key at once (and it stays paused); any other key is
// passed over. The time paused does not count: going on, the next key comes as long after the one
// before it as it did in the recording (times the speed).
class ViewerPacer : public Pacer {
public:
    explicit ViewerPacer(double speed) : speed_(speed) {}
    bool waitUntil(std::chrono::milliseconds sinceStart) final;

    bool paused() const noexcept { return paused_; }

protected:
    // The viewer's next key, waiting at most `limit` (0: only a key already there); none when the
    // time is up.
    virtual std::optional<Key> viewerKeyWithin(std::chrono::milliseconds limit) = 0;

private:
    std::chrono::steady_clock::duration scaled(std::chrono::milliseconds sinceStart) const;

    double speed_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool paused_ = false;
    std::chrono::steady_clock::time_point pausedAt_{};
};

class Playback {
public:
    // Without a pacer the keys come at once. The replay must outlive the playback.
    explicit Playback(const Replay& replay, Pacer* pacer = nullptr);
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    Keyboard& keyboard() noexcept { return keyboard_; }
    Clock& clock() noexcept { return clock_; }

    // Whether every key and clock reading has been handed out; the line of the first one left.
    bool allUsed() const noexcept { return next_ == replay_.events.size(); }
    int nextLine() const noexcept;
    // A fault the clock found and no key wait has thrown yet.
    const std::optional<PlaybackFault>& faultFound() const noexcept { return clockFault_; }

private:
    // The event the game's next wait or reading is to meet; none when all are used.
    const ReplayEvent* upcoming() const noexcept;
    // The game asked for `wanted` after the last event.
    PlaybackFault ranOut(std::string_view wanted) const;

    class PlaybackKeyboard final : public Keyboard {
    public:
        explicit PlaybackKeyboard(Playback& playback) : playback_(playback) {}
        Key nextKey() override;
        // The keys in the file are the ones the game took, after any discarding: nothing to drop.
        void discardTypedAhead() override {}

    private:
        Playback& playback_;
    };

    class PlaybackClock final : public Clock {
    public:
        explicit PlaybackClock(Playback& playback) : playback_(playback) {}
        // Never throws: on a fault it gives midnight and keeps the fault for the next key wait.
        TimeOfDay timeOfDay() override;
        // The pause of the break is in the recorded times of the keys already.
        void pause(std::chrono::milliseconds) override {}

    private:
        Playback& playback_;
    };

    const Replay& replay_;
    Pacer* pacer_;
    PlaybackKeyboard keyboard_{*this};
    PlaybackClock clock_{*this};
    std::size_t next_ = 0;
    std::optional<PlaybackFault> clockFault_;
};

// A replay played headless, on a display that shows nothing, to its end or its fault.
struct HeadlessRun {
    std::optional<ReplayEnd> end;       // the game ended: its status and last page
    std::optional<PlaybackFault> fault; // or it left the replay's course, or ran out of it
    bool allUsed = false;               // every line of the replay was taken
    int nextLine = 0;                   // the first line left when not
};

HeadlessRun playHeadless(const Replay& replay);

// A replay that cannot be shown through to its end: one this game leaves the course of, or a
// finished one whose keys run out. (A recording cut short may run out: it shows to its last key.)
std::optional<ReplayError> refusalToShow(const Replay& replay);

struct ShownReplay {
    int exitStatus = 0; // the game's; 0 when stopped or cut short
    bool stopped = false;
};

// Plays the replay on the display at the pacer's pace, from a fresh game to its end, the viewer's
// stop or the last key of a recording cut short; the last page is presented. Check refusalToShow
// first.
ShownReplay showReplay(const Replay& replay, Pacer& pacer, Display& display);

} // namespace quellix::replay
