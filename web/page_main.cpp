// Quellix in a browser page: wires the page's devices to the console, runs the screen loop and
// tells the page how the game ended. Started by the page's script, once per game.
//
// Every game is recorded: the replay's lines go to the page as they are written (before each key
// wait), so that the page can hand the player the current game's replay at any time. When the page
// gives the module a replay to play instead, the game is that replay, shown at its recorded pace;
// the page's keys q and Ctrl+C (and the Break button) stop it.
#include "game/play_game.hpp"
#include "replay/playback.hpp"
#include "replay/recorder.hpp"
#include "replay/replay_format.hpp"
#include "replay/replay_speed.hpp"
#include "web/page_bridge.hpp"
#include "web/page_devices.hpp"
#include "web/page_keys.hpp"

#include <array>
#include <exception>
#include <string>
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

class PagePacer final : public quellix::replay::ViewerPacer {
public:
    PagePacer() : ViewerPacer(replaySpeed()) {}

private:
    std::optional<quellix::Key> viewerKeyWithin(std::chrono::milliseconds limit) override {
        const int code = quellix_replay_wait(static_cast<int>(limit.count()));
        if (code < 0) return std::nullopt;
        return quellix::web::keyOfCode(code);
    }
};

int playRecorded() {
    quellix::web::PageKeyboard keyboard;
    quellix::web::PageClock clock;
    quellix::web::PageDisplay display;
    PageSink sink;
    quellix::replay::SteadyStopwatch stopwatch;
    quellix::replay::Recorder recorder(keyboard, clock, sink, stopwatch);
    const quellix::PlayedGame game = quellix::playGame({recorder.keyboard(), recorder.clock(), display});
    recorder.finish(game.exitStatus, game.lastPage);
    quellix_game_ended(game.exitStatus);
    return game.exitStatus;
}

// A file the page cannot show is refused with its line, and nothing is drawn.
int showReplay(int size) {
    std::string text(static_cast<std::size_t>(size), '\0');
    if (size > 0) quellix_replay_copy(text.data(), size);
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
    quellix::web::PageDisplay display;
    PagePacer pacer;
    const quellix::replay::ShownReplay shown = quellix::replay::showReplay(replay, pacer, display);
    quellix_replay_ended(shown.exitStatus, shown.stopped ? 1 : 0);
    return shown.exitStatus;
}

} // namespace

int main() {
    try {
        const int replaySize = quellix_replay_size();
        return replaySize >= 0 ? showReplay(replaySize) : playRecorded();
    } catch (const std::exception& fault) {
        quellix_game_failed(fault.what());
        return 70;
    }
}
