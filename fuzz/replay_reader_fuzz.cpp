// The replay reader: any bytes are either read as a replay or refused with a line that is in the
// file (or the one after its last, for what is missing at the end) and a message. What is read
// writes out as a text that reads back to the same replay, and plays headless to a verdict whose
// line is in the file too: never a crash or a hang.
//
// Going on with the bytes (--continue) plans within them: the bytes it keeps are never more than the
// input, a refusal names a line of it and says why. And a recording that plays back, cut off at any
// byte (as a signal, a crash or a power cut leaves it), is always taken up again: a new game, one to
// resume or one to complete, never refused.
#include "fuzz/property_check.hpp"
#include "replay/check.hpp"
#include "replay/continuation.hpp"
#include "replay/replay_format.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using namespace quellix;
using namespace quellix::fuzz;
using Kind = replay::ContinuationPlan::Kind;

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::NewGame: return "NewGame";
    case Kind::Resume: return "Resume";
    case Kind::Completed: return "Completed";
    case Kind::Finished: return "Finished";
    case Kind::Refused: return "Refused";
    }
    return "?";
}

replay::ContinuationPlan planChecked(std::string_view text) {
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    replay::ContinuationPlan plan = replay::planContinuation(text);
    require(plan.keptBytes <= text.size(), "a plan keeps no more bytes than there are", [&] {
        return std::to_string(plan.keptBytes) + " of " + std::to_string(text.size()) + " in " + visible(text);
    });
    if (plan.kind == Kind::Refused) {
        require(plan.line >= 1 && plan.line <= lines && !plan.message.empty(),
                "a refused plan names a line and says why",
                [&] { return "line " + std::to_string(plan.line) + ": " + plan.message + " in " + visible(text); });
    }
    return plan;
}

// Where to cut a recording: every line's first two bytes and its middle, at most 64 places spread
// over the file (so that a long one is not played back thousands of times).
std::vector<std::size_t> cutPlaces(std::string_view text) {
    std::vector<std::size_t> places;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t feed = std::min(text.find('\n', start), text.size() - 1);
        for (const std::size_t at : {start, start + 1, (start + feed) / 2})
            if (at < text.size()) places.push_back(at);
        start = feed + 1;
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    constexpr std::size_t most = 64;
    if (places.size() <= most) return places;
    std::vector<std::size_t> spread;
    for (std::size_t i = 0; i < most; ++i) spread.push_back(places[i * places.size() / most]);
    return spread;
}

void checkCuts(std::string_view text, const replay::Replay& replay) {
    // Only a recording that plays back: one that agrees with its end, or an unfinished one whose
    // game does not leave its course.
    if (replay.end) {
        if (replay::checkReplay(replay).outcome != replay::CheckResult::Outcome::Agrees) return;
    } else {
        const replay::HeadlessRun run = replay::playHeadless(replay);
        if (run.fault && run.fault->kind == replay::PlaybackFault::Kind::OffCourse) return;
        if (!run.fault && !run.allUsed) return;
    }
    for (const std::size_t cut : cutPlaces(text)) {
        const std::string_view part = text.substr(0, cut);
        const replay::ContinuationPlan plan = planChecked(part);
        require(plan.kind == Kind::NewGame || plan.kind == Kind::Resume || plan.kind == Kind::Completed,
                "a recording cut off anywhere is taken up again", [&] {
                    return std::string(kindName(plan.kind)) + " for the cut at byte " + std::to_string(cut) +
                           " (line " + std::to_string(plan.line) + ": " + plan.message + ") of " + visible(text);
                });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    planChecked(text);
    const auto read = replay::readReplay(text);
    if (const auto* error = std::get_if<replay::ReplayError>(&read)) {
        require(error->line >= 1 && error->line <= lines, "a refusal names a line of the file", [&] {
            return "line " + std::to_string(error->line) + " of " + std::to_string(lines) + " in " + visible(text);
        });
        require(!error->message.empty(), "a refusal says why", visible(text));
        return 0;
    }
    const replay::Replay& replay = std::get<replay::Replay>(read);
    const std::string written = replay::writeReplay(replay);
    const auto again = replay::readReplay(written);
    require(std::holds_alternative<replay::Replay>(again), "a replay written out reads back",
            [&] { return visible(written) + ": " + std::get<replay::ReplayError>(again).message; });
    require(replay::writeReplay(std::get<replay::Replay>(again)) == written, "a replay written out reads back the same",
            [&] { return visible(written); });
    const replay::CheckResult result = replay::checkReplay(replay);
    require(result.line >= 1 && result.line <= lines, "a verdict names a line of the file", [&] {
        return "line " + std::to_string(result.line) + " of " + std::to_string(lines) + ": " + result.message;
    });
    require((result.outcome == replay::CheckResult::Outcome::Agrees) == result.message.empty(),
            "a verdict says why exactly when the replay does not agree", result.message);
    checkCuts(text, replay);
    return 0;
}
