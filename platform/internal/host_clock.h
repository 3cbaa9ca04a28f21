// The host's own clock and sleep, behind the test hooks of platform/clock.h.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace platform {

LocalTime HostLocalTime();
void HostSleepMs(std::uint32_t ms);

}  // namespace platform
