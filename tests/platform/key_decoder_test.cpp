#include "platform/key_decoder.hpp"

#include <curses.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace quellix {

void PrintTo(Key key, std::ostream* out) {
    *out << "Key{name " << static_cast<int>(key.name) << ", byte " << static_cast<int>(key.byte) << "}";
}

namespace {

// In a code script: the codes after it arrive later, so nothing is waiting at this point.
constexpr int Gap = -100;
// A pause within one key, shorter than the escape delay (a slow line).
constexpr int Lag = -101;

// Codes as the terminal library hands them out, with the gaps between keys typed apart.
class ScriptedCodes final : public KeyCodeSource {
public:
    explicit ScriptedCodes(std::vector<int> codes) : codes_(codes.begin(), codes.end()) {}

    // The first code of the next key, waiting through any gap.
    std::optional<int> nextKeyStart() {
        while (!codes_.empty() && (codes_.front() == Gap || codes_.front() == Lag)) codes_.pop_front();
        return nextIfWaiting();
    }
    std::optional<int> nextIfWaiting() override {
        if (codes_.empty() || codes_.front() == Gap || codes_.front() == Lag) return std::nullopt;
        const int code = codes_.front();
        codes_.pop_front();
        return code;
    }
    std::optional<int> nextOfKey() override {
        while (!codes_.empty() && codes_.front() == Lag) codes_.pop_front();
        return nextIfWaiting();
    }
    void giveBack(int code) override { codes_.push_front(code); }

private:
    std::deque<int> codes_;
};

const std::vector<ExtendedKeyCode> someTerminalsCodes{
    {553, Key::named(KeyName::CtrlLeft)}, {568, Key::named(KeyName::CtrlRight)},    {538, Key::named(KeyName::CtrlEnd)},
    {543, Key::named(KeyName::CtrlHome)}, {558, Key::named(KeyName::CtrlPageDown)},
};

// The keys decoded, in order; what gives no key (a mouse report, a terminal's string) gives none.
// `mouseKey` is the start of a mouse report that the terminal library hands over as KEY_MOUSE.
std::vector<Key> decodeAll(const std::vector<int>& codes, TextEncoding encoding = TextEncoding::Utf8,
                           const std::string& mouseKey = {}) {
    const KeyDecoder decoder(someTerminalsCodes, encoding, mouseKey);
    ScriptedCodes source(codes);
    std::vector<Key> keys;
    while (const std::optional<int> first = source.nextKeyStart()) {
        if (const std::optional<Key> key = decoder.decode(*first, source)) keys.push_back(*key);
    }
    return keys;
}

std::vector<int> bytes(std::string_view text) {
    std::vector<int> codes;
    for (char c : text) codes.push_back(static_cast<unsigned char>(c));
    return codes;
}

std::vector<int> operator+(std::vector<int> left, const std::vector<int>& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

constexpr Key character(std::uint8_t code) { return Key::character(code); }
constexpr Key named(KeyName name, std::uint8_t byte = 0) { return Key::named(name, byte); }
constexpr Key unknown = Key::named(KeyName::Unknown);

struct Case {
    const char* label;
    std::vector<int> codes;
    std::vector<Key> keys;
};

void expectDecoded(const std::vector<Case>& cases, TextEncoding encoding = TextEncoding::Utf8) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(decodeAll(c.codes, encoding), c.keys);
    }
}

TEST(KeyDecoder, SingleBytes) {
    expectDecoded({
        {"Enter", {13}, {character(13)}},
        {"Ctrl+J stays a line feed", {10}, {character(10)}},
        {"Backspace sent as DEL", {127}, {character(8)}},
        {"Ctrl+H", {8}, {character(8)}},
        {"Tab", {9}, {character(9)}},
        {"Ctrl+@", {0}, {character(0)}},
        {"Ctrl+C", {3}, {character(3)}},
        {"Ctrl+T", {20}, {character(20)}},
        {"Ctrl+\\ Ctrl+] Ctrl+^ Ctrl+_",
         {28, 29, 30, 31},
         {character(28), character(29), character(30), character(31)}},
        {"printable ASCII", bytes(" a~Z"), {character(' '), character('a'), character('~'), character('Z')}},
    });
}

