#include "replay/playback.hpp"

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
    if (event.kind != wanted) {
        fault = {PlaybackFault::Kind::OffCourse, event.line,
                 key ? "the game waits for a key where the replay has a clock reading"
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
    return event->key;
}

TimeOfDay Playback::PlaybackClock::timeOfDay() {
    if (playback_.clockFault_) return {};
    PlaybackFault fault;
    if (const ReplayEvent* event = playback_.take(ReplayEvent::Kind::Clock, fault)) return event->clock;
    playback_.clockFault_ = std::move(fault);
    return {};
}

} // namespace quellix::replay
