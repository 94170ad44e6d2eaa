#include "replay/continuation.hpp"

#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/screen_loop.hpp"
#include "replay/check.hpp"
#include "replay/playback.hpp"
#include "replay/recorder.hpp"
#include "tests/support/replay_devices.hpp"
#include "tests/support/rig.hpp"

#include "tests/replay/recorded_games.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace quellix::replay {
namespace {

using quellix::test::recordedGame;
const std::vector<std::string>& gameNames = quellix::test::recordedGameNames;
Replay read(std::string_view text) { return quellix::test::readOrFail(text); }

// A line of the file: where it starts, just after its line feed, and what it is.
struct Line {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string_view text;
};

std::vector<Line> linesOf(std::string_view text) {
    std::vector<Line> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t feed = text.find('\n', start);
        lines.push_back({start, feed + 1, text.substr(start, feed - start)});
        start = feed + 1;
    }
    return lines;
}

bool isEventLine(std::string_view line) {
    return line.starts_with("key ") || line.starts_with("clock ") || line.starts_with("gone ");
}

// Where the end line starts (the size when there is none).
std::size_t endStart(std::string_view text) {
    for (const Line& line : linesOf(text)) {
        if (line.text.starts_with("end ")) return line.start;
    }
    return text.size();
}

TEST(CutRecording, TheReaderRefusesALineWithoutItsFeedSoTheCutIsTrimmedFirst) {
    const std::string text = recordedGame("shop");
    const auto read = readReplay(std::string_view(text).substr(0, linesOf(text)[3].start + 5));
    ASSERT_TRUE(std::holds_alternative<ReplayError>(read));
    EXPECT_EQ(std::get<ReplayError>(read).line, 4);
}

// Whatever byte the recording was cut off at, it reads as the lines before the cut: every key and
// clock reading whose line feed came before it, the end only when it is whole, nothing else.
TEST(CutRecording, CutAtEveryByteReadsAsTheLinesBeforeTheCut) {
    for (const std::string& name : gameNames) {
        SCOPED_TRACE(name);
        const std::string text = recordedGame(name);
        const std::vector<Line> lines = linesOf(text);
        const std::size_t end = endStart(text);
        ASSERT_LT(end, text.size());
        std::size_t lastRead = 0;
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            const std::string_view kept(text.data(), cut);
            std::size_t wholeLines = 0;
            std::size_t events = 0;
            for (const Line& line : lines) {
                if (line.end > cut) break;
                wholeLines = line.end;
                if (isEventLine(line.text)) ++events;
            }
            // An end counts only with all its rows.
            const std::size_t expected = wholeLines > end && cut < text.size() ? end : wholeLines;
            const std::size_t surviving = survivingLength(kept);
            ASSERT_EQ(surviving, expected) << "cut at byte " << cut;
            if (surviving == 0) {
                ASSERT_TRUE(isCutHeader(kept)) << "cut at byte " << cut;
                continue;
            }
            // The cuts inside one line keep the same bytes: those are read once.
            if (surviving == lastRead) continue;
            lastRead = surviving;
            auto read = readReplay(kept.substr(0, surviving));
            ASSERT_TRUE(std::holds_alternative<Replay>(read))
                << "cut at byte " << cut << ": " << std::get<ReplayError>(read).message;
            const Replay& replay = std::get<Replay>(read);
            ASSERT_EQ(replay.events.size(), events) << "cut at byte " << cut;
            ASSERT_EQ(replay.end.has_value(), cut == text.size()) << "cut at byte " << cut;
            ASSERT_EQ(writeReplay(replay), kept.substr(0, surviving)) << "cut at byte " << cut;
        }
    }
}

