#pragma once
// Every screen's handler, and the table the screen loop calls them through. Each takes the one GameState and the
// console, and returns what comes next.
#include "console/console.hpp"
#include "game/game_state.hpp"

#include <array>
#include <cstddef>

namespace quellix {

using ScreenHandler = Next (*)(GameState& state, Console& console, Entry entry);

Next welcomeScreen(GameState& state, Console& console, Entry entry);
Next statusScreen(GameState& state, Console& console, Entry entry);
Next modeScreen(GameState& state, Console& console, Entry entry);
Next keyWait(GameState& state, Console& console, Entry entry);
Next gameEnd(GameState& state, Console& console, Entry entry);
Next mapScreen(GameState& state, Console& console, Entry entry);
Next battleScreen(GameState& state, Console& console, Entry entry);
Next itemMenu(GameState& state, Console& console, Entry entry);
Next shopScreen(GameState& state, Console& console, Entry entry);
Next repairOffer(GameState& state, Console& console, Entry entry);
Next upgradeOffer(GameState& state, Console& console, Entry entry);

struct ScreenRow {
    Screen screen;
    ScreenHandler handler;
};

// Every screen with its handler, in the order of the Screen enumeration, which the loop indexes by.
inline constexpr std::array screenHandlers{
    ScreenRow{Screen::WelcomeScreen, welcomeScreen},
    ScreenRow{Screen::StatusScreen, statusScreen},
    ScreenRow{Screen::ModeScreen, modeScreen},
    ScreenRow{Screen::KeyWait, keyWait},
    ScreenRow{Screen::GameEnd, gameEnd},
    ScreenRow{Screen::MapScreen, mapScreen},
    ScreenRow{Screen::BattleScreen, battleScreen},
    ScreenRow{Screen::ItemMenu, itemMenu},
    ScreenRow{Screen::ShopScreen, shopScreen},
    ScreenRow{Screen::RepairOffer, repairOffer},
    ScreenRow{Screen::UpgradeOffer, upgradeOffer},
};

// Each row in its screen's place, and a row for every screen up to the last one: a screen added to the
// enumeration without its row here, or a row out of order, does not compile.
constexpr bool everyScreenInOrder() {
    for (std::size_t at = 0; at < screenHandlers.size(); ++at)
        if (static_cast<std::size_t>(screenHandlers[at].screen) != at) return false;
    return screenHandlers.size() == static_cast<std::size_t>(lastScreen) + 1;
}
static_assert(everyScreenInOrder(), "every Screen needs its row in screenHandlers, in the enumeration's order");

} // namespace quellix
