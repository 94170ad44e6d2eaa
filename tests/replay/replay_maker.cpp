// Makes the recorded games of the tests that hang on chance (the victory and the defeat), and the
// long game of the figures: plays a whole game through the recording devices with a
// player that reads the page and answers it by a plan, a clock that moves on by a few hundredths at
// each reading, and a stopwatch that moves on at each key; writes the replay to a new file.
//
//   quellix_replay_maker victory|defeat|shop|break|long FILE
//
// Typed in a terminal, such games would need a player who reads every page; this one does, through
// the screen model. (The shop and break games are typed in tmux: record_fixtures.sh.)
#include "console/console.hpp"
#include "game/game_state.hpp"
#include "game/screen_loop.hpp"
#include "replay/recorder.hpp"

#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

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

struct Page {
    const ScreenModel& screen;
    bool shows(std::string_view text) const {
        for (int row = 1; row <= ScreenModel::rows; ++row) {
            if (screen.rowText(row).find(text) != std::string::npos) return true;
        }
        return false;
    }
    bool asks(std::string_view text) const { return screen.rowText(screen.cursorRow()).find(text) != std::string::npos; }
    // A number on the status page after its label, "Credits: 1200".
    double value(std::string_view label) const {
        for (int row = 1; row <= ScreenModel::rows; ++row) {
            const std::string text = screen.rowText(row);
            const std::size_t at = text.find(label);
            if (at != std::string::npos) return std::stod(text.substr(at + label.size()));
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
            for (int row = 1; row <= ScreenModel::rows; ++row) std::fprintf(stderr, "|%s|\n", console_->screen().rowText(row).c_str());
            throw ProgramEnd{99};
        }
        if (queued_.empty()) {
            const std::string answer = plan_(Page{console_->screen()}, keys_);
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

class StringSink final : public replay::ReplaySink {
public:
    std::string text;
    void write(std::string_view lines) override { text += lines; }
};

} // namespace
} // namespace quellix

int main(int argc, char** argv) {
    using namespace quellix;
    if (argc != 3) {
        std::fprintf(stderr, "usage: quellix_replay_maker victory|defeat|shop|break|long FILE\n");
        return 2;
    }
    const std::string game = argv[1];
    Plan plan = game == "victory" ? Plan(victory)
              : game == "defeat"  ? Plan(defeat)
              : game == "shop"    ? Plan(shop)
              : game == "break"   ? Plan(breakGame)
              : game == "long"    ? Plan(longGame)
                                  : Plan();
    if (!plan) {
        std::fprintf(stderr, "unknown game '%s'\n", argv[1]);
        return 2;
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
