#include "console/numbers.hpp"

#include <cmath>

namespace quellix {

// Placeholder definitions until the number rules are built.
Working floorOf(Working x) noexcept { return std::floor(x); }
Long roundToLong(Working x) noexcept { return static_cast<Long>(std::nearbyint(x)); }
Long longDivide(Long dividend, Long divisor) noexcept { return divisor == 0 ? 0 : dividend / divisor; }

} // namespace quellix
