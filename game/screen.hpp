#pragma once
// The game's screens, and how the screen loop hands over from one to the next.

namespace quellix {

// UpgradeOffer stays last: the screen table of screen_loop.cpp counts to it.
enum class Screen {
    WelcomeScreen,
    StatusScreen,
    ModeScreen,
    KeyWait,
    GameEnd,
    MapScreen,
    BattleScreen,
    ItemMenu,
    ShopScreen,
    RepairOffer,
    UpgradeOffer,
};

// Whether a page begins with clearScreen (fresh) or is printed below the lines just printed.
enum class Entry { Fresh, Continued };

// What a handler or a battle step returns: the next screen and how it is entered.
struct Next {
    Screen screen = Screen::StatusScreen;
    Entry entry = Entry::Fresh;
    friend constexpr bool operator==(Next, Next) noexcept = default;
};

} // namespace quellix
