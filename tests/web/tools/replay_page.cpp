// The page a replay shows after its first N key waits, played headless: what the page's playback
// must show when the viewer seeks to key N.
//
//   quellix_replay_page FILE N
//
// Output, on the standard output, as the headless runner writes a frame: "key N", the 25 rows
// between bars (a byte below 32 or above 126, and the backslash, as \xhh) and "cursor ROW COLUMN"
// (the visible cursor, column 1 to 80). When the game ends before key N, the frame is its last page
// and "exit STATUS" follows. Exit status 0, or 2 for a file that cannot be read or played.
#include "console/escaped_text.hpp"
#include "game/play_game.hpp"
#include "replay/playback.hpp"
#include "replay/replay_format.hpp"
#include "tests/web/tools/tool_support.hpp"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace {

// Keeps the last page it is shown.
class LastPage final : public quellix::Display {
public:
    void present(const quellix::ScreenModel& screen) override { page = screen; }
    void bell() override {}
    quellix::ScreenModel page;
};

// Stops the playback at the key wait after `keys` key waits.
struct StopAt final : quellix::replay::Pacer {
    explicit StopAt(long keys) : left(keys) {}
    bool waitUntil(std::chrono::milliseconds) override { return left-- > 0; }
    long left;
};

void printFrame(long keys, const quellix::ScreenModel& screen) {
    std::string text = "key " + std::to_string(keys) + "\n";
    const quellix::Escaping escaping{quellix::Escaping::Plain::PrintableAscii, {}, "\\"};
    for (int row = 1; row <= quellix::ScreenModel::rows; ++row) {
        text += '|';
        for (int column = 1; column <= quellix::ScreenModel::columns; ++column)
            quellix::putEscaped(static_cast<char>(screen.cell(row, column)), escaping, [&](char c) { text += c; });
        text += "|\n";
    }
    text += "cursor " + std::to_string(screen.cursorRow()) + " " + std::to_string(screen.visibleCursorColumn()) + "\n";
    std::fputs(text.c_str(), stdout);
}

} // namespace

int main(int argc, char** argv) {
    long keys = -1;
    if (argc != 3 || std::from_chars(argv[2], argv[2] + std::string_view(argv[2]).size(), keys).ec != std::errc{} ||
        keys < 0) {
        std::fputs("usage: quellix_replay_page FILE N\n", stderr);
        return 2;
    }
    std::string text;
    if (!quellix::tools::readAll(argv[1], text)) {
        std::fprintf(stderr, "quellix_replay_page: cannot read %s\n", argv[1]);
        return 2;
    }
    const auto read = quellix::replay::readReplay(text);
    if (const auto* error = std::get_if<quellix::replay::ReplayError>(&read)) {
        std::fprintf(stderr, "quellix_replay_page: %s:%d: %s\n", argv[1], error->line, error->message.c_str());
        return 2;
    }
    StopAt pacer(keys);
    LastPage display;
    const quellix::replay::ShownReplay shown =
        quellix::replay::showReplay(std::get<quellix::replay::Replay>(read), pacer, display);
    printFrame(keys, display.page);
    if (!shown.stopped) std::printf("exit %d\n", shown.exitStatus);
    return 0;
}
