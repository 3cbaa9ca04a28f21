#include <windows.h>

#include <ctime>

#include "platform/internal/host_clock.h"

namespace platform {

LocalTime HostLocalTime() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return LocalTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

LocalTime LocalTimeAt(std::int64_t unixTime) {
  const __time64_t when = static_cast<__time64_t>(unixTime);
  struct tm parts {};
  if (_localtime64_s(&parts, &when) != 0) return LocalTime{1970, 1, 1, 0, 0, 0};
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                   parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

std::int64_t CurrentUnixTime() { return static_cast<std::int64_t>(std::time(nullptr)); }

void HostSleepMs(std::uint32_t ms) { Sleep(ms); }

}  // namespace platform
