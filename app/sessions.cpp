#include "app/sessions.hpp"

#include "app/replay_file.hpp"
#include "game/play_game.hpp"
#include "platform/terminal.hpp"
#include "replay/check.hpp"
#include "replay/playback.hpp"
#include "replay/recorder.hpp"

#include <cstdio>
#include <unistd.h>
#include <variant>

namespace quellix {
namespace {

std::string readOrRefuse(const std::string& file) {
    try {
        return readReplayFile(file);
    } catch (const ReplayFileFault& fault) {
        throw ReplayRefused(fault.what());
    }
}

replay::Replay loadReplay(const std::string& file) {
    const std::string text = readOrRefuse(file);
    auto read = replay::readReplay(text);
    if (const auto* error = std::get_if<replay::ReplayError>(&read)) throw ReplayRefused(replay::placeInFile(file, error->line) + error->message);
    return std::get<replay::Replay>(std::move(read));
}

// Waits for each key's time on the terminal's own input, so that q or Ctrl+C (or the break signal)
// stops the replay at once.
class TerminalPacer final : public replay::ViewerPacer {
public:
    TerminalPacer(TerminalKeyboard& keyboard, double speed) : ViewerPacer(speed), keyboard_(keyboard) {}

private:
    std::optional<Key> viewerKeyWithin(std::chrono::milliseconds limit) override { return keyboard_.nextKeyWithin(limit); }

    TerminalKeyboard& keyboard_;
};

} // namespace

int playOnTerminal() {
    Terminal terminal;
    const int status = playGame(terminal.devices()).exitStatus;
    terminal.close();
    return status;
}

int recordGame(const std::string& file) {
    std::optional<ReplayFile> replayFile;
    try {
        replayFile.emplace(file);
    } catch (const ReplayFileFault& fault) {
        throw ReplayRefused(fault.what());
    }
    std::optional<Terminal> terminal;
    try {
        terminal.emplace();
    } catch (...) {
        // No game, so no replay: the empty file this run made goes again.
        replayFile.reset();
        ::unlink(file.c_str());
        throw;
    }
    replay::SteadyStopwatch stopwatch;
    replay::Recorder recorder(terminal->keyboard(), terminal->clock(), *replayFile, stopwatch);
    const PlayedGame game = playGame({recorder.keyboard(), recorder.clock(), terminal->display()});
    recorder.finish(game.exitStatus, game.lastPage);
    terminal->close();
    if (!replayFile->fault().empty()) {
        std::fprintf(stderr, "quellix: %s\n", replayFile->fault().c_str());
        return statusReplayUnwritten;
    }
    return game.exitStatus;
}

int showReplay(const std::string& file, double speed) {
    const replay::Replay replay = loadReplay(file);
    // Played headless first, so that a replay this game cannot play through is refused before the
    // terminal is touched.
    if (const auto refusal = replay::refusalToShow(replay)) throw ReplayRefused(replay::placeInFile(file, refusal->line) + refusal->message);
    Terminal terminal;
    TerminalPacer pacer(terminal.keyboard(), speed);
    const replay::ShownReplay shown = replay::showReplay(replay, pacer, terminal.display());
    terminal.close();
    return shown.exitStatus;
}

int checkReplayFile(const std::string& file) {
    const replay::CheckReport report = replay::checkReplayText(file, readOrRefuse(file));
    std::fputs(report.output.c_str(), stdout);
    std::fputs(report.error.c_str(), stderr);
    return report.exitStatus;
}

} // namespace quellix
