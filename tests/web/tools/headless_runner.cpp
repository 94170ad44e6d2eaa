// The headless runner: plays a key script (tests/support/key_script.hpp) through the real screen
// loop on in-memory devices and writes what the screen shows before each key is taken, so that two
// builds of the game (natively and as WebAssembly under node) can be compared byte for byte.
//
//   quellix_headless_runner [--digest] SCRIPT      (SCRIPT may be - for the standard input)
//   quellix_headless_runner --check-replay FILE    the check of quellix --replay FILE --check
//
// Output, on the standard output:
//
//   key N                  N keys have been taken; the screen after key N (before key N+1):
//   |<80 cells>|           25 rows; a byte below 32 or above 126, and the backslash, as \xhh
//   cursor ROW COLUMN      the print cursor, column 1 to 81 (81 is the full-line state)
//   exit STATUS            the program ended with this status (after the frame of its last screen)
//   end of script          the game asked for a key the script does not have
//
// A game that ends with keys left over is followed by a new game from the start, on a fresh console,
// as the soak plays. With --digest each frame is one line instead, "key N" and a 64-bit FNV-1a digest
// of the frame's text, which keeps long runs small; exit and end lines stay as they are.
//
// The exit status of the runner itself: 0 when the script was played, 2 for a script it cannot read.
//
// --check-replay plays a replay file headless and compares its end with the recorded one, with the
// same report and exit status as the game's --check (0 agrees, 1 differs, 2 cannot be played).
#include "console/escaped_text.hpp"
#include "game/play_game.hpp"
#include "replay/check.hpp"
#include "tests/support/key_script.hpp"
#include "tests/support/rig.hpp"
#include "tests/web/tools/tool_support.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace quellix::tools {
namespace {

// The time of day the script sets: a fixed time, moved on by a step or set anew after given keys.
class ScriptClock : public Clock {
public:
    explicit ScriptClock(const test::KeyScript& script) : time_(script.start), step_(script.step) {}
    TimeOfDay timeOfDay() override { return time_; }
    void pause(std::chrono::milliseconds) override {}

    // What happens to the clock once `key` has been taken.
    void afterKey(const test::ScriptKey& key) {
        if (key.stepAfter) step_ = *key.stepAfter;
        time_ = test::advancedBy(time_, step_);
        if (key.clockAfter) time_ = *key.clockAfter;
    }

private:
    TimeOfDay time_;
    int step_;
};

// Writes the frames. A frame is built in one fixed buffer, cell by cell: the runner writes one for
// every key, and building it through strings would cost more than playing the game.
class FrameWriter {
public:
    explicit FrameWriter(bool digest) : digest_(digest) {}

    void frame(std::uint64_t keysTaken, const ScreenModel& screen) noexcept {
        length_ = 0;
        put("key ");
        putNumber(keysTaken);
        const std::size_t header = length_;
        put('\n');
        for (int row = 1; row <= ScreenModel::rows; ++row) {
            put('|');
            for (int column = 1; column <= ScreenModel::columns; ++column) putCell(screen.cell(row, column));
            put("|\n");
        }
        put("cursor ");
        putNumber(static_cast<std::uint64_t>(screen.cursorRow()));
        put(' ');
        putNumber(static_cast<std::uint64_t>(screen.cursorColumn()));
        put('\n');
        if (digest_) {
            Fnv1a hash;
            hash.add(std::string_view(text_.data(), length_));
            const std::uint64_t digest = hash.value();
            length_ = header;
            put(' ');
            for (int shift = 60; shift >= 0; shift -= 4) put(hexDigits[(digest >> shift) & 0xF]);
            put('\n');
        }
        std::fwrite(text_.data(), 1, length_, stdout);
    }
    void line(const char* text) noexcept { std::fputs(text, stdout); }

private:
    static constexpr const char* hexDigits = "0123456789abcdef";

