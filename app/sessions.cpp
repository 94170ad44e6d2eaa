#include "app/sessions.hpp"

#include "app/replay_file.hpp"
#include "console/message_text.hpp"
#include "game/play_game.hpp"
#include "platform/terminal.hpp"
#include "replay/asciicast.hpp"
#include "replay/check.hpp"
#include "replay/continuation.hpp"
#include "replay/playback.hpp"
#include "replay/recorder.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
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

// The terminal, once the replay file is open; without one, the empty file this run made goes again
// (no game, so no replay).
void startTerminal(std::optional<Terminal>& terminal, std::optional<ReplayFile>& replayFile, const std::string& file,
                   bool madeHere) {
    try {
        terminal.emplace();
    } catch (...) {
        replayFile.reset();
        if (madeHere) ::unlink(file.c_str());
        throw;
    }
}

int statusAfterWrites(const ReplayFile& replayFile, int gameStatus) {
    if (replayFile.fault().empty()) return gameStatus;
    std::fprintf(stderr, "quellix: %s\n", replayFile.fault().c_str());
    return statusReplayUnwritten;
}

// The game stopped at a key wait because the file could not keep another key: the terminal put
// back with the page left on it, and the fault said at once.
int stoppedUnwritten(Terminal& terminal, const ReplayFile& replayFile) {
    terminal.close();
    std::fputs("\n", stdout); // below the page left on the screen
    std::fflush(stdout);
    std::fprintf(stderr, "quellix: %s; the game stopped at this page, kept for --continue\n", replayFile.fault().c_str());
    return statusReplayUnwritten;
}

// A new game recorded into the file, which this run has opened (made, or one holding no game yet).
int recordInto(std::optional<ReplayFile>& replayFile, const std::string& file, bool madeHere, std::size_t keptBytes) {
    std::optional<Terminal> terminal;
    startTerminal(terminal, replayFile, file, madeHere);
    replayFile->cutTo(keptBytes);
    replay::SteadyStopwatch stopwatch;
    replay::Recorder recorder(terminal->keyboard(), terminal->clock(), *replayFile, stopwatch);
    PlayedGame game;
    try {
        game = playGame({recorder.keyboard(), recorder.clock(), terminal->display()});
    } catch (const replay::RecordingStopped&) {
        return stoppedUnwritten(*terminal, *replayFile);
    }
    recorder.finish(game.exitStatus, game.lastPage);
    terminal->close();
    return statusAfterWrites(*replayFile, game.exitStatus);
}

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
    return recordInto(replayFile, file, true, 0);
}

int continueGame(const std::string& file) {
    using Kind = replay::ContinuationPlan::Kind;
    std::optional<std::string> text;
    try {
        text = readReplayFileIfThere(file);
    } catch (const ReplayFileFault& fault) {
        throw ReplayRefused(fault.what());
    }
    std::optional<ReplayFile> replayFile;
    try {
        if (!text) {
            replayFile.emplace(file);
            return recordInto(replayFile, file, true, 0);
        }
        const replay::ContinuationPlan plan = replay::planContinuation(*text);
        switch (plan.kind) {
        case Kind::Refused: throw ReplayRefused(replay::placeInFile(file, plan.line) + plan.message);
        case Kind::Finished: throw ReplayRefused("will not continue " + quotedWord(file) + ": " + plan.message);
        case Kind::NewGame:
            replayFile.emplace(file, ReplayFile::Append{text->size()});
            return recordInto(replayFile, file, false, plan.keptBytes);
        case Kind::Resume:
        case Kind::Completed: break;
        }
        replayFile.emplace(file, ReplayFile::Append{text->size()});
        std::optional<Terminal> terminal;
        startTerminal(terminal, replayFile, file, false);
        replayFile->cutTo(plan.keptBytes);
        replay::SteadyStopwatch stopwatch;
        replay::Continuation continuation(plan.replay, terminal->keyboard(), terminal->clock(), terminal->display(),
                                          *replayFile, stopwatch);
        PlayedGame game;
        try {
            game = playGame({continuation.keyboard(), continuation.clock(), continuation.display()});
        } catch (const replay::PlaybackFault& fault) {
            // The plan played the same recording through already: this cannot come.
            throw std::logic_error("the recording did not play back again: " + fault.message);
        } catch (const replay::RecordingStopped&) {
            return stoppedUnwritten(*terminal, *replayFile);
        }
        continuation.finish(game.exitStatus, game.lastPage);
        // A game whose end came in the playback (its end lines were all that was missing) shows its
        // last page, as it would have.
        if (!continuation.live()) terminal->display().present(game.lastPage);
        terminal->close();
        return statusAfterWrites(*replayFile, game.exitStatus);
    } catch (const ReplayFileFault& fault) {
        throw ReplayRefused(fault.what());
    }
}

int writeAsciicastFile(const std::string& file, const std::string& out) {
    const replay::Replay replay = loadReplay(file);
    std::optional<ReplayFile> cast;
    try {
        cast.emplace(out, ReplayFile::Sync::KernelOnly);
    } catch (const ReplayFileFault& fault) {
        throw ReplayRefused(fault.what());
    }
    if (const auto refusal = replay::writeAsciicast(replay, *cast)) {
        // Nothing was written: the file this run made goes again.
        cast.reset();
        ::unlink(out.c_str());
        throw ReplayRefused(replay::placeInFile(file, refusal->line) + refusal->message);
    }
    const int status = statusAfterWrites(*cast, 0);
    if (status != 0) {
        // An asciicast cut short is of no use to a player of casts: it goes again too.
        cast.reset();
        ::unlink(out.c_str());
    }
    return status;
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

int putText(const std::string& text, std::FILE* stream) {
    errno = 0;
    if (std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0) return 0;
    const int error = errno;
    std::fprintf(stderr, "quellix: write error: %s\n", error != 0 ? std::strerror(error) : "output failed");
    return 1;
}

int checkReplayFile(const std::string& file) {
    const replay::CheckReport report = replay::checkReplayText(file, readOrRefuse(file));
    // An agreement that cannot be said is no success.
    if (!report.output.empty() && putText(report.output, stdout) != 0) return 1;
    std::fputs(report.error.c_str(), stderr);
    return report.exitStatus;
}

} // namespace quellix