TEST(KeyDecoder, LibraryKeyCodes) {
    expectDecoded({
        {"arrows",
         {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT},
         {named(KeyName::Up), named(KeyName::Down), named(KeyName::Left), named(KeyName::Right)}},
        {"editing keys",
         {KEY_HOME, KEY_END, KEY_IC, KEY_DC, KEY_PPAGE, KEY_NPAGE},
         {named(KeyName::Home), named(KeyName::End), named(KeyName::Insert), named(KeyName::Delete),
          named(KeyName::PageUp), named(KeyName::PageDown)}},
        {"Shift+Tab", {KEY_BTAB}, {named(KeyName::ShiftTab)}},
        {"Backspace as a key code", {KEY_BACKSPACE}, {character(8)}},
        {"keypad Enter", {KEY_ENTER}, {character(13)}},
        {"F1 and F12", {KEY_F(1), KEY_F(12)}, {named(KeyName::Function, 1), named(KeyName::Function, 12)}},
        {"Shift+F1 and Shift+F10",
         {KEY_F(13), KEY_F(22)},
         {named(KeyName::ShiftFunction, 1), named(KeyName::ShiftFunction, 10)}},
        {"Ctrl+F1 and Ctrl+F10",
         {KEY_F(25), KEY_F(34)},
         {named(KeyName::CtrlFunction, 1), named(KeyName::CtrlFunction, 10)}},
        {"Alt+F1 and Alt+F10",
         {KEY_F(49), KEY_F(58)},
         {named(KeyName::AltFunction, 1), named(KeyName::AltFunction, 10)}},
        {"Shift+F11, Ctrl+F11, Ctrl+Shift+F1, F0",
         {KEY_F(23), KEY_F(35), KEY_F(37), KEY_F(0)},
         {unknown, unknown, unknown, unknown}},
        {"a key the console has no name for", {KEY_SLEFT, KEY_MOUSE}, {unknown, unknown}},
    });
}

TEST(KeyDecoder, ExtendedCodesLookedUpAtStart) {
    expectDecoded({
        {"the looked-up codes",
         {553, 568, 538, 543, 558},
         {named(KeyName::CtrlLeft), named(KeyName::CtrlRight), named(KeyName::CtrlEnd), named(KeyName::CtrlHome),
          named(KeyName::CtrlPageDown)}},
        {"a code nobody looked up", {550}, {unknown}},
    });
}

TEST(KeyDecoder, EscapeAloneAltAndSequences) {
    expectDecoded({
        {"Esc alone", {27}, {character(27)}},
        {"Esc, then a key typed later", {27, Gap, 'a'}, {character(27), character('a')}},
        {"Alt+a", {27, 'a'}, {named(KeyName::Alt, 'a')}},
        {"Alt+1 and Alt+Z", {27, '1', Gap, 27, 'Z'}, {named(KeyName::Alt, '1'), named(KeyName::Alt, 'Z')}},
        {"Alt+O alone", {27, 'O'}, {named(KeyName::Alt, 'O')}},
        {"Alt with punctuation", {27, '.', 'x'}, {unknown, character('x')}},
        {"Alt with a character beyond ASCII, swallowed whole", {27, 0xC3, 0xA9, 'x'}, {unknown, character('x')}},
        {"Esc, Esc typed later", {27, Gap, 27}, {character(27), character(27)}},
        {"Esc, Enter typed later", {27, Gap, 13}, {character(27), character(13)}},
        {"Alt+Enter, Alt+Tab, Alt+Backspace, Alt+Ctrl+Space: one key each",
         {27, 13, Gap, 27, 9, Gap, 27, 127, Gap, 27, 0, 'x'},
         {unknown, unknown, unknown, unknown, character('x')}},
        {"Alt with a named key, one key", {27, KEY_BTAB, 'x'}, {unknown, character('x')}},
        {"Alt+Esc, one key", {27, 27, Gap, 'x'}, {unknown, character('x')}},
        {"Alt with a key that sends ESC [, swallowed whole", bytes("\033\033[Ax"), {unknown, character('x')}},
    });
}