TEST(CutRecording, TheStartOfTheFirstLineIsACutHeaderAndNothingElseIs) {
    const std::string header = headerLine(gameVersion());
    const std::string format = "quellix-replay " + std::to_string(formatVersion);
    struct Row {
        const char* label;
        std::string text;
        bool cutHeader;
    };
    const std::vector<Row> rows{
        {"nothing", "", true},
        {"one byte", "q", true},
        {"up to the version", header.substr(0, header.find(" game ") + 6), true},
        {"without its feed", header.substr(0, header.size() - 1), true},
        {"another version", format + " game 0.9-beta", true},
        {"a whole line", header, false},
        {"another file", "hello", false},
        {"a blank in the version", format + " game 1 1", false},
        {"another format version", "quellix-replay " + std::to_string(formatVersion + 1), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(isCutHeader(row.text), row.cutHeader);
    }
}

// What --continue comes to, from the recording's text: the file is changed only by what follows.
TEST(ContinuationPlan, SaysWhatToDoWithEachKindOfFile) {
    using Kind = ContinuationPlan::Kind;
    const std::string shop = recordedGame("shop");
    const std::string unfinished = shop.substr(0, endStart(shop));
    const std::vector<Line> lines = linesOf(shop);
    const std::string header = headerLine(gameVersion());
    const std::string offCourseFinished =
        shop.substr(0, lines[1].start) + "clock 12:00:00.00\n" + shop.substr(lines[2].start);
    struct Row {
        const char* label;
        std::string text;
        Kind kind;
        std::size_t keptBytes;
        int line; // the line a refusal names
    };
    const std::vector<Row> rows{
        {"an empty file", "", Kind::NewGame, 0, 0},
        {"cut inside the first line", header.substr(0, 9), Kind::NewGame, 0, 0},
        {"only the first line", header, Kind::Resume, header.size(), 0},
        {"cut between two keys", shop.substr(0, lines[5].end), Kind::Resume, lines[5].end, 0},
        {"cut inside a key line", shop.substr(0, lines[5].end + 3), Kind::Resume, lines[5].end, 0},
        {"every key, no end", unfinished, Kind::Completed, unfinished.size(), 0},
        {"cut inside the end", shop.substr(0, shop.size() - 40), Kind::Completed, unfinished.size(), 0},
        {"the keyboard gone, cut off before the end", shop.substr(0, lines[5].end) + "gone 9.000\n", Kind::Resume,
         lines[5].end, 0},
        {"the keyboard gone, then the end", shop.substr(0, lines[5].end) + "gone 9.000\n" + shop.substr(endStart(shop)),
         Kind::Resume, lines[5].end, 0},
        {"a finished game", shop, Kind::Finished, shop.size(), 0},
        {"a finished game, a line cut off after it", shop + "key 1", Kind::Finished, shop.size(), 0},
        {"another file", "hello\nworld\n", Kind::Refused, 0, 1},
        {"another file, one line", "hello", Kind::Refused, 0, 1},
        {"a broken line", shop.substr(0, lines[4].end) + "key x\n", Kind::Refused, 0, 6},
        {"off the game's course",
         shop.substr(0, lines[1].start) + "clock 12:00:00.00\n" + unfinished.substr(lines[2].start), Kind::Refused, 0,
         2},
        {"a finished game off the game's course", offCourseFinished, Kind::Finished, offCourseFinished.size(), 0},
        {"keys after the game's end", unfinished + "key 99.000 a\n", Kind::Refused, 0,
         static_cast<int>(lines.size()) - 25},
        {"too large", std::string(maxReplayBytes + 1, '\n'), Kind::Refused, 0, static_cast<int>(maxReplayBytes) + 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const ContinuationPlan plan = planContinuation(row.text);
        EXPECT_EQ(plan.kind, row.kind) << plan.message;
        if (row.kind == Kind::Refused) {
            EXPECT_EQ(plan.line, row.line) << plan.message;
            EXPECT_FALSE(plan.message.empty());
        } else {
            EXPECT_EQ(plan.keptBytes, row.keptBytes);
        }
    }
}

TEST(ContinuationPlan, AFinishedGameSaysItsStatusAndACompletedOneItsEnd) {
    const std::string shop = recordedGame("shop");
    const Replay recorded = read(shop);
    const ContinuationPlan finished = planContinuation(shop);
    ASSERT_EQ(finished.kind, ContinuationPlan::Kind::Finished);
    EXPECT_NE(finished.message.find("has ended (exit status 0)"), std::string::npos) << finished.message;
    const ContinuationPlan completed = planContinuation(shop.substr(0, shop.size() - 100));
    ASSERT_EQ(completed.kind, ContinuationPlan::Kind::Completed);
    ASSERT_TRUE(completed.end.has_value());
    EXPECT_EQ(completed.end->rows, recorded.end->rows);
    EXPECT_EQ(completed.end->exitStatus, recorded.end->exitStatus);
    EXPECT_EQ(shop.substr(0, completed.keptBytes) + endLines(*completed.end), shop);
}

// Any damage to a recording (bytes changed, put in, taken out, the end cut off) comes to a plan that
// keeps only bytes that read back as a recording, or to a refusal naming a line of the file.
TEST(ContinuationPlan, ADamagedRecordingIsPlannedOrRefusedNeverMisread) {
    std::mt19937 random(1224);
    const std::string bytes = "\n\r \"\\\x01\x7f\xff"
                              "0123456789.:abcdefghijklmnopqrstuvwxyzEKey+";
    for (const std::string& name : gameNames) {
        SCOPED_TRACE(name);
        const std::string whole = recordedGame(name);
        std::map<ContinuationPlan::Kind, int> kinds;
        for (int trial = 0; trial < 150; ++trial) {
            std::string text = whole;
            const auto anywhere = [&] {
                return std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
            };
            const auto anyByte = [&] {
                return bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random)];
            };
            for (int change = std::uniform_int_distribution<int>(1, 3)(random); change > 0 && !text.empty(); --change) {
                switch (std::uniform_int_distribution<int>(0, 3)(random)) {
                case 0: text[anywhere()] = anyByte(); break;
                case 1: text.insert(anywhere(), 1, anyByte()); break;
                case 2: text.erase(anywhere(), 1); break;
                default: text.resize(anywhere()); break;
                }
            }
            SCOPED_TRACE("trial " + std::to_string(trial));
            const ContinuationPlan plan = planContinuation(text);
            ++kinds[plan.kind];
            const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
            switch (plan.kind) {
            case ContinuationPlan::Kind::Refused:
                EXPECT_GE(plan.line, 1);
                EXPECT_LE(plan.line, lines);
                EXPECT_FALSE(plan.message.empty());
                break;
            case ContinuationPlan::Kind::NewGame: EXPECT_EQ(plan.keptBytes, 0u); break;
            case ContinuationPlan::Kind::Finished: EXPECT_TRUE(plan.end.has_value()); break;
            case ContinuationPlan::Kind::Resume:
            case ContinuationPlan::Kind::Completed: {
                ASSERT_LE(plan.keptBytes, text.size());
                const auto kept = readReplay(std::string_view(text).substr(0, plan.keptBytes));
                ASSERT_TRUE(std::holds_alternative<Replay>(kept));
                EXPECT_EQ(std::get<Replay>(kept).events.size(), plan.replay.events.size());
                EXPECT_FALSE(plan.replay.end.has_value());
                EXPECT_EQ(plan.end.has_value(), plan.kind == ContinuationPlan::Kind::Completed);
                break;
            }
            }
        }
        // The damage leaves games to go on with as well as files to refuse.
        EXPECT_GT(kinds[ContinuationPlan::Kind::Resume], 0);
        EXPECT_GT(kinds[ContinuationPlan::Kind::Refused], 0);
    }
}

