#pragma once
// A replay's pace: how much longer (or shorter) every pause between its keys is than as recorded.
// The terminal's --speed X and the page's ?replay-speed=X are read by this one rule.
#include <optional>
#include <string_view>

namespace quellix::replay {

inline constexpr double maxReplaySpeed = 1000;

// A plain decimal number from 0 to 1000 (digits with at most one point, no sign, no exponent:
// "0", "0.5", ".25", "2."); none for anything else.
std::optional<double> parseReplaySpeed(std::string_view text);

} // namespace quellix::replay
