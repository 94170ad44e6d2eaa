// The key decoding behind the exports the page's script calls for each key event and each inserted
// text (page_bridge.cpp).
#include "web/page_keys.hpp"

#include "web/browser_key.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

namespace quellix::web {
namespace {

// The modifier bits the script packs into one number (site/typing_rules.mjs).
enum Modifier : int { Shift = 1, Ctrl = 2, Alt = 4, Meta = 8, AltGraph = 16, Composing = 32 };

std::vector<int>& answer(EventUse use, const std::vector<Key>& keys) {
    static std::vector<int> buffer;
    buffer.clear();
    buffer.push_back(static_cast<int>(use));
    buffer.push_back(static_cast<int>(keys.size()));
    for (const Key key : keys) buffer.push_back(codeOfKey(key));
    return buffer;
}

} // namespace

char* keyBuffer(int bytes) {
    static std::vector<char> buffer;
    if (bytes > 0 && buffer.size() < static_cast<std::size_t>(bytes)) buffer.resize(static_cast<std::size_t>(bytes));
    return buffer.data();
}

const int* decodeKeyEventAnswer(const char* text, int keyBytes, int codeBytes, int modifiers) {
    const BrowserKeyEvent event{
        .key = std::string_view(text, static_cast<std::size_t>(keyBytes)),
        .code = std::string_view(text + keyBytes, static_cast<std::size_t>(codeBytes)),
        .ctrl = (modifiers & Ctrl) != 0,
        .alt = (modifiers & Alt) != 0,
        .shift = (modifiers & Shift) != 0,
        .meta = (modifiers & Meta) != 0,
        .altGraph = (modifiers & AltGraph) != 0,
        .composing = (modifiers & Composing) != 0,
    };
    const DecodedEvent decoded = decodeKeyEvent(event);
    return answer(decoded.use, decoded.keys).data();
}

const int* decodeTextAnswer(const char* text, int bytes) {
    return answer(EventUse::Game, keysOfText(std::string_view(text, static_cast<std::size_t>(bytes)))).data();
}

} // namespace quellix::web
