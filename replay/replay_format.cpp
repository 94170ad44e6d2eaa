#include "replay/replay_format.hpp"

#include "console/escaped_text.hpp"
#include "console/message_text.hpp"
#include "console/time_of_day.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <span>

namespace quellix::replay {
namespace {

constexpr std::string_view formatName = "quellix-replay";

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// A whole number from first to last, digits only, within [0, limit].
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text, Number limit) {
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    Number value{};
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc{} || end != text.data() + text.size() || value > limit) return std::nullopt;
    return value;
}

std::string quoted(std::string_view word) {
    constexpr std::size_t shown = 40;
    return "'" + escapedText(word.substr(0, shown)) + (word.size() > shown ? "...'" : "'");
}

// Splits a line at single blanks; two blanks in a row, or one at either end, make an empty word.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = line.find(' ', start);
        parts.push_back(line.substr(start, blank - start));
        if (blank == std::string_view::npos) return parts;
        start = blank + 1;
    }
}

std::optional<std::chrono::milliseconds> keyTime(std::string_view text) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || text.size() - point != 4) return std::nullopt;
    const auto seconds = wholeNumber<long long>(text.substr(0, point), maxKeyTime.count() / 1000);
    const auto thousandths = wholeNumber<long long>(text.substr(point + 1), 999);
    if (!seconds || !thousandths) return std::nullopt;
    const std::chrono::milliseconds time{*seconds * 1000 + *thousandths};
    if (time > maxKeyTime) return std::nullopt;
    return time;
}

// The text between the quotes of a row line, its escapes undone; none when it is malformed.
std::optional<std::string> unescapedRow(std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    std::string row;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') return std::nullopt;
        if (c != '\\') {
            if (static_cast<std::uint8_t>(c) < 32 || static_cast<std::uint8_t>(c) > 126) return std::nullopt;
            row += c;
            continue;
        }
        if (at + 1 >= text.size()) return std::nullopt;
        const char escaped = text[++at];
        if (escaped == '\\' || escaped == '"') {
            row += escaped;
        } else if (escaped == 'x' && at + 2 < text.size() && hexDigit(text[at + 1]) && hexDigit(text[at + 2])) {
            row += static_cast<char>(*hexDigit(text[at + 1]) * 16 + *hexDigit(text[at + 2]));
            at += 2;
        } else {
            return std::nullopt;
        }
        if (row.size() > ScreenModel::columns) return std::nullopt;
    }
    if (row.size() > ScreenModel::columns) return std::nullopt;
    row.resize(ScreenModel::columns, ' ');
    return row;
}

// The line of each kind of event.
struct EventLine {
    std::string operator()(const KeyEvent& event) const { return keyLine(event.key, event.time); }
    std::string operator()(const ClockEvent& event) const { return clockLine(event.clock); }
    std::string operator()(const GoneEvent& event) const { return goneLine(event.time); }
};

// Reads the file line by line; the first fault ends the reading.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    static std::vector<int> versionNumbers();

    std::variant<Replay, ReplayError> read() {
        if (text_.size() > maxReplayBytes) {
            const auto within = text_.substr(0, maxReplayBytes);
            return ReplayError{static_cast<int>(std::count(within.begin(), within.end(), '\n')) + 1,
                               "too large to be a replay (more than " + std::to_string(maxReplayBytes) + " bytes)"};
        }
        if (text_.empty()) return ReplayError{1, "empty file: not a Quellix replay"};
        while (at_ < text_.size()) {
            const std::size_t feed = text_.find('\n', at_);
            ++line_;
            if (feed == std::string_view::npos) return fault("truncated: the last line has no line feed");
            std::string_view line = text_.substr(at_, feed - at_);
            at_ = feed + 1;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (auto error = take(line)) return *error;
        }
        if (replay_.end && rowsRead_ < ScreenModel::rows) {
            ++line_;
            return fault("truncated: the end has " + std::to_string(rowsRead_) + " of " +
                         std::to_string(ScreenModel::rows) + " rows");
        }
        replay_.lineCount = line_;
        return std::move(replay_);
    }

