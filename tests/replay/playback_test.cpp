#include "game/game_state.hpp"
#include "game/play_game.hpp"
#include "game/screen_loop.hpp"
#include "replay/check.hpp"
#include "replay/playback.hpp"
#include "replay/recorder.hpp"
#include "tests/support/replay_devices.hpp"
#include "tests/support/rig.hpp"

#include "tests/replay/recorded_games.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <sstream>
#include <variant>

namespace quellix::replay {
namespace {

using test::KeptSink;
// The recorded keys an eighth of a second apart.
constexpr std::chrono::milliseconds keyGap{125};

// A clock that moves on a few hundredths at each reading, so that every roll reads its own time.
class MovingClock final : public Clock {
public:
    TimeOfDay timeOfDay() override {
        hundredths = (hundredths + 7) % 6000;
        return {10, 20, hundredths / 100, hundredths % 100};
    }
    void pause(std::chrono::milliseconds) override {}
    int hundredths = 0;
};

// Records whatever the keyboard plays, the way --record does, and hands back the text.
struct Recording {
    KeptSink sink;
    test::TickingStopwatch stopwatch{keyGap};
    MovingClock clock;
    test::CountingDisplay display;
    int status = -1;

    std::string record(Keyboard& keyboard) {
        Recorder recorder(keyboard, clock, sink, stopwatch);
        const PlayedGame game = playGame({recorder.keyboard(), recorder.clock(), display});
        status = game.exitStatus;
        recorder.finish(status, game.lastPage);
        return sink.text;
    }
};

Replay read(const std::string& text) {
    auto read = readReplay(text);
    if (const auto* error = std::get_if<ReplayError>(&read)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message;
        return {};
    }
    return std::get<Replay>(read);
}

// Normal, the shop's half bomb, then east until a battle or four moves, attacking; then quit.
void typeAGame(test::ScriptedKeyboard& keys) {
    keys.type("normal\r7\r8\r13\r");
    for (int move = 0; move < 4; ++move) keys.type("11\ra\r a\r a\r a\r ");
    keys.type("13\r");
    for (int spare = 0; spare < 40; ++spare) keys.type(" 13\r");
}

std::string recordedGame() {
    test::ScriptedKeyboard keys;
    typeAGame(keys);
    Recording recording;
    return recording.record(keys);
}

std::string replaceLine(std::string text, int line, const std::string& with) {
    std::size_t start = 0;
    for (int at = 1; at < line; ++at) start = text.find('\n', start) + 1;
    const std::size_t end = text.find('\n', start);
    return text.replace(start, end - start, with);
}

std::string withoutClockReadings(const std::string& text) {
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("clock ")) kept += line + "\n";
    }
    return kept;
}

std::string lineText(const std::string& text, int line) {
    std::size_t start = 0;
    for (int at = 1; at < line; ++at) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

int lineOf(const std::string& text, const std::string& starting, int from = 1) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (number >= from && line.starts_with(starting)) return number;
    }
    return 0;
}

TEST(Recording, WritesTheHeaderTheKeysAndTheClockInTheOrderTheGameTookThem) {
    test::ScriptedKeyboard keys;
    keys.type("hard\r11\r");
    keys.type("13\r");
    for (int spare = 0; spare < 20; ++spare) keys.type("a\r");
    const std::string text = Recording{}.record(keys);
    EXPECT_TRUE(text.starts_with(headerLine(gameVersion()) +
                                 "key 0.125 h\nkey 0.250 a\nkey 0.375 r\nkey 0.500 d\n"
                                 "key 0.625 Enter\nkey 0.750 1\nkey 0.875 1\nkey 1.000 Enter\nclock 10:20:00.07\n"))
        << text;
    const Replay replay = read(text);
    ASSERT_TRUE(replay.end.has_value());
    EXPECT_EQ(replay.end->exitStatus, 0);
}

