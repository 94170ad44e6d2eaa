#include "platform/extended_keys.hpp"

#include <curses.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quellix {
namespace {

// A terminal library session for the description `term`, writing to and reading from nowhere.
class Session {
public:
    explicit Session(const char* term) : out_(std::fopen("/dev/null", "w")), in_(std::fopen("/dev/null", "r")) {
        if (out_ && in_) screen_ = newterm(term, out_, in_);
        if (screen_) keypad(stdscr, TRUE);
    }
    ~Session() {
        if (screen_) {
            endwin();
            delscreen(screen_);
        }
        if (out_) std::fclose(out_);
        if (in_) std::fclose(in_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    bool started() const noexcept { return screen_ != nullptr; }

private:
    std::FILE* out_;
    std::FILE* in_;
    SCREEN* screen_ = nullptr;
};

std::optional<Key> learntKeyOf(const std::vector<ExtendedKeyCode>& learnt, const char* sequence) {
    const int code = key_defined(sequence);
    const auto found =
        std::find_if(learnt.begin(), learnt.end(), [&](const ExtendedKeyCode& entry) { return entry.code == code; });
    if (code <= 0 || found == learnt.end()) return std::nullopt;
    return found->key;
}

struct Row {
    const char* sequence;
    Key key;
};

// Each description's keys mean what they send, whatever their capabilities are named.
TEST(ExtendedKeys, CodesMeanWhatTheDescriptionsSequencesSay) {
    const struct {
        const char* term;
        std::vector<Row> rows;
    } terminals[] = {
        {"rxvt-unicode-256color",
         {{"\033[25~", Key::named(KeyName::ShiftFunction, 3)},  // its kf13
          {"\033[34~", Key::named(KeyName::ShiftFunction, 10)}, // its kf20
          {"\033[23~", Key::named(KeyName::Function, 11)},
          {"\033[8^", Key::named(KeyName::CtrlEnd)},
          {"\033Od", Key::named(KeyName::CtrlLeft)},
          {"\033Ow", Key::named(KeyName::Home)}}},
        {"st-256color",
         {{"\033[1;5F", Key::named(KeyName::CtrlEnd)}, // its ked
          {"\033[1;2P", Key::named(KeyName::ShiftFunction, 1)},
          {"\033[1;2F", Key::named(KeyName::Unknown)}}}, // its kel: Shift+End
        {"xterm",
         {{"\033[1;2P", Key::named(KeyName::ShiftFunction, 1)},
          {"\033[1;5D", Key::named(KeyName::CtrlLeft)},
          {"\033Ot", Key::named(KeyName::Left)}, // its kb1, the keypad's 4
          {"\033[1;3P", Key::named(KeyName::AltFunction, 1)}}},
        // Its ka2, the keypad's 8, is the description's first extended string: the library gives it
        // KEY_MAX itself.
        {"xterm-xfree86", {{"\033Ox", Key::named(KeyName::Up)}, {"\033[1;5D", Key::named(KeyName::CtrlLeft)}}},
    };
    for (const auto& terminal : terminals) {
        SCOPED_TRACE(terminal.term);
        Session session(terminal.term);
        if (!session.started()) {
            ADD_FAILURE() << "no description of " << terminal.term;
            continue;
        }
        const std::vector<ExtendedKeyCode> learnt = learnExtendedKeys();
        for (const Row& row : terminal.rows) {
            SCOPED_TRACE(::testing::PrintToString(std::string{row.sequence}));
            EXPECT_EQ(learntKeyOf(learnt, row.sequence), row.key);
        }
    }
}

} // namespace
} // namespace quellix
