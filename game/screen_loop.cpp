#include "game/screen_loop.hpp"

#include "game/screens.hpp"

#include <array>
#include <cstddef>

namespace quellix {
namespace {

// One handler a screen, in the order of the Screen enumeration.
constexpr std::array<ScreenHandler, 11> handlers{
    welcomeScreen, statusScreen, modeScreen, keyWait, gameEnd, mapScreen,
    battleScreen,  itemMenu,     shopScreen, repairOffer, upgradeOffer,
};
static_assert(static_cast<std::size_t>(Screen::UpgradeOffer) + 1 == handlers.size());

} // namespace

int runScreenLoop(GameState& state, Console& console) {
    Entry entry = Entry::Fresh;
    try {
        for (;;) {
            const Next next = handlers[static_cast<std::size_t>(state.screen)](state, console, entry);
            state.screen = next.screen;
            entry = next.entry;
        }
    } catch (const ProgramEnd& end) {
        console.present();
        return end.exitStatus;
    }
}

} // namespace quellix
