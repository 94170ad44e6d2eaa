// The soak: a long headless run of random key events through the real screen handlers, game after
// game, with a fixed or a moving clock. It counts the games and how each ended, and measures the
// resident memory at the start, after a tenth of the events and at the end, so that a leak or a
// growing structure shows as memory that is not flat.
//
//   quellix_soak EVENTS fixed|moving [SEED] [--flat-memory] [--script FILE]
//
// The keys are a monkey's, but a monkey that looks at the screen it is on: most of the time it
// types an answer that the page understands, otherwise any key at all, special keys and breaks
// included. With --flat-memory the run fails when the memory grew by more than a small margin
// between the tenth of the events and the end. With --script the keys handed out are written to FILE
// as a key script (tests/support/key_script.hpp), with the clock after every key when it moves and a
// pause mark wherever the keys typed ahead were discarded, so that the headless runner can play the
// same run again without the monkey.
#include "game/screen_loop.hpp"
#include "tests/support/key_script.hpp"
#include "tests/support/rig.hpp"

#include <array>
#include <charconv>
#include <cstdio>
#include <deque>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <unistd.h>

namespace quellix::soak {
namespace {

struct Answer {
    std::string_view text;
    int weight;
};

// What each page is most often answered with; every answer but the key waits' ends with Enter.
constexpr std::array welcomeAnswers{Answer{"normal", 30}, Answer{"hard", 20}, Answer{"softwind", 15},
                                    Answer{"NoRmAl", 3},  Answer{"quit", 1},  Answer{"norma", 2},
                                    Answer{"", 2}};
constexpr std::array statusAnswers{Answer{"8", 12},  Answer{"9", 12},  Answer{"10", 12}, Answer{"11", 12},
                                   Answer{"0", 3},   Answer{"7", 6},   Answer{"12", 3},  Answer{"1", 1},
                                   Answer{"2", 1},   Answer{"3", 1},   Answer{"4", 1},   Answer{"5", 1},
                                   Answer{"6", 2},   Answer{"731", 2}, Answer{"13", 1},  Answer{"-1", 1},
                                   Answer{"2.5", 1}, Answer{"1e1", 1}, Answer{"&HB", 1}};
constexpr std::array modeAnswers{Answer{"1", 3}, Answer{"2", 3}, Answer{"3", 6},
                                 Answer{"0", 1}, Answer{"4", 1}, Answer{"1.5", 1}};
constexpr std::array battleAnswers{Answer{"a", 20}, Answer{"i", 2}, Answer{"r", 4}, Answer{"A", 1}, Answer{"x", 1}};
// An item the ship does not carry ends the game, so the monkey mostly goes back to the battle.
constexpr std::array itemAnswers{Answer{"1", 2}, Answer{"2", 2},  Answer{"3", 2}, Answer{"4", 2},
                                 Answer{"5", 2}, Answer{"6", 40}, Answer{"7", 1}};
constexpr std::array shopAnswers{Answer{"1", 2},  Answer{"2", 2},  Answer{"3", 2},  Answer{"4", 2}, Answer{"5", 2},
                                 Answer{"6", 2},  Answer{"7", 2},  Answer{"8", 2},  Answer{"9", 2}, Answer{"10", 2},
                                 Answer{"11", 2}, Answer{"12", 2}, Answer{"13", 8}, Answer{"14", 1}};
constexpr std::array offerAnswers{Answer{"y", 4}, Answer{"n", 3}, Answer{"Y", 1}, Answer{"yes", 1}, Answer{"", 1}};

// Every named key a keyboard can deliver, for the monkey's wild keys.
constexpr std::array namedKeys{
    KeyName::Up,           KeyName::Down,      KeyName::Left,     KeyName::Right,         KeyName::Home,
    KeyName::End,          KeyName::PageUp,    KeyName::PageDown, KeyName::Insert,        KeyName::Delete,
    KeyName::CtrlLeft,     KeyName::CtrlRight, KeyName::CtrlHome, KeyName::CtrlEnd,       KeyName::CtrlPageUp,
    KeyName::CtrlPageDown, KeyName::ShiftTab,  KeyName::Function, KeyName::ShiftFunction, KeyName::CtrlFunction,
    KeyName::AltFunction,  KeyName::Alt,       KeyName::Glyph,    KeyName::Unknown,
};

// The sectors of the strong opponents and the objective (X, the row, then Y, the column). Each game
// the monkey picks one and half of its moves head there, so that the fixed battles come up too.
struct Sector {
    Long x;
    Long y;
};
constexpr std::array fixedSectors{Sector{11, 10}, Sector{5, 18}, Sector{26, 10}, Sector{27, 10}, Sector{30, 30}};

struct SoakDone {};

// Hands out random keys until the event count is reached, then stops the run.
class MonkeyKeyboard : public Keyboard {
public:
    MonkeyKeyboard(std::uint64_t events, std::uint64_t seed, const GameState*& state, test::FixedClock& clock,
                   bool movingClock)
        : events_(events), random_(seed), state_(state), clock_(clock), movingClock_(movingClock) {}

