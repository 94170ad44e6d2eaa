#include "replay/asciicast.hpp"

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/utf8.hpp"
#include "game/game_state.hpp"
#include "game/screen_loop.hpp"
#include "replay/playback.hpp"

#include <cstdio>

namespace quellix::replay {
namespace {

std::string cursorTo(int row, int column) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H"; }

bool samePage(const ScreenModel& a, const ScreenModel& b) {
    for (int row = 1; row <= ScreenModel::rows; ++row) {
        if (!a.sameRow(b, row)) return false;
    }
    return a.cursorRow() == b.cursorRow() && a.visibleCursorColumn() == b.visibleCursorColumn();
}

// The row's glyphs up to its last one that is not a blank, then the rest of the line erased.
std::string rowOutput(const ScreenModel& screen, int row) {
    int used = ScreenModel::columns;
    while (used > 0 && glyphOf(screen.cell(row, used)) == U' ') --used;
    std::string text = cursorTo(row, 1);
    for (int column = 1; column <= used; ++column) appendUtf8(text, glyphOf(screen.cell(row, column)));
    // After a full row the terminal's cursor stays on its last column, where the erase would wipe the
    // glyph just drawn.
    if (used < ScreenModel::columns) text += "\x1b[K";
    return text;
}

// Writes each page presented that differs from the one before.
class AsciicastDisplay final : public Display {
public:
    AsciicastDisplay(const KeyTimeNote& note, ReplaySink& out) : note_(note), out_(out) {}

    void present(const ScreenModel& screen) override {
        if (shown_ && samePage(*shown_, screen)) return;
        out_.write(outputEvent(note_.last, pageOutput(shown_ ? &*shown_ : nullptr, screen)));
        shown_ = screen;
    }
    // The bell goes out as the terminal's own, at the time of the key that rang it.
    void bell() override { out_.write(outputEvent(note_.last, "\a")); }

private:
    const KeyTimeNote& note_;
    ReplaySink& out_;
    std::optional<ScreenModel> shown_;
};

class TextSink final : public ReplaySink {
public:
    void write(std::string_view lines) override { text += lines; }
    std::string text;
};

// Hands the lines on in blocks, so that a long game is not a write for every page.
class BlockSink final : public ReplaySink {
public:
    explicit BlockSink(ReplaySink& out) : out_(out) {}
    ~BlockSink() override { flush(); }
    BlockSink(const BlockSink&) = delete;
    BlockSink& operator=(const BlockSink&) = delete;

    void write(std::string_view lines) override {
        block_ += lines;
        if (block_.size() >= blockSize) flush();
    }
    void flush() {
        if (!block_.empty()) out_.write(block_);
        block_.clear();
    }

private:
    static constexpr std::size_t blockSize = 64 * 1024;
    ReplaySink& out_;
    std::string block_;
};

} // namespace

std::string asciicastHeader() { return "{\"version\": 2, \"width\": 80, \"height\": 25, \"title\": \"Quellix\"}\n"; }

std::string pageOutput(const ScreenModel* shown, const ScreenModel& next) {
    std::string text = shown == nullptr ? "\x1b[H\x1b[2J" : "";
    for (int row = 1; row <= ScreenModel::rows; ++row) {
        if (shown != nullptr && shown->sameRow(next, row)) continue;
        text += rowOutput(next, row);
    }
    return text + cursorTo(next.cursorRow(), next.visibleCursorColumn());
}

std::string jsonString(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string outputEvent(std::chrono::milliseconds time, std::string_view data) {
    return "[" + secondsText(time) + ", \"o\", " + jsonString(data) + "]\n";
}

std::optional<ReplayError> writeAsciicast(const Replay& replay, ReplaySink& out) {
    if (auto refusal = refusalToShow(replay)) return refusal;
    BlockSink blocks(out);
    blocks.write(asciicastHeader());
    KeyTimeNote note;
    Playback playback(replay, &note);
    AsciicastDisplay display(note, blocks);
    Console console(playback.keyboard(), playback.clock(), display);
    GameState state = startState();
    try {
        runScreenLoop(state, console);
    } catch (const PlaybackFault&) {
        console.present(); // the last page of a recording cut short
    }
    blocks.flush();
    return std::nullopt;
}

std::variant<std::string, ReplayError> asciicastOf(const Replay& replay) {
    TextSink sink;
    if (auto refusal = writeAsciicast(replay, sink)) return *refusal;
    return std::move(sink.text);
}

} // namespace quellix::replay
