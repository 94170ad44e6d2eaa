#include "console/number_input.hpp"

namespace quellix {

// Placeholder definition until the numeric field rule is built.
NumberField readNumberField(std::string_view) noexcept { return {NumberFault::None, 0}; }

} // namespace quellix
