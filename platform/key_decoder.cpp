#include "platform/key_decoder.hpp"

#include "console/cp437.hpp"

#include <curses.h>

#include <algorithm>
#include <string>
#include <utility>

namespace quellix {
namespace {

constexpr int Esc = keycode::Esc;
constexpr int DeleteByte = 127; // what most terminals send for the Backspace key

struct LibraryKey {
    int code;
    Key key;
};

// The keys with a fixed code in the terminal library. The keypad's corner keys are the PC's
// Home, PgUp, End and PgDn.
constexpr std::array<LibraryKey, 17> libraryKeys{{
    {KEY_UP, Key::named(KeyName::Up)},
    {KEY_DOWN, Key::named(KeyName::Down)},
    {KEY_LEFT, Key::named(KeyName::Left)},
    {KEY_RIGHT, Key::named(KeyName::Right)},
    {KEY_HOME, Key::named(KeyName::Home)},
    {KEY_END, Key::named(KeyName::End)},
    {KEY_PPAGE, Key::named(KeyName::PageUp)},
    {KEY_NPAGE, Key::named(KeyName::PageDown)},
    {KEY_IC, Key::named(KeyName::Insert)},
    {KEY_DC, Key::named(KeyName::Delete)},
    {KEY_BTAB, Key::named(KeyName::ShiftTab)},
    {KEY_BACKSPACE, Key::character(keycode::Backspace)},
    {KEY_ENTER, Key::character(keycode::Enter)},
    {KEY_A1, Key::named(KeyName::Home)},
    {KEY_A3, Key::named(KeyName::PageUp)},
    {KEY_C1, Key::named(KeyName::End)},
    {KEY_C3, Key::named(KeyName::PageDown)},
}};

// The function keys, as the terminal library numbers them: F1 to F12, then the Shift, Ctrl and
// Alt forms in blocks of 12. Only the forms the console names are taken; the others are unknown.
struct FunctionBlock {
    int firstNumber; // KEY_F(firstNumber) is key 1 of the block
    int keys;
    KeyName name;
};

constexpr std::array<FunctionBlock, 4> functionBlocks{{
    {1, 12, KeyName::Function},
    {13, 10, KeyName::ShiftFunction},
    {25, 10, KeyName::CtrlFunction},
    {49, 10, KeyName::AltFunction},
}};

std::optional<Key> functionKey(int code) noexcept {
    for (const FunctionBlock& block : functionBlocks) {
        const int index = code - KEY_F(block.firstNumber);
        if (index >= 0 && index < block.keys) return Key::named(block.name, static_cast<std::uint8_t>(index + 1));
    }
    return std::nullopt;
}

constexpr Key unknown = Key::named(KeyName::Unknown);

constexpr bool isAsciiLetterOrDigit(int code) noexcept {
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}
constexpr bool isPrintableAscii(int code) noexcept { return code >= 0x20 && code < 0x7F; }
constexpr bool isByte(int code) noexcept { return code >= 0 && code <= 0xFF; }
// In a control sequence, parameter and intermediate bytes come before one final byte.
constexpr bool isSequenceMiddle(int code) noexcept { return code >= 0x20 && code <= 0x3F; }
constexpr bool isSequenceFinal(int code) noexcept { return code >= 0x40 && code <= 0x7E; }
constexpr bool isContinuationByte(int code) noexcept { return code >= 0x80 && code <= 0xBF; }

Key knownSequence(const std::string& bytes) noexcept {
    const auto* found = std::find_if(xtermKeySequences.begin(), xtermKeySequences.end(),
                                     [&](const KeySequence& sequence) { return sequence.bytes == bytes; });
    return found == xtermKeySequences.end() ? unknown : found->key;
}

// ESC [ has come: swallows the parameter and intermediate bytes up to the final one. A byte that
// cannot be part of the sequence ends it and is given back; the sequence so far is unknown.
Key controlSequence(KeyCodeSource& more) {
    std::string bytes = "\033[";
    for (;;) {
        const std::optional<int> next = more.nextIfWaiting();
        if (!next) return unknown;
        if (isSequenceFinal(*next)) {
            bytes.push_back(static_cast<char>(*next));
            return knownSequence(bytes);
        }
        if (!isSequenceMiddle(*next)) {
            more.giveBack(*next);
            return unknown;
        }
        bytes.push_back(static_cast<char>(*next));
    }
}

} // namespace

std::optional<int> libraryCodeOf(Key key) noexcept {
    const auto* found = std::find_if(libraryKeys.begin(), libraryKeys.end(),
                                     [&](const LibraryKey& entry) { return entry.key == key; });
    if (found == libraryKeys.end()) return std::nullopt;
    return found->code;
}

KeyDecoder::KeyDecoder(std::vector<ExtendedKeyCode> extended, TextEncoding encoding)
    : extended_(std::move(extended)), encoding_(encoding) {}

Key KeyDecoder::decode(int first, KeyCodeSource& more) const {
    if (!isByte(first)) return libraryKey(first);
    if (first == Esc) return afterEscape(more);
    if (first == DeleteByte || first == keycode::Backspace) return Key::character(keycode::Backspace);
    if (first >= 0x80) return textCharacter(first, more);
    return Key::character(static_cast<std::uint8_t>(first)); // printable, or a Ctrl code as its byte
}

Key KeyDecoder::libraryKey(int code) const noexcept {
    const auto* fixed = std::find_if(libraryKeys.begin(), libraryKeys.end(),
                                     [&](const LibraryKey& entry) { return entry.code == code; });
    if (fixed != libraryKeys.end()) return fixed->key;
    if (const std::optional<Key> function = functionKey(code)) return *function;
    const auto found = std::find_if(extended_.begin(), extended_.end(),
                                     [&](const ExtendedKeyCode& entry) { return entry.code == code; });
    return found == extended_.end() ? unknown : found->key;
}

// ESC has come. What follows at once tells the keys apart: nothing is the Esc key; a letter or
// digit is Alt with it; ESC [ and ESC O start a sequence that a key sends. Alt with anything else
// is one unknown key, swallowed whole, since a terminal sends it in one go: punctuation, a
// character beyond ASCII, a control key (Alt+Enter is ESC CR, Alt+Backspace ESC DEL), a named key
// (Alt+Shift+Tab is ESC ESC [ Z) and Alt+Esc. Keys typed apart come with a gap between them.
Key KeyDecoder::afterEscape(KeyCodeSource& more) const {
    const std::optional<int> next = more.nextIfWaiting();
    if (!next) return Key::character(keycode::Esc);
    const int code = *next;
    if (code == Esc) {
        afterEscape(more); // Alt with a key that begins with ESC itself
        return unknown;
    }
    if (!isByte(code) || code < 0x20 || code == DeleteByte) return unknown;
    if (code == '[') return controlSequence(more);
    if (code == 'O') {
        const std::optional<int> final = more.nextIfWaiting();
        if (!final) return Key::named(KeyName::Alt, 'O');
        if (!isSequenceFinal(*final)) {
            more.giveBack(*final);
            return Key::named(KeyName::Alt, 'O');
        }
        return knownSequence(std::string{"\033O"} + static_cast<char>(*final));
    }
    if (isAsciiLetterOrDigit(code)) return Key::named(KeyName::Alt, static_cast<std::uint8_t>(code));
    if (isPrintableAscii(code)) return unknown;
    textCharacter(code, more); // swallowed whole
    return unknown;
}

// A byte beyond ASCII starts a character. In UTF-8 it is the lead byte of two to four; the
// character becomes the code page byte with the same glyph. Malformed UTF-8 (a stray continuation
// byte, a missing one, an overlong form, a surrogate) and characters without a byte are unknown.
Key KeyDecoder::textCharacter(int lead, KeyCodeSource& more) const {
    if (encoding_ == TextEncoding::Ascii) return unknown;

    struct Form {
        int firstLead, lastLead, length, leadBits;
        char32_t smallest;
    };
    static constexpr std::array<Form, 3> forms{{
        {0xC2, 0xDF, 2, 0x1F, 0x80},
        {0xE0, 0xEF, 3, 0x0F, 0x800},
        {0xF0, 0xF4, 4, 0x07, 0x10000},
    }};
    const auto* form = std::find_if(forms.begin(), forms.end(),
                                    [&](const Form& f) { return lead >= f.firstLead && lead <= f.lastLead; });
    if (form == forms.end()) return unknown;

    char32_t character = static_cast<char32_t>(lead & form->leadBits);
    for (int i = 1; i < form->length; ++i) {
        const std::optional<int> next = more.nextIfWaiting();
        if (!next) return unknown;
        if (!isContinuationByte(*next)) {
            more.giveBack(*next);
            return unknown;
        }
        character = (character << 6) | static_cast<char32_t>(*next & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (character < form->smallest || surrogate || character > 0x10FFFF) return unknown;

    const std::optional<std::uint8_t> code = byteOfGlyph(character);
    return code ? Key::character(*code) : unknown;
}

} // namespace quellix
