#pragma once
// Which lines the line editor can hand to a field rule: at most 255 characters, and none of the
// control codes that the editor takes as commands (Tab types blanks, line feed is ignored, Enter
// ends the line, and so on). The field rules are judged on these lines; any other line must merely
// not crash them.
#include "console/key.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace quellix::fuzz {

inline constexpr std::array<std::uint8_t, 20> editorCommandCodes{
    keycode::CtrlB,     keycode::CtrlC,          keycode::CtrlE,
    keycode::CtrlF,     keycode::CtrlG,          keycode::Backspace,
    keycode::Tab,       keycode::LineFeed,       keycode::CtrlK,
    keycode::CtrlL,     keycode::Enter,          keycode::CtrlN,
    keycode::CtrlR,     keycode::CtrlT,          keycode::CtrlU,
    keycode::Esc,       keycode::CtrlBackslash,  keycode::CtrlRightBracket,
    keycode::CtrlCaret, keycode::CtrlUnderscore,
};

constexpr bool isEditorCommand(std::uint8_t code) noexcept {
    return std::find(editorCommandCodes.begin(), editorCommandCodes.end(), code) != editorCommandCodes.end();
}

inline bool canBeTyped(std::string_view line) noexcept {
    return line.size() <= 255 &&
           std::none_of(line.begin(), line.end(), [](char c) { return isEditorCommand(static_cast<std::uint8_t>(c)); });
}

} // namespace quellix::fuzz
