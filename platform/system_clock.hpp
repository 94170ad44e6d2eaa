#pragma once
// The time of day from the C library's real-time clock, and the pause of the break.
#include "console/devices.hpp"

namespace quellix {

class SystemClock final : public Clock {
public:
    TimeOfDay timeOfDay() override;
    void pause(std::chrono::milliseconds length) override;
};

} // namespace quellix
