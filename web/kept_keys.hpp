#pragma once
// The keys the page leaves to the browser before the game's module has loaded: the key values that
// the key decoding (browser_key.hpp) leaves to the browser, or to an input method, when pressed
// alone. The page cannot ask the decoding then, so the build writes them into the page
// (kept_keys_tool.cpp makes site/preload_keys.mjs).
#include <string_view>
#include <vector>

namespace quellix {

// Every named key value a browser gives (the UI Events key values, and older names some browsers
// still send), in one list.
const std::vector<std::string_view>& browserKeyValues();

// Those of browserKeyValues() that decodeKeyEvent, with no modifier held, does not hand to the
// game, in the list's order.
std::vector<std::string_view> keysKeptBeforeLoad();

} // namespace quellix