    Key nextKey() override {
        if (handedOut_ == events_) throw SoakDone{};
        if (pending_.empty()) planKeys();
        const Key key = pending_.front();
        pending_.pop_front();
        ++handedOut_;
        if (movingClock_) moveClock();
        record(key);
        if (onMilestone_ && handedOut_ == events_ / 10) onMilestone_();
        return key;
    }
    void discardTypedAhead() override {
        pending_.clear();
        discarded_ = true;
    }
    void recordTo(std::FILE* script) {
        script_ = script;
        if (script_) std::fprintf(script_, "%s\n", test::clockLine(clock_.time).c_str());
    }

    std::uint64_t handedOut() const { return handedOut_; }
    void startGame() { target_ = fixedSectors[static_cast<std::size_t>(below(static_cast<int>(fixedSectors.size())))]; }
    void atATenth(void (*milestone)()) { onMilestone_ = milestone; }

private:
    template <std::size_t n>
    void typeOneOf(const std::array<Answer, n>& answers) {
        int total = 0;
        for (const Answer& answer : answers) total += answer.weight;
        int pick = std::uniform_int_distribution<int>(0, total - 1)(random_);
        for (const Answer& answer : answers) {
            if ((pick -= answer.weight) < 0) {
                type(answer.text);
                break;
            }
        }
        pending_.push_back(Key::character(keycode::Enter));
    }

    void type(std::string_view text) {
        for (const char c : text) pending_.push_back(Key::character(static_cast<std::uint8_t>(c)));
    }

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    Key wildKey() {
        const int kind = below(100);
        if (kind < 60) return Key::character(static_cast<std::uint8_t>(32 + below(95)));
        if (kind < 75) return Key::character(static_cast<std::uint8_t>(below(32)));
        if (kind < 80) return Key::character(static_cast<std::uint8_t>(128 + below(128)));
        const KeyName name = namedKeys[static_cast<std::size_t>(below(static_cast<int>(namedKeys.size())))];
        const bool numbered = name == KeyName::Function || name == KeyName::ShiftFunction ||
                              name == KeyName::CtrlFunction || name == KeyName::AltFunction;
        if (numbered) return Key::named(name, static_cast<std::uint8_t>(1 + below(lastFunctionKey)));
        if (name == KeyName::Glyph) return Key::named(name, static_cast<std::uint8_t>(1 + below(31)));
        if (name == KeyName::Alt) return Key::named(name, static_cast<std::uint8_t>('a' + below(26)));
        return Key::named(name);
    }

    // The next few keys: an answer the page understands, or wild keys, now and then a break.
    void planKeys() {
        const Screen screen = state_ ? state_->screen : Screen::WelcomeScreen;
        if (screen == Screen::KeyWait || screen == Screen::MapScreen) {
            pending_.push_back(below(4) == 0 ? wildKey() : Key::character(' '));
            return;
        }
        const int kind = below(1000);
        if (kind < 1) {
            pending_.push_back(below(2) == 0 ? Key::character(keycode::CtrlC) : Key::named(KeyName::Break));
        } else if (kind < 5) {
            for (int i = 0; i < 300; ++i) pending_.push_back(Key::character(static_cast<std::uint8_t>('a' + i % 26)));
            pending_.push_back(Key::character(keycode::Enter));
        } else if (kind < 150) {
            for (int i = below(12); i >= 0; --i) pending_.push_back(wildKey());
            if (below(2) == 0) pending_.push_back(Key::character(keycode::Enter));
        } else {
            switch (screen) {
            case Screen::WelcomeScreen: typeOneOf(welcomeAnswers); break;
            case Screen::StatusScreen:
                if (below(2) == 0 && headForTarget()) break;
                typeOneOf(statusAnswers);
                break;
            case Screen::ModeScreen: typeOneOf(modeAnswers); break;
            case Screen::BattleScreen: typeOneOf(battleAnswers); break;
            case Screen::ItemMenu: typeOneOf(itemAnswers); break;
            case Screen::ShopScreen: typeOneOf(shopAnswers); break;
            case Screen::RepairOffer:
            case Screen::UpgradeOffer:
            case Screen::GameEnd: typeOneOf(offerAnswers); break;
            case Screen::KeyWait:
            case Screen::MapScreen: break; // answered above
            }
        }
    }

