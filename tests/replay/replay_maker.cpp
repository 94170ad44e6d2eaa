// Plays whole games by a plan: a player that reads each page and answers it (a victory over the
// objective, a defeat, a shop visit, a break, a long game).
//
//   quellix_replay_maker --tmux SOCKET STATUS_FILE victory|defeat|shop|break
//   quellix_replay_maker victory|defeat|shop|break|long FILE
//   quellix_replay_maker status|paste FILE KEYS
//
// With --tmux it plays the game that runs in a tmux pane (quellix --record, started by
// record_fixtures.sh), reading the pane: that is how the recorded games of games/ that hang on chance
// were recorded. Without, it plays in-process through the recording devices, with a clock that moves
// on by a few hundredths at each reading and a stopwatch that moves on at each key, and writes the
// replay to FILE: the long game of the figures is made so.
#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/screen_loop.hpp"
#include "replay/recorder.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace quellix {
namespace {

class SteppingClock final : public Clock {
public:
    TimeOfDay timeOfDay() override {
        hundredths_ = (hundredths_ + 13) % (24 * 3600 * 100);
        const int seconds = hundredths_ / 100;
        return {seconds / 3600, seconds / 60 % 60, seconds % 60, hundredths_ % 100};
    }
    void pause(std::chrono::milliseconds) override {}

private:
    int hundredths_ = ((14 * 60 + 3) * 60 + 27) * 100 + 50;
};

// A player's pace: a key every 90 to 390 ms, in a fixed pattern.
class SteppingStopwatch final : public replay::Stopwatch {
public:
    std::chrono::milliseconds elapsed() override {
        now_ += std::chrono::milliseconds{90 + (step_++ * 137) % 300};
        return now_;
    }

private:
    std::chrono::milliseconds now_{0};
    int step_ = 0;
};

// A page as the player sees it: 25 rows and the row the cursor stands on.
struct Page {
    std::array<std::string, ScreenModel::rows> rows;
    int cursorRow = 1;

    static Page of(const ScreenModel& screen) {
        Page page;
        for (int row = 1; row <= ScreenModel::rows; ++row)
            page.rows[static_cast<std::size_t>(row - 1)] = screen.rowText(row);
        page.cursorRow = screen.cursorRow();
        return page;
    }
    bool shows(std::string_view text) const {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const std::string& row) { return row.find(text) != std::string::npos; });
    }
    bool asks(std::string_view text) const {
        return rows[static_cast<std::size_t>(cursorRow - 1)].find(text) != std::string::npos;
    }
    // A number on the status page after its label, "Credits: 1200".
    double value(std::string_view label) const {
        for (const std::string& row : rows) {
            const std::size_t at = row.find(label);
            if (at != std::string::npos) return std::stod(row.substr(at + label.size()));
        }
        return 0;
    }
};

// The answer to the page; empty for "press a key".
using Plan = std::function<std::string(const Page&, int keysSoFar)>;

class PlanningKeyboard final : public Keyboard {
public:
    explicit PlanningKeyboard(Plan plan) : plan_(std::move(plan)) {}
    void watch(const Console& console) { console_ = &console; }

    Key nextKey() override {
        // A plan stuck on a page it does not know: show the page and give up.
        if (keys_ > 2'000'000) {
            for (const std::string& row : Page::of(console_->screen()).rows)
                std::fprintf(stderr, "|%s|\n", row.c_str());
            throw ProgramEnd{99};
        }
        if (queued_.empty()) {
            const std::string answer = plan_(Page::of(console_->screen()), keys_);
            if (answer == "<break>") {
                queued_.push_back(Key::character(keycode::CtrlC));
            } else if (answer.empty()) {
                queued_.push_back(Key::character(' '));
            } else {
                for (const char c : answer) queued_.push_back(Key::character(static_cast<std::uint8_t>(c)));
                queued_.push_back(Key::character(keycode::Enter));
            }
        }
        const Key key = queued_.front();
        queued_.pop_front();
        ++keys_;
        return key;
    }
    void discardTypedAhead() override { queued_.clear(); }

private:
    Plan plan_;
    const Console* console_ = nullptr;
    std::deque<Key> queued_;
    int keys_ = 0;
};

bool atStatus(const Page& page) { return page.shows("<13> QUIT") && page.asks("? "); }
bool atShop(const Page& page) { return page.shows("<13> Main menu") && page.asks("? "); }

