// How the handlers reach the management library: every call goes through gLibraryEntry, which is
// the library's KadInvokeMethod; the handler tests put a scripted library in its place.
#pragma once

#include <cstdint>

#include "cli/status_codes.h"

using LibraryEntry = StatusCode (*)(std::int32_t index, void* in, void* out);

extern LibraryEntry gLibraryEntry;

inline StatusCode call_library(std::int32_t index, void* in, void* out) {
  return gLibraryEntry(index, in, out);
}

// A controller status code (non-zero, below 0x10000000) is shown with its text the moment a call
// returns it; library and front-end codes are not.
void show_controller_status(StatusCode code);