// The live display: what it was shown, and how often.
class WatchedDisplay final : public Display {
public:
    void present(const ScreenModel& screen) override {
        ++presents;
        last = screen;
    }
    void bell() override { ++bells; }
    int presents = 0;
    int bells = 0;
    ScreenModel last;
};

// The live keyboard: the rest of the recorded game's keys, as the player types them again; notes how
// the live display stood when the first of them was asked for.
class LiveKeyboard final : public Keyboard {
public:
    LiveKeyboard(Keyboard& keys, WatchedDisplay& display, const Console& console)
        : keys_(keys), display_(display), console_(console) {}
    Key nextKey() override {
        if (asked++ == 0) {
            presentsAtFirstKey = display_.presents;
            firstKeyShowedThePage = display_.presents > 0 &&
                                    ReplayEnd::of(0, display_.last).rows == ReplayEnd::of(0, console_.screen()).rows;
        }
        return keys_.nextKey();
    }
    void discardTypedAhead() override { keys_.discardTypedAhead(); }
    int asked = 0;
    int presentsAtFirstKey = -1;
    bool firstKeyShowedThePage = false;

private:
    Keyboard& keys_;
    WatchedDisplay& display_;
    const Console& console_;
};

// A continuation of `recorded` on devices the test watches, and a console on it: the live keyboard
// and clock (scripted ones, unless a test hands the presenter its own), a watched display, a kept
// sink and a stopwatch that starts at nought however long the playback was (the continued keys'
// times must go on from the recorded ones all the same).
struct ContinuationRig {
    explicit ContinuationRig(const Replay& recorded, std::size_t keptBytes = 0)
        : continuation(recorded, keptBytes, presenter, stopwatch) {}

