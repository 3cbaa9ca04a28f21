// The library session of an execute handler: opened before its first library call, closed once
// on every path after a successful open.
#pragma once

#include "cli/status_codes.h"

// Opens the library for the client "Dravo" and checks the interface version and the incompatible
// controllers, printing a warning for either. 0, fe::kNoControllerAttached when the library found
// no usable controller, or the failing code. A failed open leaves the library closed.
StatusCode open_library_session();
// Closes the library. Always 0.
StatusCode close_library_session();