TEST(Recording, EverythingBeforeAKeyWaitIsWrittenWhenTheWaitBegins) {
    // At every key wait, the sink must already hold each key taken before it and the clock readings.
    class WatchingKeyboard final : public Keyboard {
    public:
        WatchingKeyboard(test::ScriptedKeyboard& keys, const KeptSink& sink, const MovingClock& clock)
            : keys_(keys), sink_(sink), clock_(clock) {}
        Key nextKey() override {
            const auto count = [&](std::string_view what) {
                std::size_t found = 0;
                for (std::size_t at = sink_.text.find(what); at != std::string::npos;
                     at = sink_.text.find(what, at + 1))
                    ++found;
                return static_cast<int>(found);
            };
            EXPECT_EQ(count("\nkey "), taken_) << "at key " << taken_;
            EXPECT_EQ(count("\nclock "), clock_.hundredths / 7) << "at key " << taken_;
            ++taken_;
            return keys_.nextKey();
        }
        void discardTypedAhead() override { keys_.discardTypedAhead(); }

    private:
        test::ScriptedKeyboard& keys_;
        const KeptSink& sink_;
        const MovingClock& clock_;
        int taken_ = 0;
    };
    test::ScriptedKeyboard keys;
    typeAGame(keys);
    Recording recording;
    WatchingKeyboard watching(keys, recording.sink, recording.clock);
    recording.record(watching);
    EXPECT_GT(recording.sink.writes, 20);
}

TEST(Recording, AGameThatEndsInAKeyWaitLeavesEveryKeyTakenBeforeIt) {
    // The terminal hangs up while the game waits: the keyboard ends the program.
    test::ScriptedKeyboard keys;
    keys.type("normal\r0\r");
    KeptSink sink;
    test::TickingStopwatch stopwatch{keyGap};
    MovingClock clock;
    test::CountingDisplay display;
    Recorder recorder(keys, clock, sink, stopwatch);
    EXPECT_THROW(playGame({recorder.keyboard(), recorder.clock(), display}), test::ScriptExhausted);
    const Replay replay = read(sink.text);
    EXPECT_EQ(replay.events.size(), 9u);
    EXPECT_FALSE(replay.end.has_value());
    const CheckResult result = checkReplay(replay);
    EXPECT_EQ(result.outcome, CheckResult::Outcome::BadFile);
    EXPECT_NE(result.message.find("cut short"), std::string::npos);
}

TEST(Recording, AKeyboardThatGoesAwayEndsTheReplayWhereItEndedTheGame) {
    // The terminal hangs up at the status prompt: the keyboard ends the program, status 0.
    class VanishingKeyboard final : public Keyboard {
    public:
        explicit VanishingKeyboard(test::ScriptedKeyboard& keys) : keys_(keys) {}
        Key nextKey() override {
            if (keys_.keysLeft() == 0) throw ProgramEnd{0};
            return keys_.nextKey();
        }
        void discardTypedAhead() override { keys_.discardTypedAhead(); }

    private:
        test::ScriptedKeyboard& keys_;
    };
    test::ScriptedKeyboard keys;
    keys.type("normal\r11\r");
    VanishingKeyboard vanishing(keys);
    Recording recording;
    const std::string text = recording.record(vanishing);
    const int gone = lineOf(text, "gone ");
    EXPECT_EQ(gone, lineOf(text, "end ") - 1) << text;
    EXPECT_EQ(lineText(text, gone), "gone 1.375"); // after ten keys of 125 ms each
    const CheckResult result = checkReplay(read(text));
    EXPECT_EQ(result.outcome, CheckResult::Outcome::Agrees) << result.message;
}

TEST(Recording, ASinkThatCannotKeepAnotherKeyStopsTheGameBeforeItTakesOne) {
    // Room for the keys of "normal" and Enter, then none: the status page's first key is never taken.
    class FillingSink final : public ReplaySink {
    public:
        std::string text;
        int roomFor = 7; // key waits: "normal"'s six and Enter's
        void write(std::string_view lines) override { text += lines; }
        bool canKeepAnotherKey() override { return roomFor-- > 0; }
    };
    test::ScriptedKeyboard keys;
    keys.type("normal\r13\r");
    FillingSink sink;
    test::TickingStopwatch stopwatch{keyGap};
    MovingClock clock;
    test::CountingDisplay display;
    Recorder recorder(keys, clock, sink, stopwatch);
    EXPECT_THROW(playGame({recorder.keyboard(), recorder.clock(), display}), RecordingStopped);
    EXPECT_EQ(keys.keysLeft(), 3u); // "13" and Enter still typed ahead
    const Replay replay = read(sink.text);
    EXPECT_EQ(std::count_if(replay.events.begin(), replay.events.end(),
                            [](const auto& event) { return std::holds_alternative<KeyEvent>(event); }),
              7);
    EXPECT_FALSE(replay.end.has_value()); // an unfinished game, to go on with
}