    int play() {
        GameState state = startState();
        return runScreenLoop(state, console);
    }

    test::ScriptedKeyboard keyboard;
    test::FixedClock clock;
    WatchedDisplay display;
    test::KeptSink sink;
    test::TickingStopwatch stopwatch{std::chrono::milliseconds{7}};
    test::HeldPresenter presenter{keyboard, clock, display, sink};
    Continuation continuation;
    Console console{continuation.keyboard(), continuation.clock(), continuation.display()};
};

struct ContinuedRun {
    std::string file; // the kept bytes and what was appended
    ReplayEnd end;
    bool wentLive = false;
    bool liveUsedUp = false;
    int presentsAtFirstKey = -1;
    bool firstKeyShowedThePage = false;
    int liveKeysAsked = 0;
    bool sinkStartedWithHeader = false;
};

// The recording `cutText` goes on with `restLines` played live: the keys and clock readings the
// player and the clock give, as lines of a replay.
ContinuedRun continueRecording(const std::string& cutText, const std::string& restLines) {
    ContinuedRun run;
    const ContinuationPlan plan = planContinuation(cutText);
    EXPECT_TRUE(plan.kind == ContinuationPlan::Kind::Resume || plan.kind == ContinuationPlan::Kind::Completed)
        << "line " << plan.line << ": " << plan.message;
    const Replay rest = read(headerLine(gameVersion()) + restLines);
    Playback live(rest);
    ContinuationRig rig(plan.replay, plan.keptBytes);
    LiveKeyboard keyboard(live.keyboard(), rig.display, rig.console);
    rig.presenter.keyboard = &keyboard;
    rig.presenter.clock = &live.clock();
    const int status = rig.play();
    rig.continuation.finish(status, rig.console.screen());
    EXPECT_FALSE(live.faultFound().has_value()) << live.faultFound()->message;
    run.file = cutText.substr(0, plan.keptBytes) + rig.sink.text;
    run.end = ReplayEnd::of(status, rig.console.screen());
    run.wentLive = rig.continuation.live();
    run.liveUsedUp = live.allUsed();
    run.presentsAtFirstKey = keyboard.presentsAtFirstKey;
    run.firstKeyShowedThePage = keyboard.firstKeyShowedThePage;
    run.liveKeysAsked = keyboard.asked;
    run.sinkStartedWithHeader = rig.sink.text.starts_with("quellix-replay");
    return run;
}

