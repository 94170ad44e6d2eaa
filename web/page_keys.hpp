#pragma once
// How a key crosses between the page's script and the game: one number, the key's name times 256
// plus its byte; and the key decoding behind the module's exports (page_bridge.hpp).
#include "console/key.hpp"

namespace quellix::web {

constexpr int codeOfKey(Key key) noexcept { return static_cast<int>(key.name) * 256 + key.byte; }

constexpr Key keyOfCode(int code) noexcept {
    const int name = code / 256;
    if (code < 0 || name > static_cast<int>(KeyName::Unknown)) return Key::named(KeyName::Unknown);
    return {static_cast<KeyName>(name), static_cast<std::uint8_t>(code % 256)};
}

// Called while the game waits for a key, so none of them waits. Each answer is a list of numbers
// in one buffer, valid until the next call: [use, count, key codes...].

// Where the page writes the UTF-8 of what it asks about; room for at least `bytes` bytes.
char* keyBuffer(int bytes);
// The buffer holds the event's key value, then its code; `modifiers` has the page's modifier bits.
const int* decodeKeyEventAnswer(const char* text, int keyBytes, int codeBytes, int modifiers);
const int* decodeTextAnswer(const char* text, int bytes);

} // namespace quellix::web
