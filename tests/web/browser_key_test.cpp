#include "web/browser_key.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quellix {

void PrintTo(Key key, std::ostream* out) {
    *out << "Key{name " << static_cast<int>(key.name) << ", byte " << static_cast<int>(key.byte) << "}";
}

void PrintTo(const DecodedEvent& decoded, std::ostream* out) {
    *out << "use " << static_cast<int>(decoded.use) << ", keys {";
    for (Key key : decoded.keys) {
        PrintTo(key, out);
        *out << ' ';
    }
    *out << '}';
}

namespace {

constexpr Key character(std::uint8_t code) { return Key::character(code); }
constexpr Key named(KeyName name, std::uint8_t byte = 0) { return Key::named(name, byte); }
constexpr Key unknown = Key::named(KeyName::Unknown);

// An event as a browser reports it; the modifiers are added with the helpers below.
BrowserKeyEvent event(std::string_view key, std::string_view code = "") { return {.key = key, .code = code}; }
BrowserKeyEvent shift(BrowserKeyEvent e) {
    e.shift = true;
    return e;
}
BrowserKeyEvent ctrl(BrowserKeyEvent e) {
    e.ctrl = true;
    return e;
}
BrowserKeyEvent alt(BrowserKeyEvent e) {
    e.alt = true;
    return e;
}
BrowserKeyEvent meta(BrowserKeyEvent e) {
    e.meta = true;
    return e;
}
BrowserKeyEvent altGraph(BrowserKeyEvent e) {
    e.altGraph = true;
    return e;
}
BrowserKeyEvent composing(BrowserKeyEvent e) {
    e.composing = true;
    return e;
}

DecodedEvent game(Key key) { return {EventUse::Game, {key}}; }
const DecodedEvent browser{EventUse::Browser, {}};
const DecodedEvent laterAsText{EventUse::Text, {}};

struct Case {
    const char* label;
    BrowserKeyEvent event;
    DecodedEvent expected;
};

void expectDecoded(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(decodeKeyEvent(c.event), c.expected);
    }
}

