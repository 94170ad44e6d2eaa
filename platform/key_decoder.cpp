#include "platform/key_decoder.hpp"

#include "console/key_names.hpp"
#include "console/utf8.hpp"

#include <curses.h>

#include <algorithm>
#include <string>
#include <utility>

namespace quellix {
namespace {

constexpr int Esc = keycode::Esc;
constexpr int DeleteByte = 127; // what most terminals send for the Backspace key
constexpr int Bell = 7, Cancel = 0x18, Substitute = 0x1A;

// The longest control sequence kept to be read as a key: far more than any key sends. A longer
// one is no key, and is read to its end without being kept.
constexpr std::size_t longestSequence = 32;
// A terminal's string is read to its end however long it is, and kept nowhere. Where its bytes stop
// coming before its end, it is given up after this many escape delays without one.
constexpr int stringPatience = 10;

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

// The function keys, as the terminal library numbers them: F1 to F12 (a PC keyboard's), then the
// Shift, Ctrl and Alt forms in blocks of 12. Only the forms the console names are taken (key.hpp);
// the others are unknown.
constexpr int pcFunctionKeys = 12;

struct FunctionBlock {
    int firstNumber; // KEY_F(firstNumber) is key 1 of the block
    int keys;
    KeyName name;
};

constexpr std::array<FunctionBlock, 4> functionBlocks{{
    {1, std::min<int>(lastFunctionKey, pcFunctionKeys), KeyName::Function},
    {1 + pcFunctionKeys, lastModifiedFunctionKey, KeyName::ShiftFunction},
    {1 + 2 * pcFunctionKeys, lastModifiedFunctionKey, KeyName::CtrlFunction},
    {1 + 4 * pcFunctionKeys, lastModifiedFunctionKey, KeyName::AltFunction},
}};

std::optional<Key> functionKey(int code) noexcept {
    for (const FunctionBlock& block : functionBlocks) {
        const int index = code - KEY_F(block.firstNumber);
        if (index >= 0 && index < block.keys) return Key::named(block.name, static_cast<std::uint8_t>(index + 1));
    }
    return std::nullopt;
}

constexpr Key unknown = Key::named(KeyName::Unknown);

constexpr bool isPrintableAscii(int code) noexcept { return code >= 0x20 && code < 0x7F; }
constexpr bool isByte(int code) noexcept { return code >= 0 && code <= 0xFF; }
// In a control sequence, parameter and intermediate bytes come before one final byte.
constexpr bool isSequenceMiddle(int code) noexcept { return code >= 0x20 && code <= 0x3F; }
constexpr bool isSequenceFinal(int code) noexcept { return code >= 0x40 && code <= 0x7E; }

constexpr Modifiers allModifiers = modifier::shift | modifier::alt | modifier::ctrl;

// Alt held with a key that sends a sequence or a code of its own (ESC and the key's bytes): the
// game names only Alt+F1 to F10 so.
Key withAlt(Key key) noexcept {
    if (key.name == KeyName::Character) return unknown;
    return keyOfPress(key, modifier::alt);
}

constexpr Key functionNumber(int number) noexcept {
    return Key::named(KeyName::Function, static_cast<std::uint8_t>(number));
}

// The number before ~ in ESC [ n ~: the VT220's editing keys (Find and Select stand where a PC
// keyboard has Home and End), rxvt's Home and End, and the function keys with the VT220's gaps.
// The VT220's F13 to F20 come from Shift+F3 to Shift+F10 of a PC keyboard (Shift+F1 and Shift+F2
// send F11 and F12).
std::optional<KeyPress> tildeKey(int number) noexcept {
    switch (number) {
    case 1:
    case 7: return KeyPress{Key::named(KeyName::Home)};
    case 2: return KeyPress{Key::named(KeyName::Insert)};
    case 3: return KeyPress{Key::named(KeyName::Delete)};
    case 4:
    case 8: return KeyPress{Key::named(KeyName::End)};
    case 5: return KeyPress{Key::named(KeyName::PageUp)};
    case 6: return KeyPress{Key::named(KeyName::PageDown)};
    default: break;
    }
    struct Run {
        int firstNumber, lastNumber, firstKey;
    };
    static constexpr std::array<Run, 6> runs{{
        {11, 15, 1},
        {17, 21, 6},
        {23, 24, 11},
        {25, 26, 13},
        {28, 29, 15},
        {31, 34, 17},
    }};
    for (const Run& run : runs) {
        if (number < run.firstNumber || number > run.lastNumber) continue;
        const int key = run.firstKey + number - run.firstNumber;
        if (key > pcFunctionKeys) return KeyPress{functionNumber(key - 10), modifier::shift};
        return KeyPress{functionNumber(key)};
    }
    return std::nullopt;
}

// The final letter of ESC [ or ESC O with or without a modifier parameter.
std::optional<Key> letterKey(char final) noexcept {
    switch (final) {
    case 'A': return Key::named(KeyName::Up);
    case 'B': return Key::named(KeyName::Down);
    case 'C': return Key::named(KeyName::Right);
    case 'D': return Key::named(KeyName::Left);
    case 'H': return Key::named(KeyName::Home);
    case 'F': return Key::named(KeyName::End);
    case 'P': return functionNumber(1);
    case 'Q': return functionNumber(2);
    case 'R': return functionNumber(3);
    case 'S': return functionNumber(4);
    default: return std::nullopt;
    }
}

// rxvt's arrows with a modifier: ESC [ a-d with Shift, ESC O a-d with Ctrl.
std::optional<Key> rxvtArrow(char final) noexcept {
    switch (final) {
    case 'a': return Key::named(KeyName::Up);
    case 'b': return Key::named(KeyName::Down);
    case 'c': return Key::named(KeyName::Right);
    case 'd': return Key::named(KeyName::Left);
    default: return std::nullopt;
    }
}

// The application keypad (ESC O and a letter), each key as it acts with NumLock off; the operator
// keys and Enter type what they show.
std::optional<Key> keypadKey(char final) noexcept {
    switch (final) {
    case 'p': return Key::named(KeyName::Insert);
    case 'q': return Key::named(KeyName::End);
    case 'r': return Key::named(KeyName::Down);
    case 's': return Key::named(KeyName::PageDown);
    case 't': return Key::named(KeyName::Left);
    case 'v': return Key::named(KeyName::Right);
    case 'w': return Key::named(KeyName::Home);
    case 'x': return Key::named(KeyName::Up);
    case 'y': return Key::named(KeyName::PageUp);
    case 'n': return Key::named(KeyName::Delete);
    case 'M': return Key::character(keycode::Enter);
    case 'j': return Key::character('*');
    case 'k': return Key::character('+');
    case 'l': return Key::character(',');
    case 'm': return Key::character('-');
    case 'o': return Key::character('/');
    case 'X': return Key::character('=');
    default: return std::nullopt;
    }
}

// Numbers separated by semicolons, an empty one as 1 (what xterm's forms mean by it); nothing when
// the text holds anything else.
std::optional<std::vector<int>> parameters(std::string_view text) {
    std::vector<int> numbers{0};
    bool digits = false;
    for (const char c : text) {
        if (c == ';') {
            if (!digits) numbers.back() = 1;
            numbers.push_back(0);
            digits = false;
        } else if (c >= '0' && c <= '9') {
            if (numbers.back() > 1000) return std::nullopt;
            numbers.back() = numbers.back() * 10 + (c - '0');
            digits = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) numbers.back() = 1;
    if (text.empty()) numbers.clear();
    return numbers;
}

// A modifier parameter: 1 + the modifiers, Meta and the like (above 8) not among them.
std::optional<Modifiers> modifiersOf(int parameter) noexcept {
    if (parameter < 1 || parameter - 1 > static_cast<int>(allModifiers)) return std::nullopt;
    return static_cast<Modifiers>(parameter - 1);
}

std::optional<Key> decodeSequence(char introducer, std::string_view middle, char final) {
    const std::optional<std::vector<int>> numbers = parameters(middle);
    if (!numbers) return unknown; // private parameters, intermediates: no key of ours
    const std::vector<int>& p = *numbers;

    if (final == '~' || final == '$' || final == '^' || final == '@') {
        if (introducer != '[' || p.empty() || p.size() > 2) return unknown;
        std::optional<KeyPress> key = tildeKey(p[0]);
        if (!key) return unknown;
        if (p.size() == 2) {
            const std::optional<Modifiers> modifiers = modifiersOf(p[1]);
            if (!modifiers) return unknown;
            key->modifiers |= *modifiers;
        }
        if (final == '$') key->modifiers |= modifier::shift;
        if (final == '^') key->modifiers |= modifier::ctrl;
        if (final == '@') key->modifiers |= modifier::ctrl | modifier::shift;
        return keyOfPress(key->base, key->modifiers);
    }

    // The modifier: ESC [ 1 ; m X, or ESC O m X (the older form) and ESC [ m X.
    Modifiers modifiers = modifier::none;
    if (p.size() == 2 && p[0] == 1) {
        const std::optional<Modifiers> given = modifiersOf(p[1]);
        if (!given) return unknown;
        modifiers = *given;
    } else if (p.size() == 1) {
        const std::optional<Modifiers> given = modifiersOf(p[0]);
        if (!given) return unknown;
        modifiers = *given;
    } else if (!p.empty()) {
        return unknown;
    }

    if (const std::optional<Key> key = letterKey(final)) return keyOfPress(*key, modifiers);
    if (const std::optional<Key> arrow = rxvtArrow(final)) {
        return keyOfPress(*arrow, modifiers | (introducer == '[' ? modifier::shift : modifier::ctrl));
    }
    if (introducer == '[' && final == 'Z') return modifiers == 0 ? Key::named(KeyName::ShiftTab) : unknown;
    if (introducer == 'O') {
        if (const std::optional<Key> key = keypadKey(final)) return modifiers == 0 ? *key : unknown;
    }
    return unknown;
}

// ESC [, a number and $: rxvt's Shift form of a key, which ends with an intermediate byte.
bool isRxvtShiftForm(std::string_view bytes) {
    if (bytes.size() < 4 || bytes[1] != '[' || bytes.back() != '$') return false;
    const std::string_view number = bytes.substr(2, bytes.size() - 3);
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The old mouse report, ESC [ M, has three fields after it: the button, the column and the row,
// each 32 more than its value, so never a control code; in the UTF-8 form (xterm's mode 1005) a
// field past 95 takes two bytes. (The plain form of a pane wider than 161 columns and taller than 95
// rows sends a column and a row that read as one such character: that report is taken for the UTF-8
// form, and its end swallows the byte after it.) A field of 127 is DEL, which the terminal library hands over as
// KEY_BACKSPACE where the description's Backspace sends it. Anything else ends it and is given back.
void swallowMouseReport(KeyCodeSource& more) {
    for (int field = 0; field < 3; ++field) {
        const std::optional<int> next = more.nextOfKey();
        if (!next) return;
        if (*next == KEY_BACKSPACE) continue;
        if (!isByte(*next) || *next < 0x20) {
            more.giveBack(*next);
            return;
        }
        if (*next >= 0xC2 && *next <= 0xDF) {
            const std::optional<int> second = more.nextIfWaiting();
            if (second && (*second < 0x80 || *second > 0xBF)) more.giveBack(*second);
        }
    }
}

// The other mouse reports: ESC [ < b ; x ; y and M or m (SGR, mode 1006) and ESC [ b ; x ; y M
// (urxvt, mode 1015).
bool isMouseReport(std::string_view bytes) {
    if (bytes.size() < 4 || bytes[1] != '[') return false;
    const char final = bytes.back();
    std::string_view middle = bytes.substr(2, bytes.size() - 3);
    const bool sgr = middle.front() == '<';
    if (sgr) middle.remove_prefix(1);
    if (final != 'M' && !(sgr && final == 'm')) return false;
    return std::count(middle.begin(), middle.end(), ';') == 2 &&
           std::all_of(middle.begin(), middle.end(), [](char c) { return c == ';' || (c >= '0' && c <= '9'); });
}

// ESC [ or ESC O and perhaps more of a sequence (`bytes`) have come: reads the parameter and
// intermediate bytes up to the final one. A byte that cannot be part of the sequence ends it and is
// given back; the sequence so far is unknown. A mouse report is no key: nothing. rxvt's Shift forms
// end with $ after the number (ESC [ 3 $): the key ends there, and what comes at once after it is the
// next key, but for a y ($ y ends the mode reports a terminal sends).
std::optional<Key> readSequence(std::string bytes, KeyCodeSource& more) {
    const char introducer = bytes[1];
    bool kept = true; // false once too long for a key
    for (;;) {
        if (bytes == "\033[M") {
            swallowMouseReport(more);
            return std::nullopt;
        }
        const std::optional<int> next = more.nextOfKey();
        if (kept && isRxvtShiftForm(bytes) && next != 'y') {
            if (next) more.giveBack(*next);
            return keyOfSequence(bytes).value_or(unknown);
        }
        if (!next) return unknown;
        const int code = *next;
        const bool linuxFunctionKey = introducer == '[' && bytes == "\033[" && code == '[';
        if (!linuxFunctionKey && isSequenceFinal(code)) {
            if (!kept) return unknown;
            bytes.push_back(static_cast<char>(code));
            if (bytes == "\033[M") continue;
            if (isMouseReport(bytes)) return std::nullopt;
            return keyOfSequence(bytes).value_or(unknown);
        }
        if (!linuxFunctionKey && (!isSequenceMiddle(code) || bytes == "\033[[")) {
            more.giveBack(code);
            return unknown;
        }
        if (bytes.size() < longestSequence) {
            bytes.push_back(static_cast<char>(code));
        } else {
            kept = false;
        }
    }
}

// The strings a terminal sends: ESC ] (OSC), ESC P (DCS), ESC X (SOS), ESC ^ (PM) and ESC _ (APC).
constexpr bool isStringIntroducer(int code) noexcept {
    return code == ']' || code == 'P' || code == 'X' || code == '^' || code == '_';
}

// How a terminal's string ended: by its terminator (BEL, ESC \, or CAN and SUB, which cancel it),
// by its bytes no longer coming, or by an ESC that begins the next key, with what came after it.
struct StringEnd {
    bool escape = false;
    std::optional<int> afterEscape;
};

StringEnd swallowString(KeyCodeSource& more) {
    for (int waits = 0; waits < stringPatience;) {
        const std::optional<int> next = more.nextOfKey();
        if (!next) {
            ++waits;
            continue;
        }
        waits = 0;
        if (*next == Bell || *next == Cancel || *next == Substitute) return {};
        if (*next == Esc) {
            const std::optional<int> after = more.nextOfKey();
            if (after == '\\') return {};
            return {true, after};
        }
    }
    return {};
}

} // namespace

std::optional<int> libraryCodeOf(Key key) noexcept {
    const auto* found =
        std::find_if(libraryKeys.begin(), libraryKeys.end(), [&](const LibraryKey& entry) { return entry.key == key; });
    if (found == libraryKeys.end()) return std::nullopt;
    return found->code;
}

std::optional<Key> keyOfSequence(std::string_view bytes) {
    if (bytes.size() < 3 || bytes[0] != '\033' || (bytes[1] != '[' && bytes[1] != 'O')) return std::nullopt;
    const char introducer = bytes[1];
    const char final = bytes.back();
    std::string_view middle = bytes.substr(2, bytes.size() - 3);
    if (introducer == '[' && !middle.empty() && middle.front() == '[') {
        // The Linux console's F1 to F5.
        if (middle.size() != 1) return std::nullopt;
        return final >= 'A' && final <= 'E' ? functionNumber(final - 'A' + 1) : unknown;
    }
    if (introducer == '[' && final == '[' && middle.empty()) return std::nullopt; // the Linux console's, cut off
    const bool rxvtShift = final == '$' && !middle.empty();
    if (!isSequenceFinal(final) && !rxvtShift) return std::nullopt;
    for (const char c : middle)
        if (!isSequenceMiddle(static_cast<unsigned char>(c))) return std::nullopt;
    return decodeSequence(introducer, middle, final);
}

KeyDecoder::KeyDecoder(std::vector<ExtendedKeyCode> extended, TextEncoding encoding, std::string mouseKey)
    : extended_(std::move(extended)), encoding_(encoding), mouseKey_(std::move(mouseKey)) {}

std::optional<Key> KeyDecoder::decode(int first, KeyCodeSource& more) const {
    if (first == KEY_MOUSE) return mouseReportRest(more);
    if (!isByte(first)) return libraryKey(first);
    if (first == Esc) return afterEscape(more);
    if (first == DeleteByte || first == keycode::Backspace) return Key::character(keycode::Backspace);
    if (first >= 0x80) return textCharacter(first, more);
    return Key::character(static_cast<std::uint8_t>(first)); // printable, or a Ctrl code as its byte
}

// What the terminal's description says a code's key sends comes first (its kf13 may be Shift+F3
// rather than Shift+F1); the library's fixed meanings of its codes serve where it says nothing.
Key KeyDecoder::libraryKey(int code) const noexcept {
    const auto found = std::find_if(extended_.begin(), extended_.end(),
                                    [&](const ExtendedKeyCode& entry) { return entry.code == code; });
    if (found != extended_.end()) return found->key;
    const auto* fixed = std::find_if(libraryKeys.begin(), libraryKeys.end(),
                                     [&](const LibraryKey& entry) { return entry.code == code; });
    if (fixed != libraryKeys.end()) return fixed->key;
    if (const std::optional<Key> function = functionKey(code)) return *function;
    return unknown;
}

// ESC has come. What follows at once tells the keys apart: nothing is the Esc key; a letter or
// digit is Alt with it; ESC [ and ESC O start a sequence that a key sends, read whole whatever its
// parameters, so that none of it is ever typed. Alt with a key that sends a sequence of its own
// (ESC and the key's code or bytes, as rxvt sends Alt+F1) is that key with Alt. Alt with anything
// else is one unknown key, swallowed whole, since a terminal sends it in one go: punctuation, a
// character beyond ASCII, a control key (Alt+Enter is ESC CR, Alt+Backspace ESC DEL), a named key
// (Alt+Shift+Tab is ESC ESC [ Z) and Alt+Esc. Keys typed apart come with a gap between them.
//
// A run of ESCs that come at once is read in a loop, however long: each holds Alt with what comes
// after it, and no key takes Alt twice, so two or more before a key make it unknown.
std::optional<Key> KeyDecoder::afterEscape(KeyCodeSource& more) const {
    int alts = 0;
    std::optional<int> next = more.nextIfWaiting();
    while (next == Esc) {
        ++alts;
        next = more.nextIfWaiting();
    }
    const std::optional<Key> key = afterOneEscape(next, more);
    if (alts == 0 || !key) return key;
    return alts == 1 ? withAlt(*key) : unknown;
}

std::optional<Key> KeyDecoder::afterOneEscape(std::optional<int> next, KeyCodeSource& more) const {
    if (!next) return Key::character(keycode::Esc);
    const int code = *next;
    if (code == KEY_MOUSE) return mouseReportRest(more);
    if (!isByte(code)) return withAlt(libraryKey(code));
    if (code < 0x20 || code == DeleteByte) return unknown;
    if (code == '[') return readSequence("\033[", more);
    if (isStringIntroducer(code)) {
        // A terminal's string, when its bytes follow at once; alone, Alt with the character.
        const std::optional<int> after = more.nextOfKey();
        if (!after) return keyOfPress(Key::character(static_cast<std::uint8_t>(code)), modifier::alt);
        more.giveBack(*after);
        const StringEnd end = swallowString(more);
        if (!end.escape) return std::nullopt;
        return afterOneEscape(end.afterEscape, more);
    }
    if (code == 'O') {
        // Alt+O, unless the bytes of a sequence follow at once.
        const std::optional<int> after = more.nextOfKey();
        if (!after) return Key::named(KeyName::Alt, 'O');
        more.giveBack(*after);
        if (!isSequenceFinal(*after) && !isSequenceMiddle(*after)) return Key::named(KeyName::Alt, 'O');
        return readSequence("\033O", more);
    }
    if (isPrintableAscii(code)) return keyOfPress(Key::character(static_cast<std::uint8_t>(code)), modifier::alt);
    textCharacter(code, more); // swallowed whole
    return unknown;
}

// The terminal library has matched the start of a mouse report (its description's kmous) and gives
// its code for it; the rest of the report follows as bytes, read as what comes after that start.
std::optional<Key> KeyDecoder::mouseReportRest(KeyCodeSource& more) const {
    if (mouseKey_.size() < 3 || !mouseKey_.starts_with("\033[")) return unknown;
    const std::optional<Key> rest = readSequence(mouseKey_, more);
    if (rest && *rest != unknown) return rest;
    return std::nullopt;
}

// A byte beyond ASCII starts a character. In UTF-8 it is the lead byte of two to four; the
// character becomes the code page byte with the same glyph. Malformed UTF-8 (a stray continuation
// byte, a missing one, an overlong form, a surrogate) and characters without a byte are unknown.
Key KeyDecoder::textCharacter(int lead, KeyCodeSource& more) const {
    if (encoding_ == TextEncoding::Ascii) return unknown;
    Utf8Decoder utf8;
    if (!utf8.begin(static_cast<unsigned char>(lead))) return unknown;
    while (!utf8.complete()) {
        const std::optional<int> next = more.nextOfKey();
        if (!next) return unknown;
        if (!isByte(*next) || !utf8.add(static_cast<unsigned char>(*next))) {
            more.giveBack(*next);
            return unknown;
        }
    }
    const std::optional<char32_t> character = utf8.character();
    return character ? keyOfCharacter(*character) : unknown;
}

} // namespace quellix