    // The move that brings the ship nearer to the game's target sector, if it is not there yet.
    bool headForTarget() {
        const ShipState& ship = state_->ship;
        std::string_view move;
        if (ship.posX > target_.x) move = "8";
        else if (ship.posX < target_.x) move = "9";
        else if (ship.posY > target_.y) move = "10";
        else if (ship.posY < target_.y) move = "11";
        else return false;
        type(move);
        pending_.push_back(Key::character(keycode::Enter));
        return true;
    }

    void record(Key key) {
        if (!script_) return;
        if (discarded_) std::fputs("pause\n", script_);
        discarded_ = false;
        std::fprintf(script_, "%s\n", test::keyLine(key).c_str());
        if (movingClock_) std::fprintf(script_, "%s\n", test::clockLine(clock_.time).c_str());
    }

    void moveClock() {
        TimeOfDay& t = clock_.time;
        t.hundredths += below(300);
        t.seconds += t.hundredths / 100;
        t.hundredths %= 100;
        t.minutes += t.seconds / 60;
        t.seconds %= 60;
        t.hours = (t.hours + t.minutes / 60) % 24;
        t.minutes %= 60;
    }

    std::uint64_t events_;
    std::mt19937_64 random_;
    const GameState*& state_;
    test::FixedClock& clock_;
    bool movingClock_;
    std::deque<Key> pending_;
    Sector target_ = fixedSectors[0];
    std::uint64_t handedOut_ = 0;
    void (*onMilestone_)() = nullptr;
    std::FILE* script_ = nullptr;
    bool discarded_ = false;
};

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long residentAtATenth = 0;
void noteMemoryAtATenth() { residentAtATenth = residentKilobytes(); }

struct Tally {
    std::uint64_t games = 0;
    std::uint64_t quits = 0;       // "quit" at the welcome page
    std::uint64_t gameEnds = 0;    // the two closing lines: quit from the menu
    std::uint64_t defeats = 0;     // the two closing lines after the armour fell to 0 or below
    std::uint64_t itemEnds = 0;    // an unusable choice in the item menu
    std::uint64_t breaks = 0;      // Ctrl+C or Ctrl+Break while an answer was typed
    std::uint64_t strangeEnds = 0; // none of these: a fault
    std::uint64_t objectivesBeaten = 0;
    std::uint64_t strongOpponentsMet = 0;
    std::uint64_t badStatus = 0;
};

bool pageShows(const ScreenModel& screen, std::string_view text) {
    for (int row = 1; row <= ScreenModel::rows; ++row) {
        if (screen.rowText(row).find(text) != std::string::npos) return true;
    }
    return false;
}

void countDepth(Tally& tally, const GameState& state) {
    if (state.objectiveState == 4) ++tally.objectivesBeaten;
    for (const Single landmark : {state.shuttleState, state.octopusState, state.hurricaneState, state.cycloneState}) {
        if (landmark == 0) ++tally.strongOpponentsMet;
    }
}

void countEnd(Tally& tally, const GameState& state, const ScreenModel& screen, int status) {
    if (status != 0) ++tally.badStatus;
    if (pageShows(screen, "*Break*")) {
        ++tally.breaks;
    } else if (state.screen == Screen::WelcomeScreen) {
        ++tally.quits;
    } else if (state.screen == Screen::ItemMenu) {
        ++tally.itemEnds;
    } else if (state.screen != Screen::GameEnd) {
        ++tally.strangeEnds;
    } else if (state.ship.armour <= 0) {
        ++tally.defeats;
    } else {
        ++tally.gameEnds;
    }
}

int usage() {
    std::fprintf(stderr, "usage: quellix_soak EVENTS fixed|moving [SEED] [--flat-memory] [--script FILE]\n");
    return 2;
}

} // namespace
} // namespace quellix::soak

