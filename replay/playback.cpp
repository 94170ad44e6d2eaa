#include "replay/playback.hpp"

#include "console/console.hpp"
#include "game/play_game.hpp"

#include <algorithm>
#include <variant>

namespace quellix::replay {
namespace {

class HiddenDisplay final : public Display {
public:
    void present(const ScreenModel&) override {}
    void bell() override {}
};

} // namespace

Playback::Playback(const Replay& replay, Pacer* pacer) : replay_(replay), pacer_(pacer) {}

const ReplayEvent* Playback::upcoming() const noexcept { return allUsed() ? nullptr : &replay_.events[next_]; }

int Playback::nextLine() const noexcept {
    if (const ReplayEvent* event = upcoming()) return lineOf(*event);
    return replay_.end ? replay_.end->line : replay_.lineCount + 1;
}

PlaybackFault Playback::ranOut(std::string_view wanted) const {
    return {PlaybackFault::Kind::RanOut, nextLine(),
            std::string(wanted) + " after the last one in the replay: it runs out before the game ends"};
}

// A key and the keyboard's end both answer a key wait: the end comes where the game waits for a key.
Key Playback::PlaybackKeyboard::nextKey() {
    if (playback_.clockFault_) throw *playback_.clockFault_;
    const ReplayEvent* event = playback_.upcoming();
    if (event == nullptr) throw playback_.ranOut("the game waits for a key");
    if (const auto* clock = std::get_if<ClockEvent>(event))
        throw PlaybackFault{PlaybackFault::Kind::OffCourse, clock->line,
                            "the game waits for a key where the replay has a clock reading"};
    ++playback_.next_;
    const auto* key = std::get_if<KeyEvent>(event);
    const std::chrono::milliseconds time = key ? key->time : std::get<GoneEvent>(*event).time;
    if (playback_.pacer_ != nullptr && !playback_.pacer_->waitUntil(time)) throw PlaybackStopped{};
    if (key == nullptr) throw ProgramEnd{0}; // as the real keyboard ended the game
    return key->key;
}

TimeOfDay Playback::PlaybackClock::timeOfDay() {
    if (playback_.clockFault_) return {};
    const ReplayEvent* event = playback_.upcoming();
    if (event == nullptr) {
        playback_.clockFault_ = playback_.ranOut("the game reads the clock");
    } else if (const auto* clock = std::get_if<ClockEvent>(event)) {
        ++playback_.next_;
        return clock->clock;
    } else {
        playback_.clockFault_ = PlaybackFault{PlaybackFault::Kind::OffCourse, lineOf(*event),
                                              std::holds_alternative<GoneEvent>(*event)
                                                  ? "the game reads the clock where the replay has the keyboard's end"
                                                  : "the game reads the clock where the replay has a key"};
    }
    return {};
}

bool isStopKey(Key key) noexcept {
    return key.isCharacter('q') || key.isCharacter('Q') || key.isCharacter(keycode::CtrlC) ||
           key.name == KeyName::Break;
}

std::chrono::steady_clock::duration ViewerPacer::scaled(std::chrono::milliseconds sinceStart) const {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, std::milli>(static_cast<double>(sinceStart.count()) * speed_));
}

bool ViewerPacer::waitUntil(std::chrono::milliseconds sinceStart) {
    using std::chrono::steady_clock;
    // Paused, the viewer's keys are waited for as long as it takes, a long wait at a time.
    constexpr std::chrono::milliseconds pausedWait{60'000};
    for (;;) {
        std::chrono::milliseconds limit = pausedWait;
        if (!paused_) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(start_ + scaled(sinceStart) - steady_clock::now());
            limit = std::max(left, std::chrono::milliseconds{0});
        }
        const std::optional<Key> key = viewerKeyWithin(limit);
        if (!key) {
            if (paused_) continue;
            return true;
        }
        if (isStopKey(*key)) return false;
        if (key->isCharacter(' ')) {
            const auto now = steady_clock::now();
            if (paused_) {
                start_ += now - pausedAt_;
            } else {
                pausedAt_ = now;
            }
            paused_ = !paused_;
        } else if (paused_ && (key->isCharacter('.') || key->name == KeyName::Right)) {
            // This key counts as on time now, so that going on the next comes after its own gap.
            const auto now = steady_clock::now();
            start_ = now - scaled(sinceStart);
            pausedAt_ = now;
            return true;
        }
    }
}

HeadlessRun playHeadless(const Replay& replay) {
    HeadlessRun run;
    Playback playback(replay);
    HiddenDisplay display;
    try {
        const PlayedGame game = playGame({playback.keyboard(), playback.clock(), display});
        run.end = ReplayEnd::of(game.exitStatus, game.lastPage);
    } catch (const PlaybackFault& fault) {
        run.fault = fault;
    }
    if (playback.faultFound()) run.fault = playback.faultFound();
    run.allUsed = playback.allUsed();
    run.nextLine = playback.nextLine();
    return run;
}

std::optional<ReplayError> refusalToShow(const Replay& replay) {
    const HeadlessRun dryRun = playHeadless(replay);
    if (dryRun.fault && (dryRun.fault->kind == PlaybackFault::Kind::OffCourse || replay.end))
        return ReplayError{dryRun.fault->line, dryRun.fault->message};
    return std::nullopt;
}

ShownReplay showReplay(const Replay& replay, Pacer& pacer, Display& display) {
    Playback playback(replay, &pacer);
    ShownReplay shown;
    // A stop and the end of a recording cut short both come at a key wait, which has shown its
    // page already: that page stays.
    try {
        shown.exitStatus = playGame({playback.keyboard(), playback.clock(), display}).exitStatus;
    } catch (const PlaybackStopped&) {
        shown.stopped = true;
    } catch (const PlaybackFault&) {
        // The end of a recording cut short.
    }
    return shown;
}

} // namespace quellix::replay