TEST(Check, ARecordedGameAgrees) {
    const std::string text = recordedGame();
    const CheckResult result = checkReplay(read(text));
    EXPECT_EQ(result.outcome, CheckResult::Outcome::Agrees) << result.message;
    EXPECT_EQ(result.firstRow, 0);
}

TEST(Check, NamesWhatDiffers) {
    const std::string text = recordedGame();
    const int end = lineOf(text, "end ");
    const int lastKey = lineOf(text, "key ", end - 3);
    const int firstClock = lineOf(text, "clock ");
    ASSERT_GT(end, 0);
    const std::string endLine = lineText(text, end);
    struct Case {
        const char* label;
        std::string text;
        CheckResult::Outcome outcome;
        int line;
        int firstRow;
        const char* says;
    };
    // The clock reading after a move, put before the Enter that made the move.
    const std::string swapped = replaceLine(replaceLine(text, firstClock, lineText(text, firstClock - 1)),
                                            firstClock - 1, lineText(text, firstClock));
    const Case cases[] = {
        {"a row", replaceLine(text, end + 3, "row 3 \"Amour 1 / 150\""), CheckResult::Outcome::Differs, end + 3, 3,
         "row 3 differs:\n  recorded \"Amour 1 / 150\""},
        {"the cursor", replaceLine(text, end, "end status 0 cursor 1 1"), CheckResult::Outcome::Differs, end, 0,
         "the cursor differs: recorded row 1 column 1"},
        {"the status", replaceLine(text, end, "end status 3" + endLine.substr(endLine.find(" cursor"))),
         CheckResult::Outcome::Differs, end, 0, "the exit status differs: recorded 3, played 0"},
        {"a key and a clock reading swapped", swapped, CheckResult::Outcome::Differs, firstClock - 1, 0,
         "the game waits for a key where the replay has a clock reading"},
        {"a key more", replaceLine(text, end, "key 999.000 a\n" + endLine), CheckResult::Outcome::Differs, end, 0,
         "the rest of the replay was not used"},
        {"the last key gone", replaceLine(text, lastKey, "clock 00:00:00.00"), CheckResult::Outcome::Differs, lastKey,
         0, "the game waits for a key where the replay has a clock reading"},
        {"every clock reading gone", withoutClockReadings(text), CheckResult::Outcome::Differs, firstClock, 0,
         "the game reads the clock where the replay has a key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CheckResult result = checkReplay(read(c.text));
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.firstRow, c.firstRow);
        EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
    }
}

TEST(Check, AKeyListThatRunsOutIsABadFile) {
    std::string text = recordedGame();
    const int end = lineOf(text, "end ");
    const int lastKey = lineOf(text, "key ", end - 3);
    // Every line from the last key to the end goes, so the game waits for a key the file lacks.
    std::string cut;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (number < lastKey || number >= end) cut += line + "\n";
    }
    const CheckResult result = checkReplay(read(cut));
    EXPECT_EQ(result.outcome, CheckResult::Outcome::BadFile);
    EXPECT_EQ(result.line, lastKey);
    EXPECT_NE(result.message.find("runs out before the game ends"), std::string::npos) << result.message;
}

