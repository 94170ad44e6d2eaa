#include "platform/terminal.hpp"

#include "platform/extended_keys.hpp"
#include "platform/meta_key.hpp"
#include "platform/terminfo.hpp"

#include <curses.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quellix {
namespace {

// Long enough for a terminal to send the rest of a key's sequence, short enough that a lone Esc
// is told apart from Alt with a key at once.
constexpr int escapeDelayMilliseconds = 50;

constexpr const char* unknownTerminal = "cannot use this terminal (is TERM set right?)";

// The name TERM gives. Shown only once the database has found it, so it holds no control bytes.
std::string terminalName() {
    const char* name = std::getenv("TERM");
    return name ? name : "";
}

TextEncoding localeEncoding() {
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? TextEncoding::Utf8 : TextEncoding::Ascii;
}

// The terminal library puts only the output's terminal in raw mode, and the settings restored on
// every way out are those of the input's: keys and page need one terminal.
bool sameDevice(int first, int second) {
    struct stat one {
    }, other{};
    return fstat(first, &one) == 0 && fstat(second, &other) == 0 && one.st_rdev == other.st_rdev;
}

// Attributes off, the cursor shown, keypad mode off, the normal screen back, then what the session
// changed besides (the palette, the Meta mode).
std::string resetSequence(const std::string& changes) {
    std::string reset;
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) reset += terminfo::sequence(name);
    return reset + changes;
}

// Bytes of the terminal's modes, outside the library's screen output (which has none pending here).
void writeNow(const std::string& bytes) {
    if (bytes.empty()) return;
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

} // namespace

Terminal::Terminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        throw TerminalUnavailable("needs a terminal: standard input and output must both be one");
    if (!sameDevice(STDIN_FILENO, STDOUT_FILENO))
        throw TerminalUnavailable("needs one terminal: standard input and output must be the same one");
    // Refused before the session starts, which would already send the terminal its set-up.
    switch (terminfo::describeTerminal(STDOUT_FILENO)) {
    case terminfo::Description::Unknown: throw TerminalUnavailable(unknownTerminal);
    case terminfo::Description::CannotShowPage:
        throw TerminalUnavailable("the terminal '" + terminalName() +
                                  "' cannot move the cursor or clear the screen (is TERM set right?)");
    case terminfo::Description::Usable: break;
    }
    std::setlocale(LC_ALL, "");
    tcgetattr(STDIN_FILENO, &shellSettings_);

    session_ = newterm(nullptr, stdout, stdin);
    if (session_ == nullptr) throw TerminalUnavailable(unknownTerminal);
    try {
        start();
    } catch (...) {
        endwin();
        writeNow((display_ ? display_->pageColours().leave : std::string{}) + metaMode_.leave);
        delscreen(session_);
        throw;
    }
}

void Terminal::start() {
    raw();
    noecho();
    nonl(); // Enter arrives as 13, told apart from Ctrl+J
    keypad(stdscr, TRUE);
    // No meta(): ncurses already keeps the eighth bit of what it reads when the line is 8-bit, as
    // typed UTF-8 needs, and its meta-on string is xterm's eightBitInput, the very mode that sends
    // Alt+a as "á". xterm has it on by default; asking for Esc and the key instead takes a mode of
    // its own.
    metaMode_ = escapePrefixedMeta();
    writeNow(metaMode_.enter);
    set_escdelay(escapeDelayMilliseconds);

    const TextEncoding encoding = localeEncoding();
    breaks_.emplace();
    display_.emplace(encoding);
    writeNow(display_->pageColours().enter);
    rescue_.emplace(shellSettings_, resetSequence(display_->pageColours().leave + metaMode_.leave));
    keyboard_.emplace(KeyDecoder(learnExtendedKeys(), encoding, terminfo::sequence("kmous")), *breaks_, *display_);
}

Terminal::~Terminal() { close(); }

void Terminal::close() {
    if (session_ == nullptr) return;
    keyboard_.reset();
    rescue_.reset();
    breaks_.reset();
    endwin(); // the terminal as the shell had it and the normal screen back
    writeNow(display_->pageColours().leave + metaMode_.leave);
    display_->leaveLastPage();
    display_.reset();
    delscreen(session_);
    session_ = nullptr;
}

} // namespace quellix
