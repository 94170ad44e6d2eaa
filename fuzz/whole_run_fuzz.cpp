// Whole runs: any key script, from the start of a run to its end, never crashes or hangs, ends only
// in the ways the game has (the program's end with status 0, or the script running out), and keeps
// the game state's invariants before every key.
//
// The input's first five bytes set the clock (runClockOf), the rest are keys (key_decoding.hpp).
#include "fuzz/key_decoding.hpp"
#include "fuzz/property_check.hpp"
#include "game/screen_loop.hpp"
#include "tests/support/key_script.hpp"
#include "tests/support/rig.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quellix::fuzz {
namespace {

// A clock that moves on by a fixed step each time a key is handed out, as a key script's does.
class SteppingClock : public Clock {
public:
    explicit SteppingClock(RunClock clock) : time_(clock.start), step_(clock.step) {}

    TimeOfDay timeOfDay() override { return time_; }
    void pause(std::chrono::milliseconds) override {}
    void tick() { time_ = test::advancedBy(time_, step_); }

private:
    TimeOfDay time_;
    int step_;
};

// What must hold of the game state at every key, and between one key and the next.
class StateWatch {
public:
    explicit StateWatch(const GameState& state) : last_(state) { checkOne(state); }

    void check(const GameState& state, const std::string& when) {
        when_ = when;
        checkOne(state);
        const ShipState& ship = state.ship;
        const ShipState& was = last_.ship;
        require(ownedStays(was.ownsMiniLaser, ship.ownsMiniLaser) &&
                    ownedStays(was.ownsGuidedMissiles, ship.ownsGuidedMissiles) &&
                    ownedStays(was.ownsLightBombs, ship.ownsLightBombs) &&
                    ownedStays(was.ownsHeavyBombs, ship.ownsHeavyBombs) &&
                    ownedStays(was.ownsIonCannon, ship.ownsIonCannon),
                "an ownership flag never goes back to 0", when_);
        require(landmarkMoves(last_.shuttleState, state.shuttleState, 1, 0) &&
                    landmarkMoves(last_.octopusState, state.octopusState, 1, 0) &&
                    landmarkMoves(last_.hurricaneState, state.hurricaneState, 1, 0) &&
                    landmarkMoves(last_.cycloneState, state.cycloneState, 1, 0) &&
                    landmarkMoves(last_.objectiveState, state.objectiveState, 2, 4),
                "the landmarks move only from 1 to 0 and from 2 to 4", when_);
        last_ = state;
    }

private:
    static bool isFlag(Single value) { return value == 0 || value == 1; }
    static bool ownedStays(Single was, Single now) { return was == 0 || now == 1; }
    static bool landmarkMoves(Single was, Single now, Single from, Single to) {
        return now == was || (was == from && now == to);
    }

    void checkOne(const GameState& state) const {
        const ShipState& ship = state.ship;
        require(ship.mode == 5 || ship.mode == 4 || ship.mode == 3, "mode is 5, 4 or 3",
                "mode " + std::to_string(ship.mode) + when_);
        require(isFlag(ship.ownsMiniLaser) && isFlag(ship.ownsGuidedMissiles) && isFlag(ship.ownsLightBombs) &&
                    isFlag(ship.ownsHeavyBombs) && isFlag(ship.ownsIonCannon),
                "the ownership flags are 0 or 1", when_);
        require((state.shuttleState == 1 || state.shuttleState == 0) &&
                    (state.octopusState == 1 || state.octopusState == 0) &&
                    (state.hurricaneState == 1 || state.hurricaneState == 0) &&
                    (state.cycloneState == 1 || state.cycloneState == 0) &&
                    (state.objectiveState == 2 || state.objectiveState == 4),
                "the landmarks hold 1 or 0, the objective 2 or 4", when_);
        require(std::any_of(WeaponTable.begin(), WeaponTable.end(),
                            [&](const WeaponSpec& row) {
                                return ship.weaponName == row.name && ship.weaponSpeed == row.speed &&
                                       ship.weaponDamage == row.damage;
                            }),
                "the weapon fields hold one row of the weapon table",
                visible(ship.weaponName) + " " + std::to_string(ship.weaponSpeed) + " " +
                    std::to_string(ship.weaponDamage) + when_);
    }

