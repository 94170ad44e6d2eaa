#pragma once
// How a key crosses between the page's script and the game: one number, the key's name times 256
// plus its byte.
#include "console/key.hpp"

namespace quellix::web {

constexpr int codeOfKey(Key key) noexcept { return static_cast<int>(key.name) * 256 + key.byte; }

constexpr Key keyOfCode(int code) noexcept {
    const int name = code / 256;
    if (code < 0 || name > static_cast<int>(KeyName::Unknown)) return Key::named(KeyName::Unknown);
    return {static_cast<KeyName>(name), static_cast<std::uint8_t>(code % 256)};
}

} // namespace quellix::web