// The xterm sequences, for terminals whose description lacks them; they then come byte by byte.
TEST(KeyDecoder, XtermSequencesWithoutATerminalEntry) {
    expectDecoded({
        {"Ctrl+Left", bytes("\033[1;5D"), {named(KeyName::CtrlLeft)}},
        {"Ctrl+Right", bytes("\033[1;5C"), {named(KeyName::CtrlRight)}},
        {"Ctrl+End", bytes("\033[1;5F"), {named(KeyName::CtrlEnd)}},
        {"Ctrl+Home", bytes("\033[1;5H"), {named(KeyName::CtrlHome)}},
        {"Ctrl+PgDn", bytes("\033[6;5~"), {named(KeyName::CtrlPageDown)}},
        {"Home and End as tmux sends them", bytes("\033[1~\033[4~"), {named(KeyName::Home), named(KeyName::End)}},
        {"Home and End in cursor mode", bytes("\033OH\033OF"), {named(KeyName::Home), named(KeyName::End)}},
        {"Up, then a typed letter", bytes("\033[Aa"), {named(KeyName::Up), character('a')}},
    });
}

// What the other emulators send, byte by byte where their description lacks it. Each row ends
// with a typed x, which must stay a character of its own.
TEST(KeyDecoder, SequencesOfOtherTerminals) {
    const auto then_x = [](std::string_view sequence) { return bytes(sequence) + bytes("x"); };
    const auto and_x = [](Key key) { return std::vector<Key>{key, character('x')}; };
    const std::vector<std::pair<const char*, std::pair<const char*, Key>>> rows{
        {"konsole: Shift+F1 in the old form", {"\033O2P", named(KeyName::ShiftFunction, 1)}},
        {"konsole: Ctrl+F2 in the old form", {"\033O5Q", named(KeyName::CtrlFunction, 2)}},
        {"konsole: Alt+F3 in the old form", {"\033O3R", named(KeyName::AltFunction, 3)}},
        {"konsole: Shift+Ctrl+F4 in the old form", {"\033O6S", unknown}},
        {"xterm: Shift+F1", {"\033[1;2P", named(KeyName::ShiftFunction, 1)}},
        {"xterm: Ctrl+F5", {"\033[15;5~", named(KeyName::CtrlFunction, 5)}},
        {"xterm: Alt+F10", {"\033[21;3~", named(KeyName::AltFunction, 10)}},
        {"xterm: Alt+F12, a form the console lacks", {"\033[24;3~", unknown}},
        {"xterm: Shift+Up", {"\033[1;2A", unknown}},
        {"xterm: Alt+Left", {"\033[1;3D", unknown}},
        {"xterm: Ctrl+Up", {"\033[1;5A", unknown}},
        {"xterm: Meta+F1, beyond Shift, Alt and Ctrl", {"\033[1;9P", unknown}},
        {"st: Ctrl+End", {"\033[1;5F", named(KeyName::CtrlEnd)}},
        {"st: Ctrl+PgUp", {"\033[5;5~", named(KeyName::CtrlPageUp)}},
        {"urxvt: F1", {"\033[11~", named(KeyName::Function, 1)}},
        {"urxvt: F11, also its Shift+F1", {"\033[23~", named(KeyName::Function, 11)}},
        {"urxvt: Shift+F3, the VT220's F13", {"\033[25~", named(KeyName::ShiftFunction, 3)}},
        {"urxvt: Shift+F6", {"\033[29~", named(KeyName::ShiftFunction, 6)}},
        {"urxvt: Shift+F10, the VT220's F20", {"\033[34~", named(KeyName::ShiftFunction, 10)}},
        {"urxvt: Ctrl+F1", {"\033[11^", named(KeyName::CtrlFunction, 1)}},
        {"urxvt: Ctrl+F10", {"\033[21^", named(KeyName::CtrlFunction, 10)}},
        {"urxvt: Ctrl+Shift+F3", {"\033[25^", unknown}},
        {"urxvt: Ctrl+Shift+F1", {"\033[11@", unknown}},
        {"urxvt: Home and End", {"\033[7~", named(KeyName::Home)}},
        {"urxvt: End", {"\033[8~", named(KeyName::End)}},
        {"urxvt: Ctrl+Home", {"\033[7^", named(KeyName::CtrlHome)}},
        {"urxvt: Ctrl+End", {"\033[8^", named(KeyName::CtrlEnd)}},
        {"urxvt: Ctrl+PgDn", {"\033[6^", named(KeyName::CtrlPageDown)}},
        {"urxvt: Ctrl+Left", {"\033Od", named(KeyName::CtrlLeft)}},
        {"urxvt: Ctrl+Right", {"\033Oc", named(KeyName::CtrlRight)}},
        {"urxvt: Ctrl+Up", {"\033Oa", unknown}},
        {"urxvt: Shift+Left", {"\033[d", unknown}},
        {"urxvt: Alt+F1", {"\033\033[11~", named(KeyName::AltFunction, 1)}},
        {"urxvt: Alt+F10", {"\033\033[21~", named(KeyName::AltFunction, 10)}},
        {"urxvt: Alt+Left", {"\033\033[D", unknown}},
        {"keypad 4 as Left", {"\033Ot", named(KeyName::Left)}},
        {"keypad 6 as Right", {"\033Ov", named(KeyName::Right)}},
        {"keypad 8 as Up", {"\033Ox", named(KeyName::Up)}},
        {"keypad 2 as Down", {"\033Or", named(KeyName::Down)}},
        {"keypad 7 as Home", {"\033Ow", named(KeyName::Home)}},
        {"keypad 1 as End", {"\033Oq", named(KeyName::End)}},
        {"keypad 9 as PgUp", {"\033Oy", named(KeyName::PageUp)}},
        {"keypad 3 as PgDn", {"\033Os", named(KeyName::PageDown)}},
        {"keypad 0 as Ins", {"\033Op", named(KeyName::Insert)}},
        {"keypad point as Del", {"\033On", named(KeyName::Delete)}},
        {"keypad Enter", {"\033OM", character(13)}},
        {"keypad plus", {"\033Ok", character('+')}},
        {"keypad 5, no key of the console", {"\033Ou", unknown}},
        {"Linux console: F1", {"\033[[A", named(KeyName::Function, 1)}},
        {"Linux console: F5", {"\033[[E", named(KeyName::Function, 5)}},
        {"Linux console: an unknown one", {"\033[[Z", unknown}},
    };
    for (const auto& [label, row] : rows) {
        SCOPED_TRACE(label);
        EXPECT_EQ(decodeAll(then_x(row.first)), and_x(row.second));
    }
}

