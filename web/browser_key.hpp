#pragma once
// Key decoding for the page: a browser key event, or text the browser inserts, turned into the
// console's own keys, the same Key type the terminal's decoder produces.
//
// Pure: it sees only the event's fields, so it is tested natively with tables of events.
#include "console/key.hpp"

#include <string_view>
#include <vector>

namespace quellix {

// The fields of a KeyboardEvent (keydown) that decide which key it is.
struct BrowserKeyEvent {
    std::string_view key;  // the key's value: "a", "é", "Enter", "ArrowLeft", "Dead", "Process"
    std::string_view code; // the physical key: "KeyA", "Digit1", "Pause"
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool meta = false;
    bool altGraph = false;  // getModifierState("AltGraph"): AltGr, which some systems also flag as Ctrl+Alt
    bool composing = false; // isComposing: inside an input method's composition
};

// What the page does with one key event.
enum class EventUse : std::uint8_t {
    Game,    // the game's: the page stops the browser's own action and hands `keys` to the game
    Browser, // not a key of the game (a modifier alone, the system's and browser's own keys): left alone
    Text,    // a dead key or input method at work: the character it produces comes as inserted text
};

struct DecodedEvent {
    EventUse use = EventUse::Browser;
    std::vector<Key> keys;

    friend bool operator==(const DecodedEvent&, const DecodedEvent&) = default;
};

DecodedEvent decodeKeyEvent(const BrowserKeyEvent& event);

// Text that reaches the page without a key the game could name (a paste, composed input, an
// on-screen keyboard), as UTF-8: one key per character. A line end (CR, LF or CR LF) is Enter and a
// tab is Tab; a character beyond ASCII is the code page byte with the same glyph (a glyph key where
// that byte is a control code: ♥ is never Ctrl+C); any other control character, one without a byte,
// and malformed UTF-8 are unknown keys (the bell).
std::vector<Key> keysOfText(std::string_view utf8);

} // namespace quellix
