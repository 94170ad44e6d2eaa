// The key decoding the page's script calls for each key event and each inserted text. These are
// called while the game waits for a key, so they must never wait themselves. Each answer is a list
// of numbers in one buffer, valid until the next call: [use, count, key codes...].
#include "web/page_keys.hpp"

#include "web/browser_key.hpp"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace {

// The modifier bits the script packs into one number.
enum Modifier : int { Shift = 1, Ctrl = 2, Alt = 4, Meta = 8, AltGraph = 16, Composing = 32 };

std::vector<int>& answer(quellix::EventUse use, const std::vector<quellix::Key>& keys) {
    static std::vector<int> buffer;
    buffer.clear();
    buffer.push_back(static_cast<int>(use));
    buffer.push_back(static_cast<int>(keys.size()));
    for (const quellix::Key key : keys) buffer.push_back(quellix::web::codeOfKey(key));
    return buffer;
}

} // namespace

extern "C" {

// Where the script writes the UTF-8 of what it asks about; room for at least `bytes` bytes.
EMSCRIPTEN_KEEPALIVE char* quellix_key_buffer(int bytes) {
    static std::vector<char> buffer;
    if (bytes > 0 && buffer.size() < static_cast<std::size_t>(bytes)) buffer.resize(static_cast<std::size_t>(bytes));
    return buffer.data();
}

// The buffer holds the event's key value, then its code.
EMSCRIPTEN_KEEPALIVE const int* quellix_decode_key_event(const char* text, int keyBytes, int codeBytes, int modifiers) {
    const quellix::BrowserKeyEvent event{
        .key = std::string_view(text, static_cast<std::size_t>(keyBytes)),
        .code = std::string_view(text + keyBytes, static_cast<std::size_t>(codeBytes)),
        .ctrl = (modifiers & Ctrl) != 0,
        .alt = (modifiers & Alt) != 0,
        .shift = (modifiers & Shift) != 0,
        .meta = (modifiers & Meta) != 0,
        .altGraph = (modifiers & AltGraph) != 0,
        .composing = (modifiers & Composing) != 0,
    };
    const quellix::DecodedEvent decoded = quellix::decodeKeyEvent(event);
    return answer(decoded.use, decoded.keys).data();
}

EMSCRIPTEN_KEEPALIVE const int* quellix_decode_text(const char* text, int bytes) {
    return answer(quellix::EventUse::Game, quellix::keysOfText(std::string_view(text, static_cast<std::size_t>(bytes)))).data();
}

} // extern "C"
