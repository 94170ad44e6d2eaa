// The terminal's input path, the terminal library included, on keys typed between mouse reports and
// terminal strings. The library (ncurses) reads the bytes from a pipe as it reads a terminal, with
// a real terminal description (xterm, xterm-256color, screen-256color or rxvt-unicode: their kmous
// differ) and the sequences the game teaches it at start, matches its key sequences, kmous among
// them, and hands its codes to the game's key decoder. What it promises:
//   - a mouse report of any form and a terminal's string give no key and type nothing, and the
//     keys typed around them are kept: the keys decoded are those decoded with each report or
//     string replaced by a pause in typing.
//
// The input: its first byte picks the description; then items, each a byte saying what it is and
// the bytes it takes: a printable character, a control byte, a key's sequence, a UTF-8 character,
// Esc (a pause after it), a pause, a mouse report (its form and three numbers) or a terminal's
// string (its kind, its length, its text and its end).
#include "console/key_names.hpp"
#include "fuzz/property_check.hpp"
#include "platform/extended_keys.hpp"
#include "platform/key_decoder.hpp"
#include "platform/terminfo.hpp"

#include <curses.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quellix;
using namespace quellix::fuzz;

// One terminal library session on a pipe, and the decoder the game would make for it.
struct Session {
    const char* name = nullptr;
    SCREEN* screen = nullptr;
    int writeEnd = -1;
    std::optional<KeyDecoder> decoder;
};

// The codes as the game reads them: what the library has at once; never a wait, since a burst is
// written whole before it is read.
class LibraryCodes final : public KeyCodeSource {
public:
    std::optional<int> nextIfWaiting() override {
        const int code = getch();
        if (code == ERR) return std::nullopt;
        return code;
    }
    std::optional<int> nextOfKey() override { return nextIfWaiting(); }
    void giveBack(int code) override { ungetch(code); }
};

std::vector<Session>& sessions() {
    static std::vector<Session> all = [] {
        std::vector<Session> made;
        for (const char* name : {"xterm", "xterm-256color", "screen-256color", "rxvt-unicode"}) {
            int ends[2];
            if (pipe(ends) != 0) continue;
            FILE* in = fdopen(ends[0], "r");
            FILE* out = std::fopen("/dev/null", "w");
            SCREEN* screen = in && out ? newterm(name, out, in) : nullptr;
            if (screen == nullptr) continue;
            set_term(screen);
            keypad(stdscr, TRUE);
            nodelay(stdscr, TRUE);
            // A terminal's 8-bit line keeps the eighth bit; a pipe has no line settings to say so.
            meta(stdscr, TRUE);
            set_escdelay(0);
            Session session{name, screen, ends[1], std::nullopt};
            session.decoder.emplace(learnExtendedKeys(), TextEncoding::Utf8, terminfo::sequence("kmous"));
            made.push_back(std::move(session));
        }
        if (made.empty()) propertyBroken("the terminal descriptions are installed", "newterm failed for every one");
        return made;
    }();
    return all;
}

// Writes one burst and decodes everything in it.
void decodeBurst(Session& session, const std::string& burst, std::vector<Key>& keys) {
    for (std::size_t written = 0; written < burst.size();) {
        const ssize_t n = write(session.writeEnd, burst.data() + written, burst.size() - written);
        if (n <= 0) propertyBroken("the pipe takes a burst", session.name);
        written += static_cast<std::size_t>(n);
    }
    LibraryCodes codes;
    while (const std::optional<int> first = codes.nextIfWaiting()) {
        if (const std::optional<Key> key = session.decoder->decode(*first, codes)) keys.push_back(*key);
    }
}

std::vector<Key> decodeBursts(Session& session, const std::vector<std::string>& bursts) {
    std::vector<Key> keys;
    for (const std::string& burst : bursts) decodeBurst(session, burst, keys);
    return keys;
}

std::string shown(const std::vector<std::string>& bursts) {
    std::string text;
    for (const std::string& burst : bursts) text += visible(burst) + " | ";
    return text;
}

std::string names(const std::vector<Key>& keys) {
    std::string text;
    for (const Key key : keys) text += keyName(key) + " ";
    return text;
}

