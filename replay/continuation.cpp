#include "replay/continuation.hpp"

#include "console/console.hpp"
#include "replay/check.hpp"
#include "replay/session.hpp"

#include <algorithm>
#include <utility>
#include <variant>

namespace quellix::replay {
namespace {

// The first line as the recorder writes it, up to the game's version.
std::string headerUpToVersion() {
    const std::string header = headerLine(gameVersion());
    return header.substr(0, header.size() - gameVersion().size() - 1);
}

// The start of the line that ends just before `lineEnd` (just after its line feed); none for the
// first line, the header.
std::optional<std::size_t> lineBefore(std::string_view text, std::size_t lineEnd) {
    const std::size_t feedBefore = lineEnd >= 2 ? text.rfind('\n', lineEnd - 2) : std::string_view::npos;
    if (feedBefore == std::string_view::npos) return std::nullopt;
    return feedBefore + 1;
}

struct EndLine {
    std::size_t start = 0;
    int rowsAfter = 0;
};

// The end line among the last lines of whole lines, looking back over as many lines as an end has.
std::optional<EndLine> lastEnd(std::string_view wholeLines) {
    std::size_t lineEnd = wholeLines.size();
    for (int rowsAfter = 0; rowsAfter <= ScreenModel::rows; ++rowsAfter) {
        const auto start = lineBefore(wholeLines, lineEnd);
        if (!start) break;
        if (wholeLines.substr(*start).starts_with("end ")) return EndLine{*start, rowsAfter};
        lineEnd = *start;
    }
    return std::nullopt;
}

// Where the keyboard's end stands, when it is the last key or clock line of the whole lines: a game
// that ended so was not ended by its player, and goes on from the page before it.
std::optional<std::size_t> trailingGone(std::string_view wholeLines) {
    const auto end = lastEnd(wholeLines);
    const auto last = lineBefore(wholeLines, end ? end->start : wholeLines.size());
    if (last && wholeLines.substr(*last).starts_with("gone ")) return last;
    return std::nullopt;
}

ContinuationPlan refused(ContinuationPlan plan, int line, std::string message) {
    plan.kind = ContinuationPlan::Kind::Refused;
    plan.line = line;
    plan.message = std::move(message);
    return plan;
}

} // namespace

std::size_t survivingLength(std::string_view text) {
    const std::size_t lastFeed = text.rfind('\n');
    if (lastFeed == std::string_view::npos) return 0;
    const std::size_t kept = lastFeed + 1;
    const auto end = lastEnd(text.substr(0, kept));
    return end && end->rowsAfter < ScreenModel::rows ? end->start : kept;
}

bool isCutHeader(std::string_view text) {
    if (text.find('\n') != std::string_view::npos) return false;
    const std::string upToVersion = headerUpToVersion();
    if (text.size() <= upToVersion.size()) return std::string_view(upToVersion).starts_with(text);
    // Any version may follow, as the reader takes it: printable, no blank.
    const auto printable = [](char c) { return c > ' ' && c < 127; };
    return text.starts_with(upToVersion) &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(upToVersion.size()), text.end(), printable);
}

ContinuationPlan readContinuation(std::string_view text) {
    using Kind = ContinuationPlan::Kind;
    ContinuationPlan plan;
    // Too large is refused as the reader refuses it, before anything is cut: the cut would lose what
    // lies past the limit.
    if (text.size() > maxReplayBytes) {
        const auto read = readReplay(text);
        const ReplayError error = std::get<ReplayError>(read);
        return refused(std::move(plan), error.line, error.message);
    }
    std::size_t kept = survivingLength(text);
    if (const auto gone = trailingGone(text.substr(0, kept))) {
        kept = *gone;
        plan.keyboardWasGone = true;
    }
    if (kept == 0) {
        if (isCutHeader(text)) {
            plan.kind = Kind::NewGame;
            return plan;
        }
        // Read as a whole first line, so that the fault named is the one of that line.
        const auto read = readReplay(std::string(text) + "\n");
        if (const auto* error = std::get_if<ReplayError>(&read))
            return refused(std::move(plan), error->line, error->message);
        return refused(std::move(plan), 1, "not a Quellix replay");
    }
    auto read = readReplay(text.substr(0, kept));
    if (const auto* error = std::get_if<ReplayError>(&read))
        return refused(std::move(plan), error->line, error->message);
    plan.keptBytes = kept;
    plan.replay = std::get<Replay>(std::move(read));
    if (plan.replay.end) {
        plan.kind = Kind::Finished;
        plan.end = plan.replay.end;
        plan.message = "the game in this file has ended (exit status " + std::to_string(plan.end->exitStatus) +
                       "): a finished game is kept as it is, so name a new file to play another";
        return plan;
    }
    // Its new lines would be this version's under the header of another.
    if (plan.replay.formatVersion != formatVersion) {
        // The message first: the plan's move into `refused` may come before any other argument.
        std::string message = "recorded in replay format version " + std::to_string(plan.replay.formatVersion) +
                              ": it replays and checks, but only a game of version " + std::to_string(formatVersion) +
                              ", the one this game writes, goes on";
        return refused(std::move(plan), 1, std::move(message));
    }
    plan.kind = Kind::Resume;
    return plan;
}

