#pragma once
// The sessions that record: a new game recorded, and a kept game continued. The terminal program and
// the browser page put the same sessions on their own live devices and sinks (a presenter), so the
// order of every step is one: the live devices come up when the game first needs them, the
// recording's end lines are written before the last page of a game that ended in the playback is
// shown (a page on the screen is a game whose recording is whole), and nothing is shown of the
// playback.
#include "console/devices.hpp"
#include "game/play_game.hpp"
#include "replay/continuation.hpp"
#include "replay/recorder.hpp"

#include <cstddef>

namespace quellix::replay {

// The live side of a session: the terminal or the page, and the sink its recording goes to.
class Presenter {
public:
    virtual ~Presenter() = default;
    // Brings the live devices up, once, when the game first needs them: at once for a new game, at
    // the end of the recording for one continued (the terminal is started only then). From now on
    // the sink takes the lines that follow the first `keptBytes` bytes of the recording; 0 for a new
    // recording, whose header it gets.
    virtual Devices start(std::size_t keptBytes) = 0;
    virtual ReplaySink& sink() = 0;
};

// A new game on the presenter, recorded into its sink, the keys' times counted from the start.
PlayedGame playRecorded(Presenter& presenter, Stopwatch& stopwatch);

struct ContinuedGame {
    // Resume or Completed when the game was played; Refused (its line and message) when the
    // playback left the recording's course or the game ended before its last line, which leaves the
    // presenter unstarted and the sink untouched.
    ContinuationPlan plan;
    PlayedGame game;
};

// The unfinished game that readContinuation found (a plan of kind Resume), played once: its
// recording played back with nothing shown, then on the live devices from its last page, appended
// to the sink. A game that ends in the playback gets its end lines and then shows its last page.
ContinuedGame playContinued(ContinuationPlan plan, Presenter& presenter, Stopwatch& stopwatch);

} // namespace quellix::replay