// What every plan answers alike: the battle, the offers, the mode, the key waits.
std::string common(const Page& page) {
    if (page.asks("<A>ttack, <I>tem or <R>etreat?")) return "a";
    if (page.asks("proceed")) return "y";
    if (page.asks("Who cares")) return "1";
    return "";
}

// Normal, credits from the hidden choice, the ion cannon, five half bombs, a higher maximum armour
// and a repair from the shop, then east along row 30 to the objective, which waits at Y 30: the half
// bombs first, then the cannon. Once it is beaten, quit.
std::string victory(const Page& page, int) {
    static int stage = 0;
    static int halfBombs = 0;
    if (page.shows("Type in a following difficulty")) return "normal";
    if (atStatus(page)) {
        if (stage == 0) return page.value("Credits:") < 20000 ? "731" : (stage = 1, "7");
        if (stage == 3) return stage = 4, "6";
        return page.value("Y:") < 30 ? "11" : "13";
    }
    if (atShop(page)) {
        if (stage == 1) return stage = 2, "6";
        if (stage == 2 && halfBombs < 5) return ++halfBombs, "8";
        if (stage == 2) return page.value("Credits:") > 4000 ? "7" : (stage = 5, "1");
        return stage = 3, "13";
    }
    if (page.asks("<A>ttack, <I>tem or <R>etreat?") && page.shows("Floating turret") && halfBombs > 0) return "i";
    if (page.shows("<1> Half bomb:") && page.asks("? ")) return --halfBombs, "1";
    return common(page);
}

std::string defeat(const Page& page, int) {
    if (page.shows("Type in a following difficulty")) return "hard";
    if (atStatus(page)) {
        static bool modeSet = false;
        if (!modeSet) return modeSet = true, "12";
        return page.value("Y:") < 29 ? "11" : "10";
    }
    if (page.asks("Who cares")) return "3";
    return common(page);
}

std::string shop(const Page& page, int) {
    static int step = 0;
    if (page.shows("Type in a following difficulty")) return "normal";
    if (atStatus(page)) return step == 0 ? (step = 1, "7") : "13";
    if (atShop(page)) {
        const char* visit[] = {"8", "11", "1", "7", "4", "13"};
        return visit[std::min(step++ - 1, 5)];
    }
    return common(page);
}

std::string breakGame(const Page& page, int) {
    static int step = 0;
    if (page.shows("Type in a following difficulty")) return "normal";
    if (page.shows("Hit any key to return to system")) return "";
    if (atStatus(page)) return step++ == 0 ? "0" : "<break>";
    return common(page);
}

// A long game for the figures: the hidden difficulty, to and fro across a few rows with the hidden
// credits now and then and a repair in the shop every 15 turns, attacking whatever comes, the map
// every 97 turns; quit after 200,000 keys.
std::string longGame(const Page& page, int keys) {
    static int turn = 0;
    static bool repaired = false;
    if (page.shows("Type in a following difficulty")) return "softwind";
    if (atStatus(page)) {
        if (keys > 200000) return "13";
        ++turn;
        if (turn % 15 == 0) return repaired = false, "7";
        if (turn % 50 == 0) return "731";
        if (turn % 97 == 0) return "0";
        return (turn / 10) % 2 == 0 ? "9" : "8";
    }
    if (atShop(page)) return repaired ? "13" : (repaired = true, "1");
    return common(page);
}

// The games of the continue figures, of about `gameKeys` keys: status-page commands (99, which is
// none: the status page again) from the normal difficulty, then quit; and one paste of that many
// characters at the difficulty prompt, then the normal difficulty, then quit.
int gameKeys = 0;

std::string statusCommands(const Page& page, int keys) {
    if (page.shows("Type in a following difficulty")) return "normal";
    if (atStatus(page)) return keys + 3 >= gameKeys ? "13" : "99";
    return common(page);
}

std::string paste(const Page& page, int) {
    static bool pasted = false;
    if (page.shows("Type in a following difficulty"))
        return pasted ? "normal" : (pasted = true, std::string(static_cast<std::size_t>(gameKeys), 'x'));
    if (atStatus(page)) return "13";
    return common(page);
}

// Plays a plan on a game running in a tmux pane (the pane "test" of the server on SOCKET): reads the
// pane once it has settled, sends the plan's answer as tmux send-keys would type it, and waits for
// the page to change, until STATUS_FILE (the pane's wrapper writes the game's exit status there)
// is there. The clock is the real one, so a plan must cope with whatever chance brings.
class TmuxPlayer {
public:
    TmuxPlayer(std::string socket, std::string statusFile)
        : socket_(std::move(socket)), statusFile_(std::move(statusFile)) {}

