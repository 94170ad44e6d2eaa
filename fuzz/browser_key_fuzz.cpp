// The page's key decoding on any key event and any inserted text. What it promises:
//   - every event and every text decodes, with no fault;
//   - an event the game takes gives at least one key, one it leaves to the browser or to inserted
//     text gives none;
//   - every key has a name that reads back as that key (console/key_names);
//   - a character is never a control key unless Ctrl is held: an event whose key value is one
//     printable character, without Ctrl, gives no control code (♥ is never Ctrl+C);
//   - inserted text gives one key per character (CR LF, a line end, one), Enter only for a line
//     end, Tab only for a tab, and never another control code;
//   - text cut between two characters decodes as its two parts do, one after the other.
//
// The input: its first byte holds the modifiers (Ctrl, Alt, Shift, Meta, AltGr, composing), its
// second picks a key value from the table below or, past the table, takes the value from the input;
// then the value and the physical key's code, parted by a zero byte. The same bytes after the first
// are also decoded as inserted text.
#include "console/key_names.hpp"
#include "console/utf8.hpp"
#include "fuzz/property_check.hpp"
#include "web/browser_key.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quellix;
using namespace quellix::fuzz;

constexpr std::array<std::string_view, 24> keyValues{
    "Enter",  "Backspace", "Tab",     "Escape",       "Delete", "Insert",        "ArrowLeft", "ArrowUp",
    "Home",   "PageDown",  "F1",      "F10",          "F11",    "F12",           "F13",       "Pause",
    "Cancel", "Dead",      "Process", "Unidentified", "Shift",  "AudioVolumeUp", "♥",         "ñ",
};

std::string names(const std::vector<Key>& keys) {
    std::string text;
    for (const Key key : keys) text += keyName(key) + " ";
    return text;
}

void checkNames(const std::vector<Key>& keys, std::string_view from) {
    for (const Key key : keys) {
        require(keyFromName(keyName(key)) == key, "every key has a name that reads back",
                [&] { return keyName(key) + " from " + visible(from); });
    }
}

bool isControlCode(Key key) { return key.name == KeyName::Character && key.byte < 0x20; }

// How many characters the page counts in `text`: a malformed byte is one, and CR LF is one line end.
std::size_t charactersIn(std::string_view text) {
    std::size_t count = 0;
    while (!text.empty()) {
        ++count;
        Utf8Decoder utf8;
        if (text.front() == '\r' && text.size() > 1 && text[1] == '\n') {
            text.remove_prefix(2);
            continue;
        }
        if (!utf8.begin(static_cast<unsigned char>(text.front())) || text.size() < utf8.length()) {
            text.remove_prefix(1);
            continue;
        }
        std::size_t taken = 1;
        while (taken < utf8.length() && utf8.add(static_cast<unsigned char>(text[taken]))) ++taken;
        text.remove_prefix(taken);
    }
    return count;
}

void checkText(std::string_view text) {
    const std::vector<Key> keys = keysOfText(text);
    checkNames(keys, text);
    require(keys.size() == charactersIn(text), "one key per character",
            [&] { return visible(text) + " gave " + names(keys); });
    bool lineEnd = false, tab = false;
    for (const char c : text) {
        lineEnd = lineEnd || c == '\r' || c == '\n';
        tab = tab || c == '\t';
    }
    for (const Key key : keys) {
        if (!isControlCode(key)) continue;
        const bool allowed = (key.byte == keycode::Enter && lineEnd) || (key.byte == keycode::Tab && tab);
        require(allowed, "text gives no control key but Enter for a line end and Tab for a tab",
                [&] { return visible(text) + " gave " + names(keys); });
    }
    // Cut between two characters: after a complete one (not inside CR LF).
    for (std::size_t cut = 1; cut < text.size() && cut < 64; ++cut) {
        const auto byte = static_cast<unsigned char>(text[cut]);
        if ((byte & 0xC0) == 0x80 || (text[cut - 1] == '\r' && text[cut] == '\n')) continue;
        const std::string_view before = text.substr(0, cut);
        if (charactersIn(before) + charactersIn(text.substr(cut)) != keys.size()) continue; // a malformed run
        std::vector<Key> parts = keysOfText(before);
        const std::vector<Key> after = keysOfText(text.substr(cut));
        parts.insert(parts.end(), after.begin(), after.end());
        require(parts == keys, "text cut between two characters decodes as its parts",
                [&] { return visible(text) + " cut at " + std::to_string(cut); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    checkText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

    BrowserKeyEvent event;
    const std::uint8_t held = data[0];
    event.ctrl = held & 1;
    event.alt = held & 2;
    event.shift = held & 4;
    event.meta = held & 8;
    event.altGraph = held & 16;
    event.composing = held & 32;
    const std::size_t parting = rest.find('\0');
    const std::string_view given = rest.substr(0, parting);
    event.code = parting == std::string_view::npos ? std::string_view() : rest.substr(parting + 1);
    event.key = data[1] < keyValues.size() ? keyValues[data[1]] : given;

    const DecodedEvent decoded = decodeKeyEvent(event);
    checkNames(decoded.keys, event.key);
    require((decoded.use == EventUse::Game) == !decoded.keys.empty(), "a key the game takes gives keys, any other none",
            [&] { return visible(event.key) + " gave " + names(decoded.keys); });

    Utf8Decoder utf8;
    const bool oneCharacter = !event.key.empty() && utf8.begin(static_cast<unsigned char>(event.key.front())) &&
                              utf8.length() == event.key.size() && [&] {
                                  for (std::size_t i = 1; i < event.key.size(); ++i)
                                      if (!utf8.add(static_cast<unsigned char>(event.key[i]))) return false;
                                  return utf8.character().has_value();
                              }();
    if (oneCharacter && !event.ctrl) {
        const char32_t c = *utf8.character();
        if (c >= 0x20 && c != 0x7F) {
            for (const Key key : decoded.keys) {
                require(!isControlCode(key), "a character without Ctrl is never a control key",
                        [&] { return visible(event.key) + " gave " + names(decoded.keys); });
            }
        }
    }
    return 0;
}
