#include "console/line_editor.hpp"

#include <algorithm>

namespace quellix {

namespace {

enum class Action {
    Type,
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    WordLeft,
    WordRight,
    DeleteToEnd,
    DeleteLine,
    SwitchInsert,
    Tab,
    LineFeed,
    SwitchLegend,
    Break,
    Ignore, // F1 to F10: nothing happens, and no bell either
    Refuse, // every other special key: the bell, and the line stays as it is
};

struct KeyAction {
    KeyName name;
    std::uint8_t byte; // compared only for character keys
    Action action;
};

// Every key the editor uses, each Ctrl alias beside its key. A character key found nowhere here is typed
// into the line, Ctrl codes included. A character typed as text whose byte is a control code (a glyph
// key) is never that code's command: it is typed where its byte would be (☺ types byte 1), and
// refused like any character the line cannot hold where the byte is a command (♥, byte 3, is no
// break). F1 to F10 are ignored; any other special key is refused.
constexpr KeyAction keyActions[] = {
    {KeyName::Character, keycode::Enter, Action::Enter},
    {KeyName::Character, keycode::Backspace, Action::Backspace},
    {KeyName::Delete, 0, Action::Delete},
    {KeyName::Left, 0, Action::Left},
    {KeyName::Character, keycode::CtrlRightBracket, Action::Left},
    {KeyName::Right, 0, Action::Right},
    {KeyName::Character, keycode::CtrlBackslash, Action::Right},
    {KeyName::Home, 0, Action::Home},
    {KeyName::Character, keycode::CtrlK, Action::Home},
    {KeyName::End, 0, Action::End},
    {KeyName::Character, keycode::CtrlN, Action::End},
    {KeyName::CtrlLeft, 0, Action::WordLeft},
    {KeyName::Character, keycode::CtrlB, Action::WordLeft},
    {KeyName::CtrlRight, 0, Action::WordRight},
    {KeyName::Character, keycode::CtrlF, Action::WordRight},
    {KeyName::CtrlEnd, 0, Action::DeleteToEnd},
    {KeyName::Character, keycode::CtrlE, Action::DeleteToEnd},
    {KeyName::Character, keycode::Esc, Action::DeleteLine},
    {KeyName::Character, keycode::CtrlU, Action::DeleteLine},
    {KeyName::Insert, 0, Action::SwitchInsert},
    {KeyName::Character, keycode::CtrlR, Action::SwitchInsert},
    {KeyName::Character, keycode::Tab, Action::Tab},
    {KeyName::Character, keycode::LineFeed, Action::LineFeed},
    {KeyName::Character, keycode::CtrlT, Action::SwitchLegend},
    {KeyName::Character, keycode::CtrlC, Action::Break},
    {KeyName::Break, 0, Action::Break},
    {KeyName::Character, keycode::CtrlG, Action::Refuse},
    {KeyName::Character, keycode::CtrlL, Action::Refuse},
    {KeyName::Character, keycode::CtrlCaret, Action::Refuse},
    {KeyName::Character, keycode::CtrlUnderscore, Action::Refuse},
};

constexpr Action actionOf(Key key) noexcept {
    for (const KeyAction& row : keyActions) {
        if (row.name == key.name && (key.name != KeyName::Character || row.byte == key.byte)) return row.action;
    }
    if (key.name == KeyName::Character) return Action::Type;
    if (key.name == KeyName::Glyph)
        return actionOf(Key::character(key.byte)) == Action::Type ? Action::Type : Action::Refuse;
    // F1 to F10, the keys of the legend's numbers.
    if (key.name == KeyName::Function && key.byte >= 1 && key.byte <= lastModifiedFunctionKey) return Action::Ignore;
    return Action::Refuse;
}

// The moves and the deletions that reach past the edit position leave overwrite on behind them.
constexpr bool turnsInsertOff(Action action) noexcept {
    switch (action) {
    case Action::Left:
    case Action::Right:
    case Action::Home:
    case Action::End:
    case Action::WordLeft:
    case Action::WordRight:
    case Action::DeleteToEnd:
    case Action::DeleteLine:
    case Action::LineFeed: return true;
    default: return false;
    }
}

// A word, for the word moves, is a run of ASCII letters and digits.
constexpr bool isWordCharacter(char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

constexpr std::size_t tabStop = 8;
constexpr int columns = ScreenModel::columns;

} // namespace

LineEditor::LineEditor(ScreenModel& screen) : screen_(screen) { line_.reserve(maxLength); }

void LineEditor::begin() noexcept {
    line_.clear();
    position_ = 0;
    inserting_ = false;
    start_ = {screen_.cursorRow(), screen_.cursorColumn()};
    scrollsSeen_ = screen_.scrollCount();
}

// A refused key changes nothing at all, the insert flag included.
LineEditor::Outcome LineEditor::handle(Key key) noexcept {
    const bool wasInserting = inserting_;
    const Outcome outcome = perform(key);
    if (outcome == Outcome::Refused) inserting_ = wasInserting;
    return outcome;
}

LineEditor::Outcome LineEditor::perform(Key key) noexcept {
    const Action action = actionOf(key);
    if (turnsInsertOff(action)) inserting_ = false;
    switch (action) {
    case Action::Type: return typeCharacters(static_cast<char>(key.byte), 1);
    case Action::Enter: return Outcome::Entered;
    case Action::Backspace: return backspace();
    case Action::Delete: return eraseFrom(position_, 1);
    case Action::Left: return moveTo(position_ > 0 ? position_ - 1 : 0);
    case Action::Right: return right();
    case Action::Home: return moveTo(0);
    case Action::End: return moveTo(line_.size());
    case Action::WordLeft: return moveTo(startOfWordBefore());
    case Action::WordRight: return moveTo(startOfNextWord());
    case Action::DeleteToEnd: return eraseFrom(position_, line_.size() - position_);
    case Action::DeleteLine: return eraseLine();
    case Action::SwitchInsert: return switchInsert();
    case Action::Tab: return tab();
    case Action::SwitchLegend: return switchLegend();
    case Action::LineFeed:
    case Action::Ignore: return Outcome::Editing;
    case Action::Break: return Outcome::Break;
    case Action::Refuse: return Outcome::Refused;
    }
    return Outcome::Refused;
}

void LineEditor::moveToEnd() noexcept { moveTo(line_.size()); }

LineEditor::Outcome LineEditor::eraseLine() noexcept {
    position_ = 0;
    return eraseFrom(0, line_.size());
}

LineEditor::Outcome LineEditor::switchInsert() noexcept {
    inserting_ = !inserting_;
    return Outcome::Editing;
}

LineEditor::Outcome LineEditor::switchLegend() noexcept {
    screen_.showLegend(!screen_.legendShown());
    return Outcome::Editing;
}

// Overwrites from the edit position (appending past the end), or inserts there with the insert flag on.
// A change that would make the line longer than 255 characters is refused whole.
LineEditor::Outcome LineEditor::typeCharacters(char character, std::size_t count) noexcept {
    const std::size_t oldLength = line_.size();
    const std::size_t newLength = inserting_ ? oldLength + count : std::max(oldLength, position_ + count);
    if (newLength > maxLength) return Outcome::Refused;
    if (inserting_) {
        line_.insert(position_, count, character);
    } else {
        line_.replace(position_, std::min(count, oldLength - position_), count, character);
    }
    const std::size_t first = position_;
    position_ += count;
    redrawFrom(first, oldLength);
    return Outcome::Editing;
}

// At the start of a non-empty line Backspace takes the character at the edit position instead.
LineEditor::Outcome LineEditor::backspace() noexcept {
    if (position_ > 0) --position_;
    return eraseFrom(position_, 1);
}

LineEditor::Outcome LineEditor::eraseFrom(std::size_t first, std::size_t count) noexcept {
    const std::size_t oldLength = line_.size();
    count = std::min(count, oldLength - first);
    if (count == 0) {
        placeCursor();
        return Outcome::Editing;
    }
    line_.erase(first, count);
    redrawFrom(first, oldLength);
    return Outcome::Editing;
}

LineEditor::Outcome LineEditor::moveTo(std::size_t position) noexcept {
    position_ = position;
    placeCursor();
    return Outcome::Editing;
}

// At the end of the line Right types a blank.
LineEditor::Outcome LineEditor::right() noexcept {
    if (position_ < line_.size()) return moveTo(position_ + 1);
    return typeCharacters(' ', 1);
}

LineEditor::Outcome LineEditor::tab() noexcept { return typeCharacters(' ', tabStop - position_ % tabStop); }

std::size_t LineEditor::startOfWordBefore() const noexcept {
    std::size_t p = position_;
    while (p > 0 && !isWordCharacter(line_[p - 1])) --p;
    while (p > 0 && isWordCharacter(line_[p - 1])) --p;
    return p;
}

std::size_t LineEditor::startOfNextWord() const noexcept {
    std::size_t p = position_;
    while (p < line_.size() && isWordCharacter(line_[p])) ++p;
    while (p < line_.size() && !isWordCharacter(line_[p])) ++p;
    return p;
}

// Right after the character before `index`: column 81 when that one went into column 80, so that the
// character step makes the line break (and the scroll) exactly as printing would.
LineEditor::Place LineEditor::writePlace(std::size_t index) const noexcept {
    if (index == 0) return start_;
    const int offset = start_.column - 1 + static_cast<int>(index - 1);
    return {start_.row + offset / columns, offset % columns + 2};
}

// On the character at the edit position, or right after the last one at the end of the line.
LineEditor::Place LineEditor::cursorPlace() const noexcept {
    if (position_ == line_.size()) return writePlace(position_);
    const int offset = start_.column - 1 + static_cast<int>(position_);
    return {start_.row + offset / columns, offset % columns + 1};
}

void LineEditor::redrawFrom(std::size_t first, std::size_t oldLength) noexcept {
    const Place from = writePlace(first);
    screen_.moveCursor(from.row, from.column);
    for (std::size_t i = first; i < line_.size(); ++i) screen_.writeCharacter(static_cast<std::uint8_t>(line_[i]));
    for (std::size_t i = line_.size(); i < oldLength; ++i) screen_.writeCharacter(' ');
    followScrolls();
    placeCursor();
}

void LineEditor::placeCursor() noexcept {
    const Place place = cursorPlace();
    screen_.moveCursor(place.row, place.column);
}

// A line that grows past row 24 scrolls the print region; its start moves up with it.
void LineEditor::followScrolls() noexcept {
    const std::uint64_t scrolls = screen_.scrollCount();
    start_.row -= static_cast<int>(scrolls - scrollsSeen_);
    scrollsSeen_ = scrolls;
}

} // namespace quellix