TEST(KeyDecoder, ShiftFormOfRxvtEndsWithTheDollar) {
    expectDecoded({
        {"Shift+Del, then a key typed later", bytes("\033[3$") + std::vector<int>{Gap, 'x'}, {unknown, character('x')}},
        {"Shift+F11", bytes("\033[23$"), {unknown}},
        {"a dollar as an intermediate byte, then the final one", bytes("\033[3$yx"), {unknown, character('x')}},
        {"Shift+Del, then a key at once", bytes("\033[3$x"), {unknown, character('x')}},
        {"Shift+Del, then digits and a letter at once",
         bytes("\033[3$12y"),
         {unknown, character('1'), character('2'), character('y')}},
        {"Shift+Del, then a sequence at once", bytes("\033[3$\033[D"), {unknown, named(KeyName::Left)}},
        {"Shift+F3 in the dollar form, then a key at once",
         bytes("\033[13$a"),
         {named(KeyName::ShiftFunction, 3), character('a')}},
    });
}

// A mouse report of any form is no key: nothing is typed, no bell, and the key after it is kept.
TEST(KeyDecoder, MouseReportsAreSwallowedWholeWithNothingTyped) {
    expectDecoded({
        {"X10: button, column and row", bytes("\033[M !!x"), {character('x')}},
        {"X10: coordinates beyond ASCII", {27, '[', 'M', ' ', 0xC8, 0xE0, 'x'}, {character('x')}},
        {"UTF-8: two-byte coordinates", bytes("\033[M \u00E0\u07DFx"), {character('x')}},
        {"UTF-8: a two-byte column, a one-byte row", bytes("\033[M#\u00E0!x"), {character('x')}},
        {"cut short by a gap", bytes("\033[M ") + std::vector<int>{Gap, 'x'}, {character('x')}},
        {"a control code is no part of it", bytes("\033[M \r"), {character(13)}},
        {"a key code is no part of it", {27, '[', 'M', KEY_LEFT}, {named(KeyName::Left)}},
        {"SGR: a press", bytes("\033[<0;10;5Mx"), {character('x')}},
        {"SGR: a release", bytes("\033[<0;10;5mx"), {character('x')}},
        {"SGR: the wheel far out", bytes("\033[<65;2015;999M"), {}},
        {"urxvt", bytes("\033[32;10;5Mx"), {character('x')}},
        {"reports back to back",
         bytes("\033[<0;1;1M\033[<0;1;1m\033[M !!\033[32;1;1Mab"),
         {character('a'), character('b')}},
        {"SGR with too many numbers is an unknown key", bytes("\033[<0;1;1;1Mx"), {unknown, character('x')}},
    });
}