// Every key of the line editor's table, as the browser names it, and each Ctrl alias beside it.
TEST(BrowserKey, LineEditorKeysAndTheirCtrlAliases) {
    expectDecoded({
        {"Enter", event("Enter", "Enter"), game(character(keycode::Enter))},
        {"keypad Enter", event("Enter", "NumpadEnter"), game(character(keycode::Enter))},
        {"Ctrl+M", ctrl(event("m", "KeyM")), game(character(keycode::Enter))},
        {"Backspace", event("Backspace", "Backspace"), game(character(keycode::Backspace))},
        {"Ctrl+H", ctrl(event("h", "KeyH")), game(character(keycode::Backspace))},
        {"Delete", event("Delete", "Delete"), game(named(KeyName::Delete))},
        {"Left", event("ArrowLeft", "ArrowLeft"), game(named(KeyName::Left))},
        {"Ctrl+]", ctrl(event("]", "BracketRight")), game(character(keycode::CtrlRightBracket))},
        {"Right", event("ArrowRight", "ArrowRight"), game(named(KeyName::Right))},
        {"Ctrl+\\", ctrl(event("\\", "Backslash")), game(character(keycode::CtrlBackslash))},
        {"Home", event("Home", "Home"), game(named(KeyName::Home))},
        {"Ctrl+K", ctrl(event("k", "KeyK")), game(character(keycode::CtrlK))},
        {"End", event("End", "End"), game(named(KeyName::End))},
        {"Ctrl+N", ctrl(event("n", "KeyN")), game(character(keycode::CtrlN))},
        {"Ctrl+Left", ctrl(event("ArrowLeft", "ArrowLeft")), game(named(KeyName::CtrlLeft))},
        {"Ctrl+B", ctrl(event("b", "KeyB")), game(character(keycode::CtrlB))},
        {"Ctrl+Right", ctrl(event("ArrowRight", "ArrowRight")), game(named(KeyName::CtrlRight))},
        {"Ctrl+F", ctrl(event("f", "KeyF")), game(character(keycode::CtrlF))},
        {"Ctrl+End", ctrl(event("End", "End")), game(named(KeyName::CtrlEnd))},
        {"Ctrl+E", ctrl(event("e", "KeyE")), game(character(keycode::CtrlE))},
        {"Esc", event("Escape", "Escape"), game(character(keycode::Esc))},
        {"Ctrl+U", ctrl(event("u", "KeyU")), game(character(keycode::CtrlU))},
        {"Ctrl+[ is Esc too", ctrl(event("[", "BracketLeft")), game(character(keycode::Esc))},
        {"Insert", event("Insert", "Insert"), game(named(KeyName::Insert))},
        {"Ctrl+R", ctrl(event("r", "KeyR")), game(character(keycode::CtrlR))},
        {"Tab", event("Tab", "Tab"), game(character(keycode::Tab))},
        {"Ctrl+I", ctrl(event("i", "KeyI")), game(character(keycode::Tab))},
        {"Ctrl+J", ctrl(event("j", "KeyJ")), game(character(keycode::LineFeed))},
        {"Ctrl+T", ctrl(event("t", "KeyT")), game(character(keycode::CtrlT))},
        {"Ctrl+C", ctrl(event("c", "KeyC")), game(character(keycode::CtrlC))},
        {"Ctrl+G", ctrl(event("g", "KeyG")), game(character(keycode::CtrlG))},
        {"Ctrl+L", ctrl(event("l", "KeyL")), game(character(keycode::CtrlL))},
        {"Ctrl+^ as Ctrl+Shift+6", ctrl(shift(event("^", "Digit6"))), game(character(keycode::CtrlCaret))},
        {"Ctrl+6", ctrl(event("6", "Digit6")), game(character(keycode::CtrlCaret))},
        {"Ctrl+_ as Ctrl+Shift+-", ctrl(shift(event("_", "Minus"))), game(character(keycode::CtrlUnderscore))},
        {"Ctrl+@ as Ctrl+Space", ctrl(event(" ", "Space")), game(character(0))},
        {"Ctrl with a capital letter", ctrl(shift(event("T", "KeyT"))), game(character(keycode::CtrlT))},
        {"Ctrl with a letter of a layout beyond ASCII", ctrl(event("е", "KeyT")), game(character(keycode::CtrlT))},
        {"Ctrl with a key that has no control code", ctrl(event("1", "Digit1")), game(unknown)},
        {"Ctrl+Break: the Pause key", event("Pause", "Pause"), game(named(KeyName::Break))},
        {"Ctrl+Break: Ctrl with the Pause key", ctrl(event("Cancel", "Pause")), game(named(KeyName::Break))},
    });
}

TEST(BrowserKey, FunctionKeysAndTheirForms) {
    expectDecoded({
        {"F1", event("F1", "F1"), game(named(KeyName::Function, 1))},
        {"F10", event("F10", "F10"), game(named(KeyName::Function, 10))},
        {"Shift+F1", shift(event("F1", "F1")), game(named(KeyName::ShiftFunction, 1))},
        {"Shift+F10", shift(event("F10", "F10")), game(named(KeyName::ShiftFunction, 10))},
        {"Ctrl+F5 (no reload)", ctrl(event("F5", "F5")), game(named(KeyName::CtrlFunction, 5))},
        {"F5 (no reload)", event("F5", "F5"), game(named(KeyName::Function, 5))},
        {"Alt+F4", alt(event("F4", "F4")), game(named(KeyName::AltFunction, 4))},
        {"Ctrl+Shift+F1", ctrl(shift(event("F1", "F1"))), game(unknown)},
        {"F11 stays the browser's", event("F11", "F11"), browser},
        {"F12 stays the browser's", event("F12", "F12"), browser},
        {"F0 is no key", event("F0"), game(unknown)},
        {"F01 is no key", event("F01"), game(unknown)},
    });
}

TEST(BrowserKey, AltWithALetterOrDigit) {
    expectDecoded({
        {"Alt+x", alt(event("x", "KeyX")), game(named(KeyName::Alt, 'x'))},
        {"Alt+Shift+X", alt(shift(event("X", "KeyX"))), game(named(KeyName::Alt, 'X'))},
        {"Alt+7", alt(event("7", "Digit7")), game(named(KeyName::Alt, '7'))},
        {"Option+a as a Mac types it", alt(event("å", "KeyA")), game(named(KeyName::Alt, 'a'))},
        {"Alt with punctuation", alt(event(";", "Semicolon")), game(unknown)},
        {"Alt+Enter", alt(event("Enter", "Enter")), game(unknown)},
        {"Alt+Backspace", alt(event("Backspace", "Backspace")), game(unknown)},
        {"Alt+Left", alt(event("ArrowLeft", "ArrowLeft")), game(unknown)},
    });
}

