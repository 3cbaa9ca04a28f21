// Progress of long work, from the code that does it to the program that shows it. The library
// reports; a program that has someone watching installs a sink. Without a sink, reports cost a
// load and a compare.
#pragma once

#include <cstdint>

#include "platform/api.h"

namespace platform {

// `task` names the work ("Firmware download"); `done` of `total` units are finished.
using ProgressSink = void (*)(const char* task, std::uint64_t done, std::uint64_t total);

// Process-wide; null removes the sink.
PLATFORM_API void SetProgressSink(ProgressSink sink);
PLATFORM_API void ReportProgress(const char* task, std::uint64_t done, std::uint64_t total);

}  // namespace platform
