#include "app/sessions.hpp"

#include "app/replay_file.hpp"
#include "cli/command_line.hpp"
#include "console/message_text.hpp"
#include "game/play_game.hpp"
#include "platform/terminal.hpp"
#include "replay/asciicast.hpp"
#include "replay/check.hpp"
#include "replay/continuation.hpp"
#include "replay/playback.hpp"
#include "replay/recorder.hpp"
#include "replay/session.hpp"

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
    if (const auto* error = std::get_if<replay::ReplayError>(&read))
        throw ReplayRefused(replay::placeInFile(file, error->line) + error->message);
    return std::get<replay::Replay>(std::move(read));
}

// Waits for each key's time on the terminal's own input, so that q or Ctrl+C (or the break signal)
// stops the replay at once.
class TerminalPacer final : public replay::ViewerPacer {
public:
    TerminalPacer(TerminalKeyboard& keyboard, double speed) : ViewerPacer(speed), keyboard_(keyboard) {}

private:
    std::optional<Key> viewerKeyWithin(std::chrono::milliseconds limit) override {
        return keyboard_.nextKeyWithin(limit);
    }

    TerminalKeyboard& keyboard_;
};

// The terminal, started when the session's game first needs it, and the replay file its recording goes
// to; without a terminal, the empty file this run made goes again (no game, so no replay).
class TerminalPresenter final : public replay::Presenter {
public:
    TerminalPresenter(std::optional<ReplayFile>& replayFile, const std::string& file, bool madeHere)
        : replayFile_(replayFile), file_(file), madeHere_(madeHere) {}

    Devices start(std::size_t keptBytes) override {
        try {
            terminal_.emplace();
        } catch (...) {
            replayFile_.reset();
            if (madeHere_) ::unlink(file_.c_str());
            throw;
        }
        replayFile_->cutTo(keptBytes);
        return terminal_->devices();
    }
    replay::ReplaySink& sink() override { return *replayFile_; }

    void close() {
        if (terminal_) terminal_->close();
    }

private:
    std::optional<ReplayFile>& replayFile_;
    const std::string& file_;
    bool madeHere_;
    std::optional<Terminal> terminal_;
};

int statusAfterWrites(const ReplayFile& replayFile, int gameStatus) {
    if (replayFile.fault().empty()) return gameStatus;
    std::fprintf(stderr, "quellix: %s\n", replayFile.fault().c_str());
    return statusReplayUnwritten;
}

// The game stopped at a key wait because the file could not keep another key: the terminal put
// back with the page left on it, and the fault said at once.
int stoppedUnwritten(TerminalPresenter& terminal, const ReplayFile& replayFile) {
    terminal.close();
    std::fputs("\n", stdout); // below the page left on the screen
    std::fflush(stdout);
    std::fprintf(stderr, "quellix: %s; the game stopped at this page, kept for --continue\n",
                 replayFile.fault().c_str());
    return statusReplayUnwritten;
}

// A new game recorded into the file, which this run has opened (made, or one holding no game yet).
int recordInto(std::optional<ReplayFile>& replayFile, const std::string& file, bool madeHere) {
    TerminalPresenter terminal(replayFile, file, madeHere);
    replay::SteadyStopwatch stopwatch;
    PlayedGame game;
    try {
        game = replay::playRecorded(terminal, stopwatch);
    } catch (const replay::RecordingStopped&) {
        return stoppedUnwritten(terminal, *replayFile);
    }
    terminal.close();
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
    return recordInto(replayFile, file, true);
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
            return recordInto(replayFile, file, true);
        }
        const replay::ContinuationPlan plan = replay::readContinuation(*text);
        switch (plan.kind) {
        case Kind::Refused: throw ReplayRefused(replay::placeInFile(file, plan.line) + plan.message);
        case Kind::Finished: throw ReplayRefused("will not continue " + quotedWord(file) + ": " + plan.message);
        case Kind::NewGame:
            replayFile.emplace(file, ReplayFile::Append{text->size()});
            return recordInto(replayFile, file, false);
        case Kind::Resume:
        case Kind::Completed: break;
        }
        replayFile.emplace(file, ReplayFile::Append{text->size()});
        // Played once: the playback, with nothing shown, tells whether the game goes on; the terminal
        // comes up only then, on the page the game goes on from.
        TerminalPresenter terminal(replayFile, file, false);
        replay::SteadyStopwatch stopwatch;
        std::optional<replay::ContinuedGame> continued;
        try {
            continued.emplace(replay::playContinued(plan, terminal, stopwatch));
        } catch (const replay::RecordingStopped&) {
            return stoppedUnwritten(terminal, *replayFile);
        }
        if (continued->plan.kind == Kind::Refused)
            throw ReplayRefused(replay::placeInFile(file, continued->plan.line) + continued->plan.message);
        terminal.close();
        return statusAfterWrites(*replayFile, continued->game.exitStatus);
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
    if (const auto refusal = replay::refusalToShow(replay))
        throw ReplayRefused(replay::placeInFile(file, refusal->line) + refusal->message);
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

// The session each action of the command line asks for: a new one is its function above and its case
// here.
int runSession(const CommandLine& line) {
    switch (line.action) {
    case CommandLine::Action::ShowHelp: return putText(usageText(), stdout);
    case CommandLine::Action::ShowVersion: return putText(versionText(), stdout);
    case CommandLine::Action::Record: return recordGame(line.recordFile);
    case CommandLine::Action::Continue: return continueGame(line.continueFile);
    case CommandLine::Action::Replay:
        if (line.asciicastGiven) return writeAsciicastFile(line.replayFile, line.asciicastFile);
        return line.check ? checkReplayFile(line.replayFile) : showReplay(line.replayFile, line.speed.value_or(1));
    case CommandLine::Action::Play: break;
    }
    return playOnTerminal();
}

} // namespace quellix
