#include "console/text_field.hpp"

namespace quellix {

// Placeholder definitions until the text field rule is built.
std::string lowerCase(std::string_view text) { return std::string(text); }
std::optional<std::string> readTextField(std::string_view line) { return std::string(line); }

} // namespace quellix
