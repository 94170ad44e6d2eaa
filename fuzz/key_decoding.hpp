#pragma once
// Fuzz bytes to keys, so that a fuzzer can reach every key a keyboard can deliver.
//
// A byte below 0xFF is the character key of that byte. 0xFF starts a named key: the next byte picks
// the name (modulo the number of names), the byte after it gives the key's byte, kept in the range
// the name allows (a function key's number, a letter or digit for Alt, a control code for a glyph). So plain text is a
// key script as it stands, and a seed can be written as the line a player would type.
#include "console/devices.hpp"
#include "console/key.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quellix::fuzz {

inline constexpr std::uint8_t namedKeyEscape = 0xFF;
inline constexpr int keyNameCount = static_cast<int>(KeyName::Unknown) + 1;

inline constexpr std::array<char, 36> altCharacters{
    'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r',
    's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
};

constexpr Key namedKey(std::uint8_t nameByte, std::uint8_t byte) noexcept {
    const auto name = static_cast<KeyName>(nameByte % keyNameCount);
    switch (name) {
    case KeyName::Function:
    case KeyName::ShiftFunction:
    case KeyName::CtrlFunction:
    case KeyName::AltFunction: return Key::named(name, static_cast<std::uint8_t>(byte % lastFunctionKey + 1));
    case KeyName::Alt: return Key::named(name, static_cast<std::uint8_t>(altCharacters[byte % altCharacters.size()]));
    case KeyName::Glyph: return Key::named(name, static_cast<std::uint8_t>(byte % 31 + 1));
    case KeyName::Character: return Key::character(byte);
    default: return Key::named(name);
    }
}

// The clock of a whole-run input, from its first five bytes: four give the time of day it starts at,
// the fifth how many hundredths it moves on with each key (0 keeps it fixed).
struct RunClock {
    TimeOfDay start;
    int step = 0;
};
inline constexpr std::size_t runClockBytes = 5;

inline RunClock runClockOf(std::span<const std::uint8_t, runClockBytes> bytes) noexcept {
    return {{bytes[0] % 24, bytes[1] % 60, bytes[2] % 60, bytes[3] % 100}, bytes[4]};
}

// Decodes the whole input; an escape cut short at the end is dropped.
inline std::vector<Key> decodeKeys(std::span<const std::uint8_t> bytes) {
    std::vector<Key> keys;
    keys.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != namedKeyEscape) {
            keys.push_back(Key::character(bytes[i]));
        } else if (i + 2 < bytes.size()) {
            keys.push_back(namedKey(bytes[i + 1], bytes[i + 2]));
            i += 2;
        } else {
            break;
        }
    }
    return keys;
}

// Whether the line editor breaks on this key (Ctrl+C or Ctrl+Break).
constexpr bool isBreakKey(Key key) noexcept { return key.isCharacter(keycode::CtrlC) || key.name == KeyName::Break; }

} // namespace quellix::fuzz
