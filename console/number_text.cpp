#include "console/number_text.hpp"

namespace quellix {

// Placeholder definitions until the number text forms are built.
std::string numberText(Single value) { return (value < 0 ? "-" : " ") + std::to_string(static_cast<long long>(value)) + " "; }
std::string longText(Long value) { return (value < 0 ? "" : " ") + std::to_string(value) + " "; }

} // namespace quellix
