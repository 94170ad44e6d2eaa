#include "console/key_names.hpp"

#include <gtest/gtest.h>

#include <set>

namespace quellix {

namespace {

constexpr Key character(std::uint8_t code) { return Key::character(code); }
constexpr Key named(KeyName name, std::uint8_t byte = 0) { return Key::named(name, byte); }
constexpr Key unknown = Key::named(KeyName::Unknown);
using modifier::alt;
using modifier::ctrl;
using modifier::none;
using modifier::shift;

// Which key with which modifiers the game has: the one answer both decoders take.
TEST(KeyNames, KeyOfPress) {
    struct Row {
        const char* label;
        Key base;
        Modifiers held;
        Key key;
    };
    const Row rows[] = {
        {"Left alone", named(KeyName::Left), none, named(KeyName::Left)},
        {"Ctrl+Left", named(KeyName::Left), ctrl, named(KeyName::CtrlLeft)},
        {"Ctrl+PageDown", named(KeyName::PageDown), ctrl, named(KeyName::CtrlPageDown)},
        {"Shift+Left", named(KeyName::Left), shift, unknown},
        {"Ctrl+Up", named(KeyName::Up), ctrl, unknown},
        {"Ctrl+Shift+Left", named(KeyName::Left), ctrl | shift, unknown},
        {"Shift+F3", named(KeyName::Function, 3), shift, named(KeyName::ShiftFunction, 3)},
        {"Ctrl+F10", named(KeyName::Function, 10), ctrl, named(KeyName::CtrlFunction, 10)},
        {"Alt+F1", named(KeyName::Function, 1), alt, named(KeyName::AltFunction, 1)},
        {"F12 alone", named(KeyName::Function, 12), none, named(KeyName::Function, 12)},
        {"Shift+F11", named(KeyName::Function, 11), shift, unknown},
        {"Ctrl+Shift+F1", named(KeyName::Function, 1), ctrl | shift, unknown},
        {"Shift+Tab", character(9), shift, named(KeyName::ShiftTab)},
        {"Ctrl+Tab", character(9), ctrl, unknown},
        {"Shift+Enter", character(13), shift, character(13)},
        {"Ctrl+Enter", character(13), ctrl, character(13)},
        {"Ctrl+Shift+Enter", character(13), ctrl | shift, unknown},
        {"Ctrl+Backspace", character(8), ctrl, character(8)},
        {"Shift+Esc", character(27), shift, character(27)},
        {"Ctrl+Esc", character(27), ctrl, unknown},
        {"Alt+Enter", character(13), alt, unknown},
        {"Ctrl+a", character('a'), ctrl, character(1)},
        {"Ctrl+Shift+A", character('A'), ctrl | shift, character(1)},
        {"Ctrl+[", character('['), ctrl, character(27)},
        {"Ctrl+6", character('6'), ctrl, character(30)},
        {"Ctrl+Space", character(' '), ctrl, character(0)},
        {"Ctrl+1", character('1'), ctrl, unknown},
        {"Shift with a character, already in it", character('A'), shift, character('A')},
        {"Alt+x", character('x'), alt, named(KeyName::Alt, 'x')},
        {"Alt+Shift+X", character('X'), alt | shift, named(KeyName::Alt, 'X')},
        {"Alt+.", character('.'), alt, unknown},
        {"Ctrl+Alt+a", character('a'), ctrl | alt, unknown},
        {"Alt with a character beyond ASCII", character(0x82), alt, unknown},
        {"Ctrl with Unknown", unknown, ctrl, unknown},
        {"Shift+Break", named(KeyName::Break), shift, unknown},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(keyOfPress(row.base, row.held), row.key);
    }
}

// Every key has a name that reads back as that key, and no two keys share one; every key but
// Unknown and the glyph keys (typed as text) is made by some key pressed, and that press gives it
// back, but for the function keys beyond F10 with a modifier, which have names but no key a
// keyboard gives the game.
TEST(KeyNames, EveryKeyHasANameAndAPress) {
    std::set<std::string> names;
    for (const Key key : everyKey()) {
        SCOPED_TRACE(keyName(key));
        EXPECT_EQ(keyFromName(keyName(key)), key);
        EXPECT_TRUE(names.insert(keyName(key)).second) << "the name is taken";
        const std::optional<KeyPress> press = pressOf(key);
        ASSERT_EQ(press.has_value(), key != unknown && key.name != KeyName::Glyph);
        if (!press) continue;
        const bool unmade = (key.name == KeyName::ShiftFunction || key.name == KeyName::CtrlFunction ||
                             key.name == KeyName::AltFunction) &&
                            key.byte > lastModifiedFunctionKey;
        EXPECT_EQ(keyOfPress(press->base, press->modifiers), unmade ? unknown : key);
    }
    EXPECT_EQ(names.size(), 256u + 18 + 4 * lastFunctionKey + 62 + 31 + 1);
}

TEST(KeyNames, KeyOfACharacterTypedAsText) {
    EXPECT_EQ(keyOfCharacter(U'a'), character('a'));
    EXPECT_EQ(keyOfCharacter(U'é'), character(0x82));
    // A character whose byte is a control code is its glyph key, never the control key.
    EXPECT_EQ(keyOfCharacter(U'☺'), Key::named(KeyName::Glyph, 1));
    EXPECT_EQ(keyOfCharacter(U'♥'), Key::named(KeyName::Glyph, keycode::CtrlC));
    EXPECT_EQ(keyOfCharacter(U'▼'), Key::named(KeyName::Glyph, 31));
    EXPECT_EQ(keyOfCharacter(U'⌂'), character(127));
    EXPECT_EQ(keyOfCharacter(U' '), character(' '));
    EXPECT_EQ(keyOfCharacter(U'\x01'), unknown);
    EXPECT_EQ(keyOfCharacter(U'\x85'), unknown);
    EXPECT_EQ(keyOfCharacter(U'€'), unknown);
}

} // namespace
} // namespace quellix
