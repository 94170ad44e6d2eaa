#include "game/screen_loop.hpp"

#include "game/screens.hpp"

#include <array>
#include <cstddef>

namespace quellix {
namespace {

struct ScreenRow {
    Screen screen;
    ScreenHandler handler;
};

// Each screen with its handler, in the order of the Screen enumeration: the loop finds a screen's
// row by its value.
constexpr std::array screens{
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

constexpr bool inEnumerationOrder() {
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (static_cast<std::size_t>(screens[i].screen) != i || screens[i].handler == nullptr) return false;
    }
    return true;
}
static_assert(inEnumerationOrder(), "row i holds screen i and its handler");
// UpgradeOffer is the last screen (game/screen.hpp).
static_assert(screens.size() == static_cast<std::size_t>(Screen::UpgradeOffer) + 1, "a row for every screen");

} // namespace

int runScreenLoop(GameState& state, Console& console) {
    Entry entry = Entry::Fresh;
    try {
        for (;;) {
            const Next next = screens[static_cast<std::size_t>(state.screen)].handler(state, console, entry);
            state.screen = next.screen;
            entry = next.entry;
        }
    } catch (const ProgramEnd& end) {
        console.present();
        return end.exitStatus;
    }
}

} // namespace quellix