constexpr std::array<std::string_view, 14> otherSequences{
    "\033OP", "\033[15~", "\033[24~", "\033[1;2P", "\033O2Q", "\033[15;5~", "\033[[A",
    "\033Op", "\033Oc",   "\033[3$",  "\033[5^",   "\033a",   "\0337",      "\033[99~",
};
constexpr std::array<std::string_view, 10> characters{"é", "ß", "♥", "♪", "◘", "←", "☺", "€", "⌂", "│"};

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

std::string mouseReport(Reader& in) {
    const int form = in.next() % 5;
    const int button = in.next(), column = in.next(), row = in.next();
    const auto number = [](int value) { return std::to_string(value); };
    switch (form) {
    case 0: // X10: each field 32 more than its value. Past column 161 and row 95 its bytes would read as
            // the UTF-8 form's: the two forms cannot be told apart there (key_decoder.cpp).
        return std::string("\033[M") + static_cast<char>(32 + button % 128) + static_cast<char>(32 + column % 130) +
               static_cast<char>(32 + row % 224);
    case 1: { // X10 in UTF-8: the fields as characters up to 2047
        std::string report = "\033[M";
        for (const int value : {button, column * 7, row * 3}) {
            const int code = 32 + value % 2016;
            if (code < 0x80) {
                report += static_cast<char>(code);
            } else {
                report += static_cast<char>(0xC0 | (code >> 6));
                report += static_cast<char>(0x80 | (code & 0x3F));
            }
        }
        return report;
    }
    case 2: return "\033[<" + number(button) + ";" + number(column * 9) + ";" + number(row * 9) + "M";
    case 3: return "\033[<" + number(button) + ";" + number(column) + ";" + number(row) + "m";
    default: return "\033[" + number(32 + button % 64) + ";" + number(column) + ";" + number(row) + "M";
    }
}

std::string terminalString(Reader& in) {
    static constexpr std::array<char, 5> introducers{']', 'P', 'X', '^', '_'};
    std::string text = std::string("\033") + introducers[in.next() % introducers.size()];
    for (int length = in.next() % 64; length > 0; --length) {
        std::uint8_t c = in.next();
        if (c == 0x1B || c == 0x07 || c == 0x18 || c == 0x1A) c = 'x'; // the ends of a string
        text += static_cast<char>(c);
    }
    static constexpr std::array<std::string_view, 3> ends{"\a", "\033\\", "\x18"};
    return text + std::string(ends[in.next() % ends.size()]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<Session>& all = sessions();
    Session& session = all[data[0] % all.size()];
    set_term(session.screen);

    // The bursts as typed, and as typed with a pause where each report or string was.
    std::vector<std::string> typed{""}, paused{""};
    const auto pause = [](std::vector<std::string>& bursts) {
        if (!bursts.back().empty()) bursts.emplace_back();
    };
    Reader in(data + 1, size - 1);
    std::size_t total = 0;
    while (in.more() && total < 16384) {
        std::string keys;
        switch (in.next() % 8) {
        case 0: keys = std::string(1, static_cast<char>(0x20 + in.next() % 95)); break;
        case 1: {
            const std::uint8_t c = in.next() % 32;
            keys = std::string(1, static_cast<char>(c == 0x1B ? 0 : c));
            break;
        }
        case 2: {
            const std::size_t pick = in.next() % (xtermKeySequences.size() + otherSequences.size());
            keys = pick < xtermKeySequences.size() ? xtermKeySequences[pick].bytes
                                                   : otherSequences[pick - xtermKeySequences.size()];
            break;
        }
        case 3: keys = characters[in.next() % characters.size()]; break;
        case 4: // Esc, typed apart from what follows
            typed.back() += '\033';
            paused.back() += '\033';
            pause(typed);
            pause(paused);
            continue;
        case 5:
            pause(typed);
            pause(paused);
            continue;
        case 6: {
            const std::string report = mouseReport(in);
            typed.back() += report;
            total += report.size();
            pause(paused);
            continue;
        }
        default: {
            const std::string text = terminalString(in);
            typed.back() += text;
            total += text.size();
            pause(paused);
            continue;
        }
        }
        typed.back() += keys;
        paused.back() += keys;
        total += keys.size();
    }

    const std::vector<Key> withNoise = decodeBursts(session, typed);
    const std::vector<Key> alone = decodeBursts(session, paused);
    require(withNoise == alone, "reports and strings type nothing, and the keys around them are kept", [&] {
        return std::string(session.name) + ": " + shown(typed) + "gave " + names(withNoise) + "instead of " +
               names(alone);
    });
    return 0;
}