TEST(BrowserKey, OtherNamedKeys) {
    expectDecoded({
        {"Up", event("ArrowUp", "ArrowUp"), game(named(KeyName::Up))},
        {"Down", event("ArrowDown", "ArrowDown"), game(named(KeyName::Down))},
        {"PgUp", event("PageUp", "PageUp"), game(named(KeyName::PageUp))},
        {"PgDn", event("PageDown", "PageDown"), game(named(KeyName::PageDown))},
        {"Ctrl+Home", ctrl(event("Home", "Home")), game(named(KeyName::CtrlHome))},
        {"Ctrl+PgUp", ctrl(event("PageUp", "PageUp")), game(named(KeyName::CtrlPageUp))},
        {"Ctrl+PgDn", ctrl(event("PageDown", "PageDown")), game(named(KeyName::CtrlPageDown))},
        {"Shift+Tab", shift(event("Tab", "Tab")), game(named(KeyName::ShiftTab))},
        {"Ctrl+Tab", ctrl(event("Tab", "Tab")), game(unknown)},
        {"Shift+Enter", shift(event("Enter", "Enter")), game(character(keycode::Enter))},
        {"Ctrl+Backspace", ctrl(event("Backspace", "Backspace")), game(character(keycode::Backspace))},
        {"Shift+Left", shift(event("ArrowLeft", "ArrowLeft")), game(unknown)},
        {"Ctrl+Up", ctrl(event("ArrowUp", "ArrowUp")), game(unknown)},
        {"Ctrl+Shift+Left", ctrl(shift(event("ArrowLeft", "ArrowLeft"))), game(unknown)},
        {"keypad 5 without Num Lock", event("Clear", "Numpad5"), game(unknown)},
        {"the old name Esc", event("Esc"), game(character(keycode::Esc))},
        {"a key name the game does not know", event("Undo", "Undo"), game(unknown)},
        {"Shift+Insert pastes", shift(event("Insert", "Insert")), browser},
        {"Ctrl+Insert copies", ctrl(event("Insert", "Insert")), browser},
        {"Ctrl+Shift+V pastes", ctrl(shift(event("V", "KeyV"))), browser},
        {"Ctrl+Shift+C copies", ctrl(shift(event("C", "KeyC"))), browser},
    });
}

TEST(BrowserKey, KeysThatStayTheBrowsers) {
    expectDecoded({
        {"Shift alone", shift(event("Shift", "ShiftLeft")), browser},
        {"Ctrl alone", ctrl(event("Control", "ControlLeft")), browser},
        {"AltGr alone", event("AltGraph", "AltRight"), browser},
        {"Caps Lock", event("CapsLock", "CapsLock"), browser},
        {"Meta with a letter", meta(event("c", "KeyC")), browser},
        {"Meta with a key the game uses", meta(event("Enter", "Enter")), browser},
        {"volume", event("AudioVolumeUp", "AudioVolumeUp"), browser},
        {"browser back", event("BrowserBack", "BrowserBack"), browser},
        {"media", event("MediaPlayPause", "MediaPlayPause"), browser},
    });
}