// The recording cut off at `cut` bytes goes on with the rest of the recorded game: the lines after
// the ones that survive the cut.
ContinuedRun continueAfterCut(const std::string& whole, std::size_t cut) {
    const std::size_t kept = planContinuation(whole.substr(0, cut)).keptBytes;
    return continueRecording(whole.substr(0, cut), whole.substr(kept, endStart(whole) - kept));
}

// The first `keys` keys of a recorded game played through the recorder, after which the keyboard goes
// away as a hung-up terminal's does (the process outlives it): the recording such a game leaves.
std::string hungUpAfter(const std::string& whole, int keys) {
    const Replay recorded = read(whole);
    Playback playback(recorded);
    class HangingUp final : public Keyboard {
    public:
        HangingUp(Keyboard& keys, int left) : keys_(keys), left_(left) {}
        Key nextKey() override {
            if (left_-- == 0) throw ProgramEnd{0};
            return keys_.nextKey();
        }
        void discardTypedAhead() override {}

    private:
        Keyboard& keys_;
        int left_;
    } keyboard(playback.keyboard(), keys);
    test::KeptSink sink;
    test::TickingStopwatch stopwatch{std::chrono::milliseconds{7}};
    test::CountingDisplay display;
    Recorder recorder(keyboard, playback.clock(), sink, stopwatch);
    Console console(recorder.keyboard(), recorder.clock(), display);
    GameState state = startState();
    const int status = runScreenLoop(state, console);
    recorder.finish(status, console.screen());
    return sink.text;
}

// A game cut off anywhere and continued with the rest of its keys ends exactly as the game that was
// never cut off: the same last page, cursor and exit status; the continued file passes the check.
TEST(Continuation, AGameCutOffAnywhereAndContinuedEndsAsTheUncutGame) {
    std::mt19937 random(20261224);
    for (const std::string& name : gameNames) {
        SCOPED_TRACE(name);
        const std::string whole = recordedGame(name);
        const Replay recorded = read(whole);
        const std::vector<Line> lines = linesOf(whole);
        std::vector<std::size_t> keyStarts;
        for (const Line& line : lines) {
            if (line.text.starts_with("key ")) keyStarts.push_back(line.start);
        }
        ASSERT_FALSE(keyStarts.empty());
        // Cut off while the game waited for a key (as a hang-up, a signal or a crash cut it), after
        // none, some and all of the keys; and at any byte (a power cut in the middle of a write).
        std::vector<std::size_t> cuts{lines[0].end, keyStarts.back()};
        for (int draw = 0; draw < 6; ++draw) {
            cuts.push_back(keyStarts[std::uniform_int_distribution<std::size_t>(0, keyStarts.size() - 1)(random)]);
            cuts.push_back(std::uniform_int_distribution<std::size_t>(lines[0].end, whole.size() - 1)(random));
        }
        int wentLive = 0;
        for (const std::size_t cut : cuts) {
            SCOPED_TRACE("cut at byte " + std::to_string(cut));
            const ContinuedRun run = continueAfterCut(whole, cut);
            wentLive += run.wentLive ? 1 : 0;
            EXPECT_EQ(run.end.rows, recorded.end->rows);
            EXPECT_EQ(run.end.cursorRow, recorded.end->cursorRow);
            EXPECT_EQ(run.end.cursorColumn, recorded.end->cursorColumn);
            EXPECT_EQ(run.end.exitStatus, recorded.end->exitStatus);
            EXPECT_TRUE(run.liveUsedUp) << "the live part did not take the rest of the keys";
            EXPECT_FALSE(run.sinkStartedWithHeader);
            const CheckReport check = checkReplayText(name, run.file);
            EXPECT_EQ(check.exitStatus, 0) << check.error;
            EXPECT_EQ(read(run.file).events.size(), recorded.events.size());
            if (run.liveKeysAsked > 0) {
                EXPECT_TRUE(run.wentLive);
                // Nothing of the playback was shown: only the page the game went on from.
                EXPECT_EQ(run.presentsAtFirstKey, 1);
                EXPECT_TRUE(run.firstKeyShowedThePage);
            }
        }
        EXPECT_GE(wentLive, 2);
    }
}

