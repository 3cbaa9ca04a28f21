#include <sched.h>
#include <time.h>

#include <cerrno>

#include "platform/internal/host_clock.h"

namespace platform {

LocalTime HostLocalTime() {
  time_t now = time(nullptr);
  struct tm parts {};
  localtime_r(&now, &parts);
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                   parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

LocalTime LocalTimeAt(std::int64_t unixTime) {
  const time_t when = static_cast<time_t>(unixTime);
  struct tm parts {};
  if (localtime_r(&when, &parts) == nullptr) return LocalTime{1970, 1, 1, 0, 0, 0};
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                   parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

std::int64_t CurrentUnixTime() { return static_cast<std::int64_t>(time(nullptr)); }

void HostSleepMs(std::uint32_t ms) {
  if (ms == 0) {
    sched_yield();
    return;
  }
  struct timespec left {
    static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L
  };
  // A signal handler may cut the sleep short; sleep on for what is left.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