private:
    ReplayError fault(std::string message) const { return {line_, std::move(message)}; }

    std::optional<ReplayError> take(std::string_view line);

    std::optional<ReplayError> header(const std::vector<std::string_view>& parts) {
        if (parts.front() != formatName)
            return fault("not a Quellix replay (the first line must be '" + std::string(formatName) + " " +
                         std::to_string(formatVersion) + " game VERSION')");
        const auto printable = [](char c) { return c > ' ' && c < 127; };
        if (parts.size() != 4 || parts[2] != "game" || parts[3].empty() ||
            !std::all_of(parts[3].begin(), parts[3].end(), printable))
            return fault("malformed first line (it must be '" + std::string(formatName) + " " +
                         std::to_string(formatVersion) + " game VERSION')");
        version_ = versionNamed(parts[1]);
        if (version_ == nullptr)
            return fault("unknown format version " + quoted(parts[1]) + " (this game reads version " + versionsRead() +
                         ")");
        replay_.formatVersion = version_->number;
        replay_.gameVersion = std::string(parts[3]);
        return std::nullopt;
    }

    std::optional<ReplayError> key(const std::vector<std::string_view>& parts) {
        if (parts.size() != 3) return fault("malformed key line (it must be 'key SECONDS.MMM NAME')");
        if (auto error = takeTime(parts[1])) return error;
        const auto pressed = keyFromName(parts[2]);
        if (!pressed) return fault("unknown key " + quoted(parts[2]));
        replay_.events.emplace_back(KeyEvent{*pressed, lastKeyTime_, line_});
        return std::nullopt;
    }

    std::optional<ReplayError> gone(const std::vector<std::string_view>& parts) {
        if (parts.size() != 2) return fault("malformed gone line (it must be 'gone SECONDS.MMM')");
        if (auto error = takeTime(parts[1])) return error;
        replay_.events.emplace_back(GoneEvent{lastKeyTime_, line_});
        return std::nullopt;
    }

    // The time of a key or of the keyboard's end: never before the one before it.
    std::optional<ReplayError> takeTime(std::string_view text) {
        const auto time = keyTime(text);
        if (!time) return fault("malformed time " + quoted(text) + " (seconds with three decimals)");
        if (*time < lastKeyTime_) return fault("the time " + quoted(text) + " is before the key before it");
        lastKeyTime_ = *time;
        return std::nullopt;
    }

    std::optional<ReplayError> clock(const std::vector<std::string_view>& parts) {
        const auto time = parts.size() == 2 ? readTimeOfDay(parts[1]) : std::nullopt;
        if (!time) return fault("malformed clock line (it must be 'clock HH:MM:SS.CC')");
        replay_.events.emplace_back(ClockEvent{*time, line_});
        return std::nullopt;
    }

    std::optional<ReplayError> end(const std::vector<std::string_view>& parts) {
        const bool wellFormed = parts.size() == 6 && parts[1] == "status" && parts[3] == "cursor";
        const auto status = wellFormed ? wholeNumber<int>(parts[2], 255) : std::nullopt;
        const auto row = wellFormed ? wholeNumber<int>(parts[4], ScreenModel::printRows) : std::nullopt;
        const auto column = wellFormed ? wholeNumber<int>(parts[5], ScreenModel::fullLineColumn) : std::nullopt;
        if (!status || !row || !column || *row < 1 || *column < 1)
            return fault(
                "malformed end line (it must be 'end status N cursor ROW COLUMN', row 1 to 24, column 1 to 81)");
        replay_.end = ReplayEnd{status.value(), row.value(), column.value(), {}, line_};
        return std::nullopt;
    }

    std::optional<ReplayError> row(std::string_view line) {
        if (rowsRead_ == ScreenModel::rows) return fault("a line after the last row of the end");
        // The row's text may hold blanks: it is everything after "row N ".
        const std::string expected = "row " + std::to_string(rowsRead_ + 1) + " ";
        if (!line.starts_with(expected)) return fault("expected '" + expected + "\"TEXT\"' after the end line");
        const auto text = unescapedRow(line.substr(expected.size()));
        if (!text)
            return fault("malformed row text (at most 80 characters between double quotes, with \\\\, \\\" and \\xNN)");
        replay_.end->rows[static_cast<std::size_t>(rowsRead_++)] = *text;
        return std::nullopt;
    }

    // How the lines after the first are read in each version of the format: the kinds of line it has
    // and the reader of each.
    using LineReader = std::optional<ReplayError> (Reader::*)(const std::vector<std::string_view>&);
    struct LineKind {
        std::string_view name;
        LineReader take;
    };
    struct Version {
        int number;
        std::span<const LineKind> kinds;
    };
    // Every version of the format this game has written, the one it writes last. A new version is
    // written from then on (formatVersion) and gets its row here, with its own kinds of line (the
    // readers that did not change reused); the rows before it stay, so that every file ever written,
    // every game kept in a browser and every link shared, still reads.
    static constexpr std::array version1Lines{
        LineKind{"key", &Reader::key},
        LineKind{"clock", &Reader::clock},
        LineKind{"gone", &Reader::gone},
        LineKind{"end", &Reader::end},
    };
    static constexpr std::array formatVersions{Version{1, version1Lines}};
    static_assert(formatVersions.back().number == formatVersion, "the version written is the last one read");
    static const Version* versionNamed(std::string_view number);
    static std::string versionsRead();

    std::string_view text_;
    std::size_t at_ = 0;
    const Version* version_ = nullptr; // the header's
    int line_ = 0;
    int rowsRead_ = 0;
    std::chrono::milliseconds lastKeyTime_{0};
    Replay replay_;
};

