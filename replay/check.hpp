#pragma once
// Plays a replay headless, with in-memory devices, and compares how the game ended with how the
// file says it ended.
#include "replay/playback.hpp"
#include "replay/replay_format.hpp"

#include <optional>
#include <string>

namespace quellix::replay {

struct HeadlessRun {
    std::optional<ReplayEnd> end;        // the game ended: its status and last page
    std::optional<PlaybackFault> fault;  // or it left the replay's course, or ran out of it
    bool allUsed = false;                // every line of the replay was taken
    int nextLine = 0;                    // the first line left when not
};

HeadlessRun playHeadless(const Replay& replay);

struct CheckResult {
    enum class Outcome { Agrees, Differs, BadFile };
    Outcome outcome = Outcome::Agrees;
    int line = 0;      // where the difference or the fault shows in the file
    int firstRow = 0;  // the first row of the page that differs, 0 when none does
    std::string message;
};

CheckResult checkReplay(const Replay& replay);

} // namespace quellix::replay
