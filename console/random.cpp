#include "console/random.hpp"

namespace quellix {

// Placeholder definitions until the generator is built.
Single clockValue(TimeOfDay) noexcept { return 0; }
Single Random::randomFraction() noexcept { return 0; }
void Random::reseedFromClock() noexcept {}
Working Random::rollOf(int) noexcept { return 1; }
Working Random::drawOf(int, int base) noexcept { return base; }

} // namespace quellix