const Reader::Version* Reader::versionNamed(std::string_view number) {
    for (const Version& version : formatVersions) {
        if (number == std::to_string(version.number)) return &version;
    }
    return nullptr;
}

std::vector<int> Reader::versionNumbers() {
    std::vector<int> numbers;
    numbers.reserve(formatVersions.size());
    for (const Version& version : formatVersions) numbers.push_back(version.number);
    return numbers;
}

std::string Reader::versionsRead() {
    std::string text;
    for (const Version& version : formatVersions) text += (text.empty() ? "" : ", ") + std::to_string(version.number);
    return text;
}

std::optional<ReplayError> Reader::take(std::string_view line) {
    const std::vector<std::string_view> parts = words(line);
    if (line_ == 1) return header(parts);
    if (replay_.end) return row(line);
    const std::string_view kind = parts.front();
    for (const LineKind& known : version_->kinds) {
        if (kind == known.name) return (this->*known.take)(parts);
    }
    if (kind == "row") return fault("a row line before the end line");
    return fault("unknown line " + quoted(line));
}

} // namespace

std::vector<int> readFormatVersions() { return Reader::versionNumbers(); }

std::string_view gameVersion() { return QUELLIX_VERSION; }

ReplayEnd ReplayEnd::of(int exitStatus, const ScreenModel& screen) {
    ReplayEnd end;
    end.exitStatus = exitStatus;
    end.cursorRow = screen.cursorRow();
    end.cursorColumn = screen.cursorColumn();
    for (int row = 1; row <= ScreenModel::rows; ++row)
        end.rows[static_cast<std::size_t>(row - 1)] = screen.rowText(row);
    return end;
}

std::variant<Replay, ReplayError> readReplay(std::string_view text) { return Reader(text).read(); }

std::string headerLine(std::string_view version) {
    return std::string(formatName) + " " + std::to_string(formatVersion) + " game " + std::string(version) + "\n";
}

std::string secondsText(std::chrono::milliseconds time) {
    const long long ms = time.count();
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", ms / 1000, ms % 1000);
    return text;
}

std::string keyLine(Key key, std::chrono::milliseconds sinceStart) {
    return "key " + secondsText(sinceStart) + " " + keyName(key) + "\n";
}

std::string goneLine(std::chrono::milliseconds sinceStart) { return "gone " + secondsText(sinceStart) + "\n"; }

std::string clockLine(TimeOfDay time) { return "clock " + timeOfDayText(time) + "\n"; }

std::string endLines(const ReplayEnd& end) {
    std::string text = "end status " + std::to_string(end.exitStatus) + " cursor " + std::to_string(end.cursorRow) +
                       " " + std::to_string(end.cursorColumn) + "\n";
    for (std::size_t row = 0; row < end.rows.size(); ++row) {
        text += "row " + std::to_string(row + 1) + " \"" + escapedRow(end.rows[row]) + "\"\n";
    }
    return text;
}

std::string writeReplay(const Replay& replay) {
    std::string text = headerLine(replay.gameVersion);
    for (const ReplayEvent& event : replay.events) text += std::visit(EventLine{}, event);
    if (replay.end) text += endLines(*replay.end);
    return text;
}

std::string escapedRow(std::string_view row) {
    const std::size_t used = row.find_last_not_of(' ');
    row = row.substr(0, used == std::string_view::npos ? 0 : used + 1);
    return escapedText(row, {.backslashed = "\\\""});
}

std::string placeInFile(std::string_view file, int line) {
    return withControlBytesEscaped(file) + ":" + std::to_string(line) + ": ";
}

} // namespace quellix::replay