    GameState last_;
    std::string when_;
};

// Checks the game state and the screen before handing out each scripted key; moves the clock on.
class CheckingKeyboard : public Keyboard {
public:
    CheckingKeyboard(test::ScriptedKeyboard& script, SteppingClock& clock, const GameState& state)
        : script_(script), clock_(clock), state_(state), watch_(state) {}
    void watch(const Console& console) { console_ = &console; }

    Key nextKey() override {
        const std::string when = " before key " + std::to_string(keysHandedOut_) + " on screen " +
                                 std::to_string(static_cast<int>(state_.screen));
        watch_.check(state_, when);
        const ScreenModel& screen = console_->screen();
        require(screen.cursorRow() >= 1 && screen.cursorRow() <= ScreenModel::printRows && screen.cursorColumn() >= 1 &&
                    screen.cursorColumn() <= ScreenModel::fullLineColumn,
                "the cursor stays in the print region", when);
        const Key key = script_.nextKey();
        ++keysHandedOut_;
        clock_.tick();
        return key;
    }
    void discardTypedAhead() override { script_.discardTypedAhead(); }
    void checkAtTheEnd() { watch_.check(state_, " at the end of the run"); }

private:
    test::ScriptedKeyboard& script_;
    SteppingClock& clock_;
    const GameState& state_;
    StateWatch watch_;
    const Console* console_ = nullptr;
    int keysHandedOut_ = 0;
};

bool pageShows(const ScreenModel& screen, std::string_view text) {
    for (int row = 1; row <= ScreenModel::rows; ++row) {
        if (screen.rowText(row).find(text) != std::string::npos) return true;
    }
    return false;
}

// The program ends by the quit word of the welcome page, the game's end, an unusable item choice, or
// a break while an answer is typed, never during a key wait.
void checkEnd(const GameState& state, const ScreenModel& screen, int status) {
    const std::string detail = "on screen " + std::to_string(static_cast<int>(state.screen));
    require(status == 0, "the program ends with status 0", detail + ", status " + std::to_string(status));
    const bool breakShown = pageShows(screen, "*Break*") && pageShows(screen, "Hit any key to return to system");
    switch (state.screen) {
    case Screen::WelcomeScreen:
    case Screen::ItemMenu: return;
    case Screen::GameEnd:
        require(pageShows(screen, "Hope you had fun playing Quellix"), "the game's end says goodbye", detail);
        return;
    case Screen::KeyWait:
    case Screen::MapScreen: propertyBroken("a key wait never ends the program", detail);
    case Screen::StatusScreen:
    case Screen::ModeScreen:
    case Screen::BattleScreen:
    case Screen::ShopScreen:
    case Screen::RepairOffer:
    case Screen::UpgradeOffer: require(breakShown, "only a break ends the program on this screen", detail); return;
    }
}

} // namespace
} // namespace quellix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quellix;
    using namespace quellix::fuzz;
    if (size < runClockBytes) return 0;
    const std::span input(data, size);
    SteppingClock clock(runClockOf(input.first<runClockBytes>()));

    test::ScriptedKeyboard script;
    for (const Key key : decodeKeys(input.subspan(runClockBytes))) script.press(key);

    GameState state = startState();
    CheckingKeyboard keyboard(script, clock, state);
    test::CountingDisplay display;
    Console console(keyboard, clock, display);
    keyboard.watch(console);
    try {
        const int status = runScreenLoop(state, console);
        checkEnd(state, console.screen(), status);
    } catch (const test::ScriptExhausted&) {
        // The script ran out while the game waited for a key: a run cut short, not an end.
    }
    keyboard.checkAtTheEnd();
    return 0;
}
