#include "replay/check.hpp"

#include "console/message_text.hpp"

#include <variant>

namespace quellix::replay {
namespace {

std::string shown(const std::string& row) { return "\"" + escapedRow(row) + "\""; }

} // namespace

CheckResult checkReplay(const Replay& replay) {
    using Outcome = CheckResult::Outcome;
    if (!replay.end) {
        return {Outcome::BadFile, replay.lineCount + 1, 0,
                "no end line: the recording was cut short, so there is no last page to compare with"};
    }
    const ReplayEnd& recorded = *replay.end;
    const HeadlessRun run = playHeadless(replay);
    if (run.fault) {
        const Outcome outcome = run.fault->kind == PlaybackFault::Kind::RanOut ? Outcome::BadFile : Outcome::Differs;
        return {outcome, run.fault->line, 0, run.fault->message};
    }
    const ReplayEnd& played = *run.end;
    CheckResult result{Outcome::Agrees, recorded.line, 0, {}};
    if (!run.allUsed) {
        result.outcome = Outcome::Differs;
        result.line = run.nextLine;
        result.message = "the game ended before this line: the rest of the replay was not used\n";
    }
    for (std::size_t row = 0; row < played.rows.size(); ++row) {
        if (played.rows[row] == recorded.rows[row]) continue;
        result.firstRow = static_cast<int>(row) + 1;
        if (result.outcome == Outcome::Agrees) result.line = recorded.line + result.firstRow;
        result.outcome = Outcome::Differs;
        result.message += "row " + std::to_string(row + 1) + " differs:\n  recorded " + shown(recorded.rows[row]) +
                          "\n  played   " + shown(played.rows[row]) + "\n";
        break;
    }
    if (played.cursorRow != recorded.cursorRow || played.cursorColumn != recorded.cursorColumn) {
        result.outcome = Outcome::Differs;
        result.message += "the cursor differs: recorded row " + std::to_string(recorded.cursorRow) + " column " +
                          std::to_string(recorded.cursorColumn) + ", played row " + std::to_string(played.cursorRow) +
                          " column " + std::to_string(played.cursorColumn) + "\n";
    }
    if (played.exitStatus != recorded.exitStatus) {
        result.outcome = Outcome::Differs;
        result.message += "the exit status differs: recorded " + std::to_string(recorded.exitStatus) + ", played " +
                          std::to_string(played.exitStatus) + "\n";
    }
    if (!result.message.empty()) result.message.pop_back();
    return result;
}

CheckReport checkReplayText(std::string_view fileName, std::string_view text) {
    const std::string file(fileName);
    const auto at = [&](int line) { return "quellix: " + placeInFile(file, line); };
    const auto read = readReplay(text);
    if (const auto* error = std::get_if<ReplayError>(&read)) return {2, {}, at(error->line) + error->message + "\n"};
    const Replay& replay = std::get<Replay>(read);
    const CheckResult result = checkReplay(replay);
    switch (result.outcome) {
    case CheckResult::Outcome::Agrees:
        return {0,
                withControlBytesEscaped(file) + ": the replay agrees: the last page, the cursor and exit status " +
                    std::to_string(replay.end->exitStatus) + "\n",
                {}};
    case CheckResult::Outcome::Differs:
        return {1, {}, at(result.line) + "the replay differs: " + result.message + "\n"};
    case CheckResult::Outcome::BadFile: break;
    }
    return {2, {}, at(result.line) + result.message + "\n"};
}

} // namespace quellix::replay
