// The recording sessions the terminal and the page both play: the live side started once, and only
// when the game needs it; nothing of a playback shown; a recording whole before the last page of a
// game that ended in its playback is shown.
#include "replay/session.hpp"

#include "replay/check.hpp"
#include "replay/playback.hpp"
#include "tests/support/replay_devices.hpp"
#include "tests/support/rig.hpp"

#include "tests/replay/recorded_games.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace quellix::replay {
namespace {

using test::recordedGame;
Replay read(std::string_view text) { return test::readOrFail(text); }

// The bytes up to the end of the first `lines` lines.
std::size_t afterLines(const std::string& text, int lines) {
    std::size_t end = 0;
    for (int line = 0; line < lines; ++line) end = text.find('\n', end) + 1;
    return end;
}

// The live display: how much of the recording had reached the sink at each page it was shown.
class SinkWatchingDisplay final : public Display {
public:
    explicit SinkWatchingDisplay(const test::KeptSink& sink) : sink_(sink) {}
    void present(const ScreenModel& screen) override {
        sinkAtPresent.push_back(sink_.text.size());
        last = screen;
    }
    void bell() override {}
    std::vector<std::size_t> sinkAtPresent;
    ScreenModel last;

private:
    const test::KeptSink& sink_;
};

// The live side of the sessions, its keyboard and clock a playback of `keys` (the player typing them).
struct Live {
    explicit Live(const std::string& keys) : rest(read(keys)) {}
    Replay rest;
    Playback player{rest};
    test::KeptSink sink;
    SinkWatchingDisplay display{sink};
    test::HeldPresenter presenter{player.keyboard(), player.clock(), display, sink};
    test::TickingStopwatch stopwatch{std::chrono::milliseconds{7}};
};

TEST(Sessions, ANewGameIsRecordedFromItsHeaderToItsEnd) {
    const std::string shop = recordedGame("shop");
    const Replay recorded = read(shop);
    Live live(shop);
    const PlayedGame game = playRecorded(live.presenter, live.stopwatch);
    EXPECT_EQ(live.presenter.starts, 1);
    EXPECT_EQ(live.presenter.keptBytes, 0u);
    EXPECT_TRUE(live.sink.text.starts_with(headerLine(gameVersion()))) << live.sink.text.substr(0, 40);
    EXPECT_EQ(ReplayEnd::of(game.exitStatus, game.lastPage).rows, recorded.end->rows);
    EXPECT_EQ(read(live.sink.text).events.size(), recorded.events.size());
    const CheckReport check = checkReplayText("shop", live.sink.text);
    EXPECT_EQ(check.exitStatus, 0) << check.error;
    // The keys' times count from the start of the game, not from the stopwatch's.
    EXPECT_EQ(std::get<KeyEvent>(read(live.sink.text).events.front()).time, std::chrono::milliseconds{7});
}

// Cut off after a few keys: played back unseen, the live side started at the end of the recording,
// which goes on from the bytes kept, to the end the uncut game came to.
TEST(Sessions, AContinuedGameGoesLiveOnceAtTheEndOfItsRecording) {
    const std::string shop = recordedGame("shop");
    const Replay recorded = read(shop);
    const std::size_t cut = afterLines(shop, 6);
    const std::size_t end = shop.find("\nend ") + 1;
    Live live(headerLine(gameVersion()) + shop.substr(cut, end - cut));
    const ContinuationPlan plan = readContinuation(shop.substr(0, cut));
    ASSERT_EQ(plan.kind, ContinuationPlan::Kind::Resume);
    const ContinuedGame continued = playContinued(plan, live.presenter, live.stopwatch);
    EXPECT_EQ(continued.plan.kind, ContinuationPlan::Kind::Resume);
    EXPECT_EQ(live.presenter.starts, 1);
    EXPECT_EQ(live.presenter.keptBytes, cut);
    EXPECT_TRUE(live.player.allUsed());
    EXPECT_EQ(continued.game.exitStatus, recorded.end->exitStatus);
    const std::string file = shop.substr(0, cut) + live.sink.text;
    EXPECT_EQ(read(file).events.size(), recorded.events.size());
    const CheckReport check = checkReplayText("shop", file);
    EXPECT_EQ(check.exitStatus, 0) << check.error;
}

// The plans only the playing settles: a game that ends in the playback is completed, its end lines
// written before its last page is shown; one the game leaves the course of, or ends before, is
// refused with the live side never started and nothing written.
TEST(Sessions, APlaybackThatNeverGoesLiveCompletesTheRecordingOrRefusesIt) {
    using Kind = ContinuationPlan::Kind;
    const std::string shop = recordedGame("shop");
    const std::size_t end = shop.find("\nend ") + 1;
    const std::string unfinished = shop.substr(0, end);
    const std::string offCourse =
        shop.substr(0, afterLines(shop, 1)) + "clock 12:00:00.00\n" + unfinished.substr(afterLines(shop, 2));
    const int lines = static_cast<int>(std::count(unfinished.begin(), unfinished.end(), '\n'));
    struct Row {
        const char* label;
        std::string text;
        Kind kind;
        int line;
    };
    const std::vector<Row> rows{
        {"every key, no end", unfinished, Kind::Completed, 0},
        {"off the game's course", offCourse, Kind::Refused, 2},
        {"keys after the game's end", unfinished + "key 99.000 a\n", Kind::Refused, lines + 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Live live(headerLine(gameVersion()));
        const ContinuedGame continued = playContinued(readContinuation(row.text), live.presenter, live.stopwatch);
        ASSERT_EQ(continued.plan.kind, row.kind) << continued.plan.message;
        if (row.kind == Kind::Refused) {
            EXPECT_EQ(continued.plan.line, row.line) << continued.plan.message;
            EXPECT_EQ(live.presenter.starts, 0);
            EXPECT_TRUE(live.sink.text.empty());
            EXPECT_TRUE(live.display.sinkAtPresent.empty());
            continue;
        }
        EXPECT_EQ(live.presenter.starts, 1);
        EXPECT_EQ(live.presenter.keptBytes, unfinished.size());
        EXPECT_EQ(unfinished + live.sink.text, shop);
        // One page shown, the last, once the recording was whole.
        EXPECT_EQ(live.display.sinkAtPresent, std::vector<std::size_t>{live.sink.text.size()});
        EXPECT_EQ(ReplayEnd::of(0, live.display.last).rows, read(shop).end->rows);
    }
}

} // namespace
} // namespace quellix::replay