    void play(const Plan& plan) {
        int keys = 0;
        while (!ended()) {
            const Page page = settled();
            if (ended()) break;
            const std::string answer = plan(page, keys);
            keys += static_cast<int>(answer.size()) + 1;
            send(answer);
            // A key that changes nothing (one lost in the break's discard) is sent again next round.
            for (int tries = 0; tries < 150 && !ended() && capture().rows == page.rows; ++tries) sleepMs(20);
        }
    }

private:
    static void sleepMs(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds{milliseconds}); }

    std::string run(const std::string& arguments) const {
        const std::string command = "tmux -L '" + socket_ + "' " + arguments;
        std::string text;
        if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, got);
            ::pclose(pipe);
        }
        return text;
    }

    Page capture() const {
        Page page;
        const std::string text = run("capture-pane -p -N -t test");
        std::size_t start = 0;
        for (std::string& row : page.rows) {
            if (start >= text.size()) break;
            const std::size_t feed = text.find('\n', start);
            row = text.substr(start, feed - start);
            start = feed == std::string::npos ? text.size() : feed + 1;
        }
        page.cursorRow =
            std::clamp(std::atoi(run("display -p -t test '#{cursor_y}'").c_str()) + 1, 1, ScreenModel::rows);
        return page;
    }

    // Two readings 80 ms apart that agree.
    Page settled() const {
        Page before = capture();
        for (;;) {
            sleepMs(80);
            Page after = capture();
            if (after.rows == before.rows && after.cursorRow == before.cursorRow) return after;
            before = std::move(after);
        }
    }

    bool ended() const {
        std::ifstream status(statusFile_);
        std::string text;
        return status && std::getline(status, text) && !text.empty();
    }

    void send(const std::string& answer) const {
        if (answer == "<break>") {
            run("send-keys -t test C-c");
        } else if (answer.empty()) {
            run("send-keys -t test Space");
        } else {
            run("send-keys -t test -l '" + answer + "'");
            run("send-keys -t test Enter");
        }
    }

    std::string socket_;
    std::string statusFile_;
};

class StringSink final : public replay::ReplaySink {
public:
    std::string text;
    void write(std::string_view lines) override { text += lines; }
};

Plan planNamed(const std::string& game) {
    return game == "victory"  ? Plan(victory)
           : game == "defeat" ? Plan(defeat)
           : game == "shop"   ? Plan(shop)
           : game == "break"  ? Plan(breakGame)
           : game == "long"   ? Plan(longGame)
           : game == "status" ? Plan(statusCommands)
           : game == "paste"  ? Plan(paste)
                              : Plan();
}

} // namespace
} // namespace quellix

int main(int argc, char** argv) {
    using namespace quellix;
    const bool inTmux = argc == 5 && std::string_view(argv[1]) == "--tmux";
    const bool sized = argc == 4 && (std::string_view(argv[1]) == "status" || std::string_view(argv[1]) == "paste");
    if (argc != 3 && !inTmux && !sized) {
        std::fprintf(stderr, "usage: quellix_replay_maker victory|defeat|shop|break|long FILE\n"
                             "       quellix_replay_maker status|paste FILE KEYS\n"
                             "       quellix_replay_maker --tmux SOCKET STATUS_FILE victory|defeat|shop|break\n");
        return 2;
    }
    const std::string game = argv[inTmux ? 4 : 1];
    const Plan plan = argc == 3 && (game == "status" || game == "paste") ? Plan() : planNamed(game);
    if (sized) gameKeys = std::atoi(argv[3]);
    if (!plan) {
        std::fprintf(stderr, "unknown game '%s'\n", game.c_str());
        return 2;
    }
    if (inTmux) {
        TmuxPlayer(argv[2], argv[3]).play(plan);
        return 0;
    }
    PlanningKeyboard keyboard(plan);
    SteppingClock clock;
    SteppingStopwatch stopwatch;
    StringSink sink;
    replay::Recorder recorder(keyboard, clock, sink, stopwatch);
    struct : Display {
        void present(const ScreenModel&) override {}
        void bell() override {}
    } display;
    Console console(recorder.keyboard(), recorder.clock(), display);
    keyboard.watch(console);
    GameState state = startState();
    const int status = runScreenLoop(state, console);
    recorder.finish(status, console.screen());
    std::ofstream out(argv[2], std::ios::binary);
    out << sink.text;
    return out ? 0 : 1;
}