TEST(BrowserKey, CharactersToTheirCodePageBytes) {
    expectDecoded({
        {"a letter", event("a", "KeyA"), game(character('a'))},
        {"Shift with a letter", shift(event("Q", "KeyQ")), game(character('Q'))},
        {"a blank", event(" ", "Space"), game(character(' '))},
        {"a digit on the keypad", event("7", "Numpad7"), game(character('7'))},
        {"punctuation", shift(event("\"", "Quote")), game(character('"'))},
        {"e acute", event("é", "Digit2"), game(character(0x82))},
        {"sharp s", event("ß", "Minus"), game(character(0xE1))},
        {"pound sign", shift(event("£", "Digit3")), game(character(0x9C))},
        // A character whose byte is a control code is that character, never the control key.
        {"the glyph of a control code", event("☺"), game(named(KeyName::Glyph, 0x01))},
        {"a heart is no Ctrl+C", event("♥", "KeyH"), game(named(KeyName::Glyph, keycode::CtrlC))},
        {"an eighth note is no Enter", event("♪"), game(named(KeyName::Glyph, keycode::Enter))},
        {"an inverse bullet is no Backspace", event("◘"), game(named(KeyName::Glyph, keycode::Backspace))},
        {"a leftwards arrow is no Esc", event("←"), game(named(KeyName::Glyph, keycode::Esc))},
        {"AltGr with a heart", altGraph(event("♥", "KeyH")), game(named(KeyName::Glyph, keycode::CtrlC))},
        {"euro sign: no byte", event("€", "KeyE"), game(unknown)},
        {"emoji: no byte", event("🚀"), game(unknown)},
        {"a key that types two characters", event("ña"),
         DecodedEvent{EventUse::Game, {character(0xA4), character('a')}}},
        {"AltGr with a key", altGraph(ctrl(alt(event("@", "KeyQ")))), game(character('@'))},
        {"AltGr reported only as Ctrl+Alt", ctrl(alt(event("{", "Digit7"))), game(character('{'))},
        {"Ctrl+Alt with a letter", ctrl(alt(event("a", "KeyA"))), game(unknown)},
        {"a control character as a key value", event("\x01"), game(unknown)},
        {"malformed UTF-8 as a key value", event("\xC3"), game(unknown)},
    });
}

TEST(BrowserKey, DeadKeysAndInputMethodsWaitForTheirText) {
    expectDecoded({
        {"a dead key", event("Dead", "BracketLeft"), laterAsText},
        {"an input method's key", event("Process", "KeyK"), laterAsText},
        {"inside a composition", composing(event("a", "KeyA")), laterAsText},
        {"an on-screen keyboard's key", event("Unidentified"), laterAsText},
        // After a dead key, the next key's value is the character the two make.
        {"the key after a dead key", event("ê", "KeyE"), game(character(0x88))},
    });
}

TEST(BrowserKey, TextTypesOneKeyPerCharacter) {
    struct TextCase {
        const char* label;
        std::string text;
        std::vector<Key> keys;
    };
    const std::vector<TextCase> cases{
        {"nothing", "", {}},
        {"plain", "hi 5", {character('h'), character('i'), character(' '), character('5')}},
        {"composed", "ça", {character(0x87), character('a')}},
        {"line ends: CR, LF and CR LF are one Enter each",
         "a\rb\nc\r\nd",
         {character('a'), character(13), character('b'), character(13), character('c'), character(13), character('d')}},
        {"two line ends", "\n\n", {character(13), character(13)}},
        {"a tab", "\t", {character(keycode::Tab)}},
        {"other control characters ring the bell",
         std::string{"\x03\x1b\x7f\x00", 4},
         {unknown, unknown, unknown, unknown}},
        {"C1 control", "\u0085", {unknown}},
        {"emoji and a flag", "🙂🇩🇪", {unknown, unknown, unknown}},
        {"box drawing", "╔═╗", {character(0xC9), character(0xCD), character(0xBB)}},
        {"pasted glyphs of control codes are those characters, no break, Enter, Backspace or Esc",
         "♥♪◘←",
         {named(KeyName::Glyph, keycode::CtrlC), named(KeyName::Glyph, keycode::Enter),
          named(KeyName::Glyph, keycode::Backspace), named(KeyName::Glyph, keycode::Esc)}},
        {"a stray continuation byte and a cut-off character",
         "\x80x\xE2\x82",
         {unknown, character('x'), unknown, unknown}},
        {"an overlong form", "\xC0\xAF", {unknown, unknown}},
        {"a surrogate written as UTF-8", "\xED\xA0\x80", {unknown}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(keysOfText(c.text), c.keys);
    }
}

TEST(BrowserKey, ALongPasteIsAKeyPerCharacter) {
    const std::string paste(10'000, 'x');
    const std::vector<Key> keys = keysOfText(paste);
    ASSERT_EQ(keys.size(), paste.size());
    EXPECT_EQ(keys.front(), character('x'));
    EXPECT_EQ(keys.back(), character('x'));
}

} // namespace
} // namespace quellix
