#include "replay/playback.hpp"

#include "console/console.hpp"
#include "game/play_game.hpp"
#include "replay/check.hpp"

#include <algorithm>

namespace quellix::replay {

Playback::Playback(const Replay& replay, Pacer* pacer) : replay_(replay), pacer_(pacer) {}

int Playback::nextLine() const noexcept {
    if (!allUsed()) return replay_.events[next_].line;
    return replay_.end ? replay_.end->line : replay_.lineCount + 1;
}

const ReplayEvent* Playback::take(ReplayEvent::Kind wanted, PlaybackFault& fault) {
    const bool key = wanted == ReplayEvent::Kind::Key;
    if (allUsed()) {
        fault = {PlaybackFault::Kind::RanOut, nextLine(),
                 std::string(key ? "the game waits for a key" : "the game reads the clock") +
                     " after the last one in the replay: it runs out before the game ends"};
        return nullptr;
    }
    const ReplayEvent& event = replay_.events[next_];
    // The keyboard's end comes where the game waits for a key.
    const bool fits = event.kind == wanted || (key && event.kind == ReplayEvent::Kind::Gone);
    if (!fits) {
        fault = {PlaybackFault::Kind::OffCourse, event.line,
                 key ? "the game waits for a key where the replay has a clock reading"
                     : event.kind == ReplayEvent::Kind::Gone ? "the game reads the clock where the replay has the keyboard's end"
                                                             : "the game reads the clock where the replay has a key"};
        return nullptr;
    }
    ++next_;
    return &event;
}

Key Playback::PlaybackKeyboard::nextKey() {
    if (playback_.clockFault_) throw *playback_.clockFault_;
    PlaybackFault fault;
    const ReplayEvent* event = playback_.take(ReplayEvent::Kind::Key, fault);
    if (event == nullptr) throw fault;
    if (playback_.pacer_ != nullptr && !playback_.pacer_->waitUntil(event->time)) throw PlaybackStopped{};
    if (event->kind == ReplayEvent::Kind::Gone) throw ProgramEnd{0}; // as the real keyboard ended the game
    return event->key;
}

TimeOfDay Playback::PlaybackClock::timeOfDay() {
    if (playback_.clockFault_) return {};
    PlaybackFault fault;
    if (const ReplayEvent* event = playback_.take(ReplayEvent::Kind::Clock, fault)) return event->clock;
    playback_.clockFault_ = std::move(fault);
    return {};
}

bool ViewerPacer::waitUntil(std::chrono::milliseconds sinceStart) {
    const auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double, std::milli>(static_cast<double>(sinceStart.count()) * speed_));
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
        const std::optional<Key> key = viewerKeyWithin(std::max(left, std::chrono::milliseconds{0}));
        if (!key) return true;
        if (key->isCharacter('q') || key->isCharacter('Q') || key->isCharacter(keycode::CtrlC) ||
            key->name == KeyName::Break)
            return false;
    }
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