// A terminal description whose kmous is the start of a report makes the terminal library hand over
// KEY_MOUSE for that start, and the rest of the report as bytes: xterm's (ESC [ <) is followed by
// the SGR numbers, screen's and rxvt's (ESC [ M) by the three X10 fields.
TEST(KeyDecoder, TheRestOfAReportAfterTheLibrarysMouseCode) {
    struct Row {
        const char* label;
        std::string mouseKey;
        std::vector<int> codes;
        std::vector<Key> keys;
    };
    const Row rows[] = {
        {"SGR after ESC [ <",
         "\033[<",
         std::vector<int>{KEY_MOUSE} + bytes("0;10;5Mab"),
         {character('a'), character('b')}},
        {"an SGR release", "\033[<", std::vector<int>{KEY_MOUSE} + bytes("3;1;1mx"), {character('x')}},
        {"X10 after ESC [ M", "\033[M", std::vector<int>{KEY_MOUSE} + bytes(" *%x"), {character('x')}},
        {"X10 in UTF-8", "\033[M", std::vector<int>{KEY_MOUSE} + bytes(" \u00E0%x"), {character('x')}},
        {"Alt with a report", "\033[M", std::vector<int>{27, KEY_MOUSE} + bytes(" *%x"), {character('x')}},
        {"the rest cut short by a key", "\033[<", std::vector<int>{KEY_MOUSE} + bytes("0;1\r"), {character(13)}},
        {"no description of it", "", {KEY_MOUSE, 'x'}, {unknown, character('x')}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(decodeAll(row.codes, TextEncoding::Utf8, row.mouseKey), row.keys);
    }
}

// A terminal's strings are read to their terminator, however long, and nothing of them is typed.
TEST(KeyDecoder, TerminalStringsAreSwallowedToTheirEnd) {
    const std::vector<int> megabyte(1 << 20, 'x');
    expectDecoded({
        {"OSC ended by BEL", bytes("\033]0;title\aa"), {character('a')}},
        {"OSC ended by ESC \\", bytes("\033]11;rgb:0/0/0\033\\a"), {character('a')}},
        {"DCS", bytes("\033P1$r0m\033\\a"), {character('a')}},
        {"APC", bytes("\033_Gf=24;AAAA\033\\a"), {character('a')}},
        {"PM", bytes("\033^private\033\\a"), {character('a')}},
        {"SOS", bytes("\033Xstring\033\\a"), {character('a')}},
        {"a megabyte of OSC",
         bytes("\033]0;") + megabyte + bytes("\anormal\r"),
         {character('n'), character('o'), character('r'), character('m'), character('a'), character('l'),
          character(13)}},
        {"control codes and key codes inside",
         bytes("\033]0;\r\t") + std::vector<int>{KEY_LEFT, 0xC3} + bytes("\aa"),
         {character('a')}},
        {"cut off with a lag inside", bytes("\033]0;") + std::vector<int>{Lag} + bytes("ab\ac"), {character('c')}},
        {"cancelled by CAN",
         bytes("\033Pxy\x18"
               "a"),
         {character('a')}},
        {"an ESC that begins the next key", bytes("\033]0;x\033[Da"), {named(KeyName::Left), character('a')}},
        {"an ESC alone ends it as Esc",
         bytes("\033]0;x\033") + std::vector<int>{Gap, 'a'},
         {character(27), character('a')}},
        {"Alt with the introducer, typed alone",
         bytes("\033P") + std::vector<int>{Gap} + bytes("\033]") + std::vector<int>{Gap, 'a'},
         {named(KeyName::Alt, 'P'), unknown, character('a')}},
        {"Alt with a string", bytes("\033\033]0;x\aa"), {character('a')}},
    });
}

// ESCs that come at once, however many, are read in constant stack: a run too long for one frame
// a byte would overflow it.
TEST(KeyDecoder, ALongRunOfEscapesIsOneKey) {
    struct Row {
        const char* label;
        int escapes;
        std::vector<int> after;
        std::vector<Key> keys;
    };
    const Row rows[] = {
        {"two, then F1's code: Alt+Alt+F1", 2, {KEY_F(1), Gap, 'x'}, {unknown, character('x')}},
        {"two, then a letter", 2, {'a', Gap, 'x'}, {unknown, character('x')}},
        {"a million, then nothing", 1'000'000, {Gap, 'x'}, {unknown, character('x')}},
        {"a million, then a sequence",
         1'000'000,
         bytes("[1;5D") + std::vector<int>{Gap, 'x'},
         {unknown, character('x')}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(decodeAll(std::vector<int>(static_cast<std::size_t>(row.escapes), 27) + row.after), row.keys);
    }
}

TEST(KeyDecoder, AltWithAKeyCodeOfItsOwn) {
    expectDecoded({
        {"Alt+F1 when the library knows F1", {27, KEY_F(1), 'x'}, {named(KeyName::AltFunction, 1), character('x')}},
        {"Alt+F11, a form the console lacks", {27, KEY_F(11)}, {unknown}},
        {"Alt+Shift+F1", {27, KEY_F(13)}, {unknown}},
        {"Alt+Left", {27, KEY_LEFT}, {unknown}},
        {"Alt+O, then a digit typed later", {27, 'O', Gap, '2'}, {named(KeyName::Alt, 'O'), character('2')}},
        {"Alt+O, then Enter at once", {27, 'O', 13}, {named(KeyName::Alt, 'O'), character(13)}},
    });
}

// What the terminal's description says a code sends comes before the library's fixed meaning.
TEST(KeyDecoder, TheDescriptionsMeaningOfACodeComesFirst) {
    const KeyDecoder decoder({{KEY_F(13), named(KeyName::ShiftFunction, 3)}, {KEY_EOS, named(KeyName::CtrlEnd)}},
                             TextEncoding::Utf8);
    ScriptedCodes none({});
    EXPECT_EQ(decoder.decode(KEY_F(13), none), named(KeyName::ShiftFunction, 3));
    EXPECT_EQ(decoder.decode(KEY_EOS, none), named(KeyName::CtrlEnd));
    EXPECT_EQ(decoder.decode(KEY_F(14), none), named(KeyName::ShiftFunction, 2));
}

TEST(KeyDecoder, EveryTaughtXtermSequenceReadsAsItsKey) {
    for (const KeySequence& sequence : xtermKeySequences) {
        SCOPED_TRACE(::testing::PrintToString(std::string{sequence.bytes}));
        EXPECT_EQ(keyOfSequence(sequence.bytes), sequence.key);
        EXPECT_EQ(decodeAll(bytes(sequence.bytes)), std::vector<Key>{sequence.key});
    }
}

TEST(KeyDecoder, OnlyWholeSequencesHaveAKey) {
    for (const char* cut : {"", "\033", "\033[", "\033[1;", "\033O", "\033[[", "\033[1;5", "x[A", "\033[1\r"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string{cut}));
        EXPECT_EQ(keyOfSequence(cut), std::nullopt);
    }
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
    expectDecoded({
        {"ESC [99~", bytes("\033[99~x"), {unknown, character('x')}},
        {"ESC O with an unknown final byte", bytes("\033Ozy"), {unknown, character('y')}},
        {"ESC [ and nothing more", bytes("\033[") + std::vector<int>{Gap, 'a'}, {unknown, character('a')}},
        {"cut off in the middle",
         bytes("\033[1;") + std::vector<int>{Gap} + bytes("5D"),
         {unknown, character('5'), character('D')}},
        {"a control code ends it and is the next key", bytes("\033[1\r"), {unknown, character(13)}},
        {"a new sequence ends it", bytes("\033[1\033[D"), {unknown, named(KeyName::Left)}},
    });
}

TEST(KeyDecoder, AKeysBytesHandedOverApartAreStillOneKey) {
    expectDecoded({
        {"Ctrl+Left with a lag before its last byte",
         bytes("\033[1;5") + std::vector<int>{Lag} + bytes("Dx"),
         {named(KeyName::CtrlLeft), character('x')}},
        {"an unknown sequence with a lag inside",
         bytes("\033[9") + std::vector<int>{Lag} + bytes("9~x"),
         {unknown, character('x')}},
        {"konsole's Shift+F1 with a lag",
         bytes("\033O") + std::vector<int>{Lag} + bytes("2P"),
         {named(KeyName::ShiftFunction, 1)}},
        {"e acute with a lag between its bytes", {0xC3, Lag, 0xA9, 'x'}, {character(0x82), character('x')}},
        {"a lag between two keys changes nothing", {'a', Lag, 'b'}, {character('a'), character('b')}},
    });
}

TEST(KeyDecoder, Utf8BecomesTheCodePageByte) {
    expectDecoded({
        {"e acute", bytes("é"), {character(0x82)}},
        {"o umlaut", bytes("ö"), {character(0x94)}},
        {"sharp s", bytes("ß"), {character(0xE1)}},
        {"white smiling face, typed as text", bytes("☺"), {named(KeyName::Glyph, 0x01)}},
        {"house", bytes("⌂"), {character(0x7F)}},
        {"box drawing", bytes("│"), {character(0xB3)}},
        {"no-break space", bytes("\u00A0"), {character(0xFF)}},
        {"between ASCII", bytes("aéb"), {character('a'), character(0x82), character('b')}},
    });
}

// A character whose byte is a control code is that character, never the control key: ♥ is no
// Ctrl+C, ♪ no Enter, ◘ no Backspace, ← no Esc.
TEST(KeyDecoder, CharactersWithAControlByteAreNoControlKeys) {
    expectDecoded({
        {"heart", bytes("♥"), {named(KeyName::Glyph, keycode::CtrlC)}},
        {"eighth note", bytes("♪"), {named(KeyName::Glyph, keycode::Enter)}},
        {"inverse bullet", bytes("◘"), {named(KeyName::Glyph, keycode::Backspace)}},
        {"leftwards arrow", bytes("←"), {named(KeyName::Glyph, keycode::Esc)}},
        {"the control bytes themselves stay the keys",
         {3, 13, 8, 27},
         {character(keycode::CtrlC), character(keycode::Enter), character(keycode::Backspace),
          character(keycode::Esc)}},
    });
}

TEST(KeyDecoder, Utf8WithoutAByteOrMalformed) {
    expectDecoded({
        {"euro sign", bytes("€x"), {unknown, character('x')}},
        {"four-byte emoji", bytes("😀x"), {unknown, character('x')}},
        {"stray continuation byte", {0xA9, 'x'}, {unknown, character('x')}},
        {"lead byte, then ASCII", {0xC3, 'x'}, {unknown, character('x')}},
        {"lead byte, then nothing", {0xE2, 0x98, Gap, 'x'}, {unknown, character('x')}},
        {"lead byte, then a key code", {0xC3, KEY_LEFT}, {unknown, named(KeyName::Left)}},
        {"overlong two-byte", {0xC1, 0x81}, {unknown, unknown}},
        {"overlong three-byte", {0xE0, 0x80, 0xAF}, {unknown}},
        {"surrogate", {0xED, 0xA0, 0x80}, {unknown}},
        {"beyond U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, {unknown}},
        {"0xFF", {0xFF, 'x'}, {unknown, character('x')}},
    });
}

TEST(KeyDecoder, WithoutUtf8BytesBeyondAsciiAreUnknown) {
    expectDecoded({{"e acute", bytes("é"), {unknown, unknown}}, {"ASCII", bytes("a"), {character('a')}}},
                  TextEncoding::Ascii);
}

// Whatever a key storm holds, a sequence that a key sends, after ESC [ or ESC O, never turns into
// typed characters.
TEST(KeyDecoder, NoControlSequenceBecomesACharacter) {
    std::mt19937 generator(437);
    std::uniform_int_distribution<int> middle(0x20, 0x3F), final(0x40, 0x7E), length(0, 12);
    for (int run = 0; run < 4000; ++run) {
        // ESC O and a final byte alone can be a keypad key that types a character (ESC O k is +).
        const bool ss3 = run % 2 == 1;
        std::vector<int> codes{27, ss3 ? 'O' : '['};
        for (int n = length(generator) + (ss3 ? 1 : 0); n > 0; --n) {
            // A number and $ after ESC [ is rxvt's Shift form, a key by itself: what follows it is the next key.
            const bool afterNumber = !ss3 && codes.size() > 2 && std::all_of(codes.begin() + 2, codes.end(), [](int c) {
                return c >= '0' && c <= '9';
            });
            int code = middle(generator);
            while (afterNumber && code == '$') code = middle(generator);
            codes.push_back(code);
        }
        codes.push_back(final(generator));
        SCOPED_TRACE(::testing::PrintToString(codes));
        const std::vector<Key> keys = decodeAll(codes);
        // None at all for a mouse report.
        ASSERT_LE(keys.size(), 1U);
        if (!keys.empty()) {
            EXPECT_NE(keys.front().name, KeyName::Character);
        }
    }
}

// Random bytes and key codes: decoding always ends, uses every code, and gives at most one key a code
// (none for a code that begins a terminal's string or a mouse report).
TEST(KeyDecoder, AnyStormDecodes) {
    std::mt19937 generator(25);
    std::uniform_int_distribution<int> code(0, 0x1FF), length(1, 64);
    for (int run = 0; run < 2000; ++run) {
        std::vector<int> codes;
        for (int n = length(generator); n > 0; --n) codes.push_back(code(generator));
        SCOPED_TRACE(::testing::PrintToString(codes));
        const std::vector<Key> keys = decodeAll(codes);
        ASSERT_LE(keys.size(), codes.size());
    }
}

} // namespace
} // namespace quellix
