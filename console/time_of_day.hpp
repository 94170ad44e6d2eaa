#pragma once
// The time of day as text, "HH:MM:SS.CC" (hours, minutes, seconds, hundredths; two digits each):
// the form in which a replay and a key script write a clock reading, read back by this one rule.
#include "console/devices.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace quellix {

// Exactly "HH:MM:SS.CC", each part two digits within its range (hours 0 to 23); none otherwise.
std::optional<TimeOfDay> readTimeOfDay(std::string_view text);

// The time of day as readTimeOfDay reads it.
std::string timeOfDayText(TimeOfDay time);

} // namespace quellix