ContinuationPlan settleContinuation(ContinuationPlan plan, const HeadlessRun& run) {
    if (run.fault && run.fault->kind == PlaybackFault::Kind::OffCourse)
        return refused(std::move(plan), run.fault->line,
                       "this game no longer plays the recording back: " + run.fault->message);
    if (run.fault) {
        plan.kind = ContinuationPlan::Kind::Resume; // it ran out: the recording ends in the middle of the game
        return plan;
    }
    if (!run.allUsed)
        return refused(std::move(plan), run.nextLine,
                       "this game no longer plays the recording back: the game ended before this line");
    plan.kind = ContinuationPlan::Kind::Completed;
    plan.end = run.end;
    return plan;
}

ContinuationPlan planContinuation(std::string_view text) {
    ContinuationPlan plan = readContinuation(text);
    if (plan.kind != ContinuationPlan::Kind::Resume) return plan;
    const HeadlessRun run = playHeadless(plan.replay);
    return settleContinuation(std::move(plan), run);
}

Continuation::Continuation(const Replay& recorded, std::size_t keptBytes, Presenter& presenter, Stopwatch& stopwatch)
    : playback_(recorded, &note_), keptBytes_(keptBytes), presenter_(presenter), stopwatch_(stopwatch) {}

const Devices& Continuation::liveDevices() {
    if (!liveDevices_) {
        liveDevices_.emplace(presenter_.start(keptBytes_));
        liveStopwatch_.emplace(stopwatch_, note_.last);
        recorder_.emplace(liveDevices_->keyboard, liveDevices_->clock, presenter_.sink(), *liveStopwatch_,
                          Recorder::Start::Continued);
    }
    return *liveDevices_;
}

void Continuation::finish(int exitStatus, const ScreenModel& screen) {
    liveDevices();
    recorder_->finish(exitStatus, screen);
}

void Continuation::goLive(bool presentNow) {
    live_ = true;
    const Devices& live = liveDevices();
    if (presentNow && held_ != nullptr) live.display.present(*held_);
}

// A fault the playback's clock found is thrown by the playback's keyboard, so the recording is not
// left while one is waiting.
Key Continuation::ContinuedKeyboard::nextKey() {
    Continuation& owner = owner_;
    if (!owner.live_) {
        if (!owner.playback_.allUsed() || owner.playback_.faultFound()) return owner.playback_.keyboard().nextKey();
        owner.goLive(true);
    }
    return owner.recorder_->keyboard().nextKey();
}

void Continuation::ContinuedKeyboard::discardTypedAhead() {
    if (owner_.live_) owner_.recorder_->keyboard().discardTypedAhead();
}

// The switch at a clock reading shows nothing yet: the page is half printed, and the next key wait
// presents it.
TimeOfDay Continuation::ContinuedClock::timeOfDay() {
    Continuation& owner = owner_;
    if (!owner.live_) {
        if (!owner.playback_.allUsed()) return owner.playback_.clock().timeOfDay();
        owner.goLive(false);
    }
    return owner.recorder_->clock().timeOfDay();
}

void Continuation::ContinuedClock::pause(std::chrono::milliseconds length) {
    if (owner_.live_) owner_.recorder_->clock().pause(length);
}

void Continuation::HeldDisplay::present(const ScreenModel& screen) {
    if (owner_.live_) {
        owner_.liveDevices_->display.present(screen);
    } else {
        owner_.held_ = &screen;
    }
}

void Continuation::HeldDisplay::bell() {
    if (owner_.live_) owner_.liveDevices_->display.bell();
}

} // namespace quellix::replay
