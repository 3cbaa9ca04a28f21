/*
 * Returns the Windows ids of the calling process and thread, already 32-bit numbers.
 */
#include "platform/thread.h"

#include <windows.h>

namespace platform {

std::uint32_t CurrentProcessId() { return GetCurrentProcessId(); }

std::uint32_t CurrentThreadId() { return GetCurrentThreadId(); }

}  // namespace platform
