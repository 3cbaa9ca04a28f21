/*
 * Reads the Windows wall clock and sleeps; the local time is split into fields down to whole
 * seconds, without SYSTEMTIME's milliseconds.
 */
#include <windows.h>

#include <ctime>

#include "platform/internal/host_clock.h"

namespace platform {

LocalTime HostLocalTime() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return LocalTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

std::int64_t CurrentUnixTime() { return static_cast<std::int64_t>(std::time(nullptr)); }

void HostSleepMs(std::uint32_t ms) { Sleep(ms); }

}  // namespace platform
