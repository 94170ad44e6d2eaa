// Quellix in a browser page: wires the page's devices to the console, runs the screen loop and
// tells the page how the game ended. Started by the page's script, once per game.
//
// Every game is recorded: the replay's lines go to the page as they are written (before each key
// wait), so that the page can keep the current game in the browser's storage and hand the player
// its replay at any time. A game the page kept is continued: its recording is played back with
// nothing shown, and the game goes on from its last page, recording on. When the page gives the
// module a replay to play instead, the game is that replay, paced by the page's playback controls
// (pause, step, speed, seek); the page's keys q and Ctrl+C (and the Break button) stop it.
#include "game/play_game.hpp"
#include "replay/continuation.hpp"
#include "replay/playback.hpp"
#include "replay/recorder.hpp"
#include "replay/replay_format.hpp"
#include "replay/replay_speed.hpp"
#include "replay/session.hpp"
#include "web/page_bridge.hpp"
#include "web/page_devices.hpp"
#include "web/page_keys.hpp"

#include <array>
#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace {

class PageSink final : public quellix::replay::ReplaySink {
public:
    void write(std::string_view lines) override { quellix_replay_write(lines.data(), static_cast<int>(lines.size())); }
};

// The pace of a replay: the page's ?replay-speed=X, read as --speed X is; 1 when the address has
// none or a bad one.
double replaySpeed() {
    std::array<char, 64> text{};
    const int length = quellix_replay_speed_text(text.data(), static_cast<int>(text.size()));
    if (length < 0 || length > static_cast<int>(text.size())) return 1;
    return quellix::replay::parseReplaySpeed({text.data(), static_cast<std::size_t>(length)}).value_or(1);
}

// Shows what it is given, or, while held, only keeps the last page to show when let go. The page
// is kept as a copy: a seek to the end is let go after the game, whose screen is gone by then.
class HoldingDisplay final : public quellix::Display {
public:
    explicit HoldingDisplay(quellix::Display& live) : live_(live) {}
    void present(const quellix::ScreenModel& screen) override {
        if (holding_) held_ = screen;
        else live_.present(screen);
    }
    void bell() override {
        if (!holding_) live_.bell();
    }
    void hold() { holding_ = true; }
    void letGo() {
        if (holding_ && held_) live_.present(*held_);
        holding_ = false;
        held_.reset();
    }

private:
    quellix::Display& live_;
    bool holding_ = false;
    std::optional<quellix::ScreenModel> held_;
};

// The page's playback controls pace the replay. While the viewer seeks, key waits pass at once and
// nothing is shown until the one sought.
class PagePacer final : public quellix::replay::Pacer {
public:
    explicit PagePacer(HoldingDisplay& display) : display_(display) {
        if (quellix_replay_seeking(0) != 0) display_.hold();
    }
    bool waitUntil(std::chrono::milliseconds sinceStart) override {
        const int keysTaken = keysTaken_++;
        if (quellix_replay_seeking(keysTaken) != 0) {
            display_.hold();
            return true;
        }
        display_.letGo();
        for (;;) {
            const int answer = quellix_replay_pace(keysTaken, static_cast<int>(sinceStart.count()));
            if (answer == -1) break;
            if (answer < 0) return false;
            if (quellix::replay::isStopKey(quellix::web::keyOfCode(answer))) return false;
        }
        // A seek asked for meanwhile starts with the page after this key.
        if (quellix_replay_seeking(keysTaken + 1) != 0) display_.hold();
        return true;
    }

private:
    HoldingDisplay& display_;
    int keysTaken_ = 0;
};

// The page's devices and its sink; for a kept game, the page is told at the start how much of its
// recording stays.
class PagePresenter final : public quellix::replay::Presenter {
public:
    quellix::Devices start(std::size_t keptBytes) override {
        if (keptBytes > 0) quellix_saved_kept(static_cast<int>(keptBytes), "");
        return {keyboard_, clock_, display_};
    }
    quellix::replay::ReplaySink& sink() override { return sink_; }

private:
    quellix::web::PageKeyboard keyboard_;
    quellix::web::PageClock clock_;
    quellix::web::PageDisplay display_;
    PageSink sink_;
};

int playRecorded() {
    PagePresenter page;
    quellix::replay::SteadyStopwatch stopwatch;
    const quellix::PlayedGame game = quellix::replay::playRecorded(page, stopwatch);
    quellix_game_ended(game.exitStatus);
    return game.exitStatus;
}

std::string copied(int size, void (*copy)(char*, int)) {
    std::string text(static_cast<std::size_t>(size), '\0');
    if (size > 0) copy(text.data(), size);
    return text;
}

// The game the page kept: played once, unseen until its recording is used up, and gone on with,
// recording on. One that cannot go on (finished, or no longer played back by this game) gives way to
// a new game.
int continueSaved(int size) {
    using Kind = quellix::replay::ContinuationPlan::Kind;
    quellix::replay::ContinuationPlan plan = quellix::replay::readContinuation(copied(size, quellix_saved_copy));
    if (plan.kind == Kind::Resume) {
        PagePresenter page;
        quellix::replay::SteadyStopwatch stopwatch;
        quellix::replay::ContinuedGame continued = quellix::replay::playContinued(std::move(plan), page, stopwatch);
        if (continued.plan.kind != Kind::Refused) {
            quellix_game_ended(continued.game.exitStatus);
            return continued.game.exitStatus;
        }
        plan = std::move(continued.plan);
    }
    const std::string why =
        plan.kind == Kind::Refused ? "line " + std::to_string(plan.line) + ": " + plan.message : std::string();
    quellix_saved_kept(0, why.c_str());
    return playRecorded();
}

// A file the page cannot show is refused with its line, and nothing is drawn.
int showReplay(int size) {
    const std::string text = copied(size, quellix_replay_copy);
    const auto read = quellix::replay::readReplay(text);
    if (const auto* error = std::get_if<quellix::replay::ReplayError>(&read)) {
        quellix_replay_refused(error->line, error->message.c_str());
        return 2;
    }
    const quellix::replay::Replay& replay = std::get<quellix::replay::Replay>(read);
    if (const auto refusal = quellix::replay::refusalToShow(replay)) {
        quellix_replay_refused(refusal->line, refusal->message.c_str());
        return 2;
    }
    int keys = 0;
    for (const auto& event : replay.events) keys += std::holds_alternative<quellix::replay::ClockEvent>(event) ? 0 : 1;
    quellix_replay_begin(replaySpeed(), keys);
    quellix::web::PageDisplay page;
    HoldingDisplay display(page);
    PagePacer pacer(display);
    const quellix::replay::ShownReplay shown = quellix::replay::showReplay(replay, pacer, display);
    display.letGo();
    quellix_replay_ended(shown.exitStatus, shown.stopped ? 1 : 0);
    return shown.exitStatus;
}

} // namespace

int main() {
    try {
        const int replaySize = quellix_replay_size();
        if (replaySize >= 0) return showReplay(replaySize);
        const int savedSize = quellix_saved_size();
        return savedSize >= 0 ? continueSaved(savedSize) : playRecorded();
    } catch (const std::exception& fault) {
        quellix_game_failed(fault.what());
        return 70;
    } catch (const quellix::replay::PlaybackFault& fault) {
        quellix_game_failed(
            ("the kept game left its recording at line " + std::to_string(fault.line) + ": " + fault.message).c_str());
        return 70;
    }
}