int main(int argc, char** argv) {
    using namespace quellix;
    using namespace quellix::soak;
    if (argc < 3) return usage();
    std::uint64_t events = 0;
    std::uint64_t seed = 1;
    const std::string_view count = argv[1];
    if (std::from_chars(count.data(), count.data() + count.size(), events).ec != std::errc{}) return usage();
    const std::string_view clockMode = argv[2];
    if (clockMode != "fixed" && clockMode != "moving") return usage();
    bool flatMemory = false;
    const char* scriptPath = nullptr;
    for (int i = 3; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--flat-memory") {
            flatMemory = true;
        } else if (argument == "--script" && i + 1 < argc) {
            scriptPath = argv[++i];
        } else if (std::from_chars(argument.data(), argument.data() + argument.size(), seed).ec != std::errc{}) {
            return usage();
        }
    }

    const long residentAtStart = residentKilobytes();
    test::FixedClock clock;
    test::CountingDisplay display;
    const GameState* current = nullptr;
    MonkeyKeyboard keyboard(events, seed, current, clock, clockMode == "moving");
    keyboard.atATenth(noteMemoryAtATenth);
    std::FILE* script = nullptr;
    if (scriptPath) {
        script = std::fopen(scriptPath, "w");
        if (!script) {
            std::fprintf(stderr, "quellix_soak: cannot write %s\n", scriptPath);
            return 2;
        }
        keyboard.recordTo(script);
    }
    Tally tally;
    for (;;) {
        GameState state = startState();
        current = &state;
        keyboard.startGame();
        Console console(keyboard, clock, display);
        try {
            const int status = runScreenLoop(state, console);
            ++tally.games;
            countEnd(tally, state, console.screen(), status);
            countDepth(tally, state);
        } catch (const SoakDone&) {
            ++tally.games; // the last game, cut short
            countDepth(tally, state);
            break;
        }
    }
    const long residentAtEnd = residentKilobytes();
    if (script && std::fclose(script) != 0) {
        std::fprintf(stderr, "quellix_soak: cannot write %s\n", scriptPath);
        return 2;
    }

    std::printf("soak: %llu events, %s clock, seed %llu\n", static_cast<unsigned long long>(keyboard.handedOut()),
                std::string(clockMode).c_str(), static_cast<unsigned long long>(seed));
    std::printf("  games %llu: quit at welcome %llu, quit from the menu %llu, defeats %llu, item-menu ends %llu, "
                "breaks %llu; bells %d\n",
                static_cast<unsigned long long>(tally.games), static_cast<unsigned long long>(tally.quits),
                static_cast<unsigned long long>(tally.gameEnds), static_cast<unsigned long long>(tally.defeats),
                static_cast<unsigned long long>(tally.itemEnds), static_cast<unsigned long long>(tally.breaks),
                display.bells);
    std::printf("  strong opponents met %llu, objectives beaten %llu\n",
                static_cast<unsigned long long>(tally.strongOpponentsMet),
                static_cast<unsigned long long>(tally.objectivesBeaten));
    std::printf("  resident memory: %ld kB at the start, %ld kB after a tenth, %ld kB at the end\n", residentAtStart,
                residentAtATenth, residentAtEnd);

    if (tally.badStatus != 0 || tally.strangeEnds != 0) {
        std::printf("FAILED: %llu game(s) ended with a status other than 0, %llu in a way the game does not end\n",
                    static_cast<unsigned long long>(tally.badStatus),
                    static_cast<unsigned long long>(tally.strangeEnds));
        return 1;
    }
    constexpr long margin = 1024; // kB: allocator noise, not growth
    if (flatMemory && residentAtEnd - residentAtATenth > margin) {
        std::printf("FAILED: memory grew by %ld kB after the first tenth\n", residentAtEnd - residentAtATenth);
        return 1;
    }
    return 0;
}
