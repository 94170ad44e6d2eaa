#include "replay/session.hpp"

#include <chrono>
#include <utility>

namespace quellix::replay {

PlayedGame playRecorded(Presenter& presenter, Stopwatch& stopwatch) {
    const Devices live = presenter.start(0);
    StopwatchFrom sinceStart(stopwatch, std::chrono::milliseconds{0});
    Recorder recorder(live.keyboard, live.clock, presenter.sink(), sinceStart);
    PlayedGame game = playGame({recorder.keyboard(), recorder.clock(), live.display});
    recorder.finish(game.exitStatus, game.lastPage);
    return game;
}

ContinuedGame playContinued(ContinuationPlan plan, Presenter& presenter, Stopwatch& stopwatch) {
    ContinuedGame continued;
    Continuation continuation(plan.replay, plan.keptBytes, presenter, stopwatch);
    HeadlessRun run;
    try {
        continued.game = playGame({continuation.keyboard(), continuation.clock(), continuation.display()});
        run.end = ReplayEnd::of(continued.game.exitStatus, continued.game.lastPage);
    } catch (const PlaybackFault& fault) {
        if (continuation.live()) throw; // the live devices' own
        run.fault = fault;
    }
    if (!continuation.live()) {
        // The game never left the recording: how it went settles the plan, as a headless run's would.
        if (continuation.faultFound()) run.fault = continuation.faultFound();
        run.allUsed = continuation.allUsed();
        run.nextLine = continuation.nextLine();
        plan = settleContinuation(std::move(plan), run);
    }
    continued.plan = std::move(plan);
    if (continued.plan.kind == ContinuationPlan::Kind::Refused) return continued;
    continuation.finish(continued.game.exitStatus, continued.game.lastPage);
    if (!continuation.live()) continuation.liveDevices().display.present(continued.game.lastPage);
    return continued;
}

} // namespace quellix::replay