// A game whose keyboard went away is not over: going on with it cuts away its keyboard's end and
// the end lines, and the game goes on from the page before them to the end the uncut game came to.
TEST(Continuation, AGameEndedByAHangUpGoesOnFromThePageBefore) {
    for (const std::string& name : gameNames) {
        SCOPED_TRACE(name);
        const std::string whole = recordedGame(name);
        const Replay recorded = read(whole);
        std::vector<std::size_t> keyStarts;
        for (const Line& line : linesOf(whole)) {
            if (line.text.starts_with("key ")) keyStarts.push_back(line.start);
        }
        for (const std::size_t keys : {std::size_t{0}, std::size_t{1}, keyStarts.size() / 2, keyStarts.size() - 1}) {
            SCOPED_TRACE(std::to_string(keys) + " keys before the hang-up");
            const std::string hungUp = hungUpAfter(whole, static_cast<int>(keys));
            ASSERT_EQ(planContinuation(hungUp).kind, ContinuationPlan::Kind::Resume);
            EXPECT_TRUE(planContinuation(hungUp).keyboardWasGone);
            const std::size_t gone = hungUp.find("\ngone ") + 1;
            ASSERT_NE(gone, 0u) << hungUp;
            EXPECT_EQ(planContinuation(hungUp).keptBytes, gone);
            const ContinuedRun run =
                continueRecording(hungUp, whole.substr(keyStarts[keys], endStart(whole) - keyStarts[keys]));
            EXPECT_TRUE(run.wentLive);
            EXPECT_EQ(run.end.rows, recorded.end->rows);
            EXPECT_EQ(run.end.exitStatus, recorded.end->exitStatus);
            EXPECT_TRUE(run.liveUsedUp);
            const CheckReport check = checkReplayText(name, run.file);
            EXPECT_EQ(check.exitStatus, 0) << check.error;
            EXPECT_EQ(run.file.find("\ngone "), std::string::npos);
        }
    }
}

// A recording with every key and no end (its end was cut off) ends in the playback: nothing is shown,
// no bell sounds, no pause is waited, no live key is asked for, and the end lines complete the file.
TEST(Continuation, AGameThatEndsInThePlaybackShowsNothingAndGetsItsEnd) {
    for (const std::string& name : gameNames) {
        SCOPED_TRACE(name);
        const std::string whole = recordedGame(name);
        const Replay unfinished = read(std::string_view(whole).substr(0, endStart(whole)));
        ContinuationRig rig(unfinished);
        const int status = rig.play();
        rig.continuation.finish(status, rig.console.screen());
        EXPECT_FALSE(rig.continuation.live());
        EXPECT_EQ(rig.display.presents, 0);
        EXPECT_EQ(rig.display.bells, 0);
        EXPECT_EQ(rig.clock.pauses, 0);
        EXPECT_EQ(rig.sink.writes, 1);
        EXPECT_EQ(whole.substr(0, endStart(whole)) + rig.sink.text, whole);
    }
}

// A recording this game leaves the course of is thrown as the playback throws it, naming its line.
TEST(Continuation, ARecordingOffTheGamesCourseIsAPlaybackFault) {
    const std::string shop = recordedGame("shop");
    const std::vector<Line> lines = linesOf(shop);
    const Replay offCourse = read(shop.substr(0, lines[1].start) + "clock 12:00:00.00\n" +
                                  shop.substr(lines[2].start, endStart(shop) - lines[2].start));
    ContinuationRig rig(offCourse);
    try {
        rig.play();
        ADD_FAILURE() << "no fault";
    } catch (const PlaybackFault& fault) {
        EXPECT_EQ(fault.kind, PlaybackFault::Kind::OffCourse);
        EXPECT_EQ(fault.line, 2);
    }
    EXPECT_FALSE(rig.continuation.live());
    EXPECT_TRUE(rig.sink.text.empty());
}

} // namespace
} // namespace quellix::replay
