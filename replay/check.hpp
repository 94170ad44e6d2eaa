#pragma once
// The check: plays a replay headless and compares how the game ended with how the file says it
// ended.
#include "replay/playback.hpp"
#include "replay/replay_format.hpp"

#include <string>
#include <string_view>

namespace quellix::replay {

struct CheckResult {
    enum class Outcome { Agrees, Differs, BadFile };
    Outcome outcome = Outcome::Agrees;
    int line = 0;     // where the difference or the fault shows in the file
    int firstRow = 0; // the first row of the page that differs, 0 when none does
    std::string message;
};

CheckResult checkReplay(const Replay& replay);

// The whole of --check on a file's text, as the program reports it: exit status 0 with a line for
// the standard output when the replay agrees; 1 (it differs) or 2 (it cannot be played) with the
// message for the standard error, "quellix: FILE:LINE: ...". Each text ends with a line feed.
struct CheckReport {
    int exitStatus = 0;
    std::string output;
    std::string error;
};

CheckReport checkReplayText(std::string_view fileName, std::string_view text);

} // namespace quellix::replay
