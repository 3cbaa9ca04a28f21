// Process and thread identities. Threads themselves are std::thread on both hosts.
#pragma once

#include <cstdint>

#include "platform/api.h"

namespace platform {

PLATFORM_API std::uint32_t CurrentProcessId();
// The system's numeric id of the calling thread (the number the log lines print).
PLATFORM_API std::uint32_t CurrentThreadId();

}  // namespace platform