TEST(Playback, AsksThePacerForEachKeyInTurnAndStopsWhenItSaysSo) {
    class CountingPacer final : public Pacer {
    public:
        std::vector<std::chrono::milliseconds> asked;
        bool waitUntil(std::chrono::milliseconds sinceStart) override {
            asked.push_back(sinceStart);
            return asked.size() < 5;
        }
    };
    const Replay replay = read(recordedGame());
    CountingPacer pacer;
    Playback playback(replay, &pacer);
    test::CountingDisplay display;
    Console console(playback.keyboard(), playback.clock(), display);
    GameState state = startState();
    EXPECT_THROW(runScreenLoop(state, console), PlaybackStopped);
    const std::vector<std::chrono::milliseconds> expected{
        std::chrono::milliseconds{125}, std::chrono::milliseconds{250}, std::chrono::milliseconds{375},
        std::chrono::milliseconds{500}, std::chrono::milliseconds{625}};
    EXPECT_EQ(pacer.asked, expected);
    EXPECT_EQ(console.screen().rowText(9).substr(0, 7), "? norm ");
}

// The viewer's keys from a script, each answer a key or the time being up; the limit of each wait is
// kept. A script that runs out stops the replay, as a failure.
class ScriptedViewer final : public ViewerPacer {
public:
    explicit ScriptedViewer(std::deque<std::optional<Key>> answers) : ViewerPacer(1), answers_(std::move(answers)) {}
    std::vector<std::chrono::milliseconds> limits;
    bool usedUp() const { return answers_.empty(); }

private:
    std::optional<Key> viewerKeyWithin(std::chrono::milliseconds limit) override {
        limits.push_back(limit);
        if (answers_.empty()) {
            ADD_FAILURE() << "the pacer waited for more keys than the script has";
            return Key::character('q');
        }
        const std::optional<Key> answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    std::deque<std::optional<Key>> answers_;
};

TEST(ViewerPacer, SpacePausesAndGoesOnAStepHandsOutOneKeyAndTheTimePausedDoesNotCount) {
    using std::chrono::milliseconds;
    using namespace std::chrono_literals;
    const std::optional<Key> timeUp;
    const Key space = Key::character(' ');
    // Keys an hour apart: unpaused, every wait is for the time left, as long as that.
    ScriptedViewer viewer({space, Key::character('x'), timeUp, Key::character('.'), // paused, then a step
                           Key::named(KeyName::Right),                              // a step again
                           space, timeUp,                                           // on, at the pace
                           space, Key::character('q')});                            // paused, stopped
    EXPECT_TRUE(viewer.waitUntil(1h));
    EXPECT_TRUE(viewer.paused());
    ASSERT_EQ(viewer.limits.size(), 4u);
    EXPECT_GT(viewer.limits[0], 1h - 1s) << "the first wait is for the key's time";
    for (std::size_t wait = 1; wait < 4; ++wait) {
        SCOPED_TRACE(wait);
        EXPECT_EQ(viewer.limits[wait], milliseconds{60'000}) << "paused, a key is waited for without a time";
    }
    EXPECT_TRUE(viewer.waitUntil(1h + 10s)) << "stepped while paused";
    EXPECT_TRUE(viewer.paused());
    EXPECT_TRUE(viewer.waitUntil(2h));
    EXPECT_FALSE(viewer.paused());
    ASSERT_EQ(viewer.limits.size(), 7u);
    // Going on, the next key comes its recorded gap after the one stepped to, not at its own time.
    EXPECT_LE(viewer.limits[6], 2h - (1h + 10s));
    EXPECT_GT(viewer.limits[6], 2h - (1h + 10s) - 1s);
    EXPECT_FALSE(viewer.waitUntil(3h)) << "q stops a paused replay";
    EXPECT_TRUE(viewer.usedUp());
}

TEST(RecordedGames, EachPlaysToItsRecordedEndAndAChangedRowIsFound) {
    for (const std::string& name : quellix::test::recordedGameNames) {
        SCOPED_TRACE(name);
        const std::string text = quellix::test::recordedGame(name);
        ASSERT_FALSE(text.empty());
        const Replay replay = read(text);
        ASSERT_TRUE(replay.end.has_value());
        EXPECT_EQ(checkReplay(replay).outcome, CheckResult::Outcome::Agrees) << checkReplay(replay).message;
        const int end = lineOf(text, "end ");
        const CheckResult changed = checkReplay(read(replaceLine(text, end + 7, "row 7 \"changed\"")));
        EXPECT_EQ(changed.outcome, CheckResult::Outcome::Differs);
        EXPECT_EQ(changed.firstRow, 7);
    }
}

} // namespace
} // namespace quellix::replay