    void put(char c) noexcept {
        if (length_ < text_.size()) text_[length_++] = c;
    }
    void put(const char* text) noexcept {
        while (*text) put(*text++);
    }
    void putNumber(std::uint64_t value) noexcept {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0) put(digits[--count]);
    }
    // A byte below 32 or above 126, and the backslash, as \xhh.
    void putCell(std::uint8_t byte) noexcept {
        putEscaped(static_cast<char>(byte), {.hexed = "\\"}, [this](char c) { put(c); });
    }

    bool digest_;
    // The widest frame: 25 rows of 80 escaped cells, the header and the cursor line.
    std::array<char, 25 * (80 * 4 + 3) + 64> text_{};
    std::size_t length_ = 0;
};

// Keeps the page it was shown last: every key wait shows the page first.
class ShownPage : public Display {
public:
    void present(const ScreenModel& screen) override { page_ = screen; }
    void bell() override {}
    const ScreenModel& page() const noexcept { return page_; }

private:
    ScreenModel page_;
};

// Hands out the script's keys; before each one the screen as it stands is written.
class RunnerKeyboard : public Keyboard {
public:
    RunnerKeyboard(const test::KeyScript& script, ScriptClock& clock, const ShownPage& shown, FrameWriter& out)
        : script_(script), clock_(clock), shown_(shown), out_(out) {}

    Key nextKey() override {
        out_.frame(next_, shown_.page());
        if (next_ == script_.keys.size()) throw test::ScriptExhausted{};
        const test::ScriptKey& key = script_.keys[next_++];
        clock_.afterKey(key);
        return key.key;
    }
    void discardTypedAhead() override {
        while (next_ < script_.keys.size() && !script_.keys[next_].afterPause) ++next_;
    }
    bool keysLeft() const { return next_ < script_.keys.size(); }
    std::size_t taken() const { return next_; }

private:
    const test::KeyScript& script_;
    ScriptClock& clock_;
    const ShownPage& shown_;
    FrameWriter& out_;
    std::size_t next_ = 0;
};

int play(const test::KeyScript& script, bool digest) {
    ScriptClock clock(script);
    FrameWriter out(digest);
    ShownPage display;
    RunnerKeyboard keyboard(script, clock, display, out);
    do {
        try {
            const PlayedGame game = playGame({keyboard, clock, display});
            out.frame(keyboard.taken(), game.lastPage);
            const std::string exitLine = "exit " + std::to_string(game.exitStatus) + '\n';
            out.line(exitLine.c_str());
        } catch (const test::ScriptExhausted&) {
            out.line("end of script\n");
            break;
        }
    } while (keyboard.keysLeft());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace
} // namespace quellix::tools

int main(int argc, char** argv) {
    using namespace quellix;
    if (argc == 3 && std::string_view(argv[1]) == "--check-replay") {
        std::string text;
        if (!tools::readAll(argv[2], text)) {
            std::fprintf(stderr, "quellix: cannot read '%s'\n", argv[2]);
            return 2;
        }
        const replay::CheckReport report = replay::checkReplayText(argv[2], text);
        std::fputs(report.output.c_str(), stdout);
        std::fputs(report.error.c_str(), stderr);
        return report.exitStatus;
    }
    bool digest = false;
    const char* path = nullptr;
    int paths = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--digest") {
            digest = true;
        } else {
            path = argv[i];
            ++paths;
        }
    }
    if (paths != 1) {
        std::fprintf(stderr, "usage: quellix_headless_runner [--digest] SCRIPT | --check-replay FILE\n");
        return 2;
    }
    std::string text;
    if (!tools::readAll(path, text)) {
        std::fprintf(stderr, "quellix_headless_runner: cannot read %s\n", path);
        return 2;
    }
    test::ScriptError error;
    const std::optional<test::KeyScript> script = test::readKeyScript(text, error);
    if (!script) {
        std::fprintf(stderr, "quellix_headless_runner: %s, line %zu: %s\n", path, error.line, error.message.c_str());
        return 2;
    }
    return tools::play(*script, digest);
}
