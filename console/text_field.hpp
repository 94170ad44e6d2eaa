#pragma once
// Texts are byte strings compared by plain equality (std::string's ==); the game lower-cases first.
#include <optional>
#include <string>
#include <string_view>

namespace quellix {

// A copy in which A to Z become a to z; every other byte is kept.
std::string lowerCase(std::string_view text);

// The field rule for a text answer: the one field of the line, or nothing when the line is not
// acceptable (a second field, or text after a closing quote).
std::optional<std::string> readTextField(std::string_view line);

} // namespace quellix
