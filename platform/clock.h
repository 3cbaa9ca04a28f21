// Local time, Unix time and sleeping, with hooks that let tests replace the clock and the waits
// (the retry loops wait 500 ms, 1 s and 2 s x 15, which a test suite must not really spend).
#pragma once

#include <cstdint>

#include "platform/api.h"

namespace platform {

// The local calendar time, month 1 to 12, day 1 to 31, hour 0 to 23.
struct LocalTime {
  int year;
  int month;
  int day;
  int hour;
  int minute;
  int second;
};

PLATFORM_API LocalTime CurrentLocalTime();
// The local calendar time of `unixTime` (seconds since 1970-01-01 00:00 UTC); the epoch itself
// for a time the host cannot convert.
PLATFORM_API LocalTime LocalTimeAt(std::int64_t unixTime);
// Seconds since 1970-01-01 00:00 UTC.
PLATFORM_API std::int64_t CurrentUnixTime();
// Suspends the calling thread for `ms` milliseconds (0 gives up the processor).
PLATFORM_API void SleepMs(std::uint32_t ms);

// Test hooks, process-wide; null restores the real clock or sleep.
using LocalTimeHook = LocalTime (*)();
using SleepHook = void (*)(std::uint32_t ms);
PLATFORM_API void SetLocalTimeHookForTesting(LocalTimeHook hook);
PLATFORM_API void SetSleepHookForTesting(SleepHook hook);

}  // namespace platform
