#include "tests/support/rig.hpp"

#include "game/screen_loop.hpp"

namespace quellix::test {

void ScriptedKeyboard::type(std::string_view text) {
    for (char c : text) press(Key::character(static_cast<std::uint8_t>(c)));
}

void ScriptedKeyboard::press(Key key) {
    keys_.push_back({key, pauseMarked_});
    pauseMarked_ = false;
}

void ScriptedKeyboard::afterPause() { pauseMarked_ = true; }

Key ScriptedKeyboard::nextKey() {
    if (next_ == keys_.size()) throw ScriptExhausted{};
    return keys_[next_++].key;
}

void ScriptedKeyboard::discardTypedAhead() {
    while (next_ < keys_.size() && !keys_[next_].afterPause) ++next_;
    if (next_ < keys_.size()) keys_[next_].afterPause = false;
}

std::string Rig::row(int number) const { return console.screen().rowText(number); }

std::string Rig::trimmedRow(int number) const {
    std::string text = row(number);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::string> Rig::page() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= ScreenModel::rows; ++r) rows.push_back(trimmedRow(r));
    return rows;
}

std::vector<std::string> Rig::usedRows() const {
    std::vector<std::string> rows = page();
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

RunResult runGame(Rig& rig, GameState& state) {
    RunResult result;
    try {
        result.exitStatus = runScreenLoop(state, rig.console);
        result.ended = true;
    } catch (const ScriptExhausted&) {
        result.keysRanOut = true;
    }
    return result;
}

} // namespace quellix::test
