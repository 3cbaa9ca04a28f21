// The library session of an execute handler: opened before its first library call, closed once
// on every path after a successful open (LibrarySession).
#pragma once

#include "cli/status_codes.h"

// Opens the library for the client "Dravo" and checks the interface version and the incompatible
// controllers, printing a warning for either. 0, fe::kNoControllerAttached when the library found
// no usable controller, or the failing code. A failed open leaves the library closed.
StatusCode open_library_session();
// Closes the library. Always 0.
StatusCode close_library_session();

// Closes the session it opened when it goes out of scope, so that no path of a handler can leave
// the library open or close it twice.
class LibrarySession {
 public:
  LibrarySession() = default;
  LibrarySession(const LibrarySession&) = delete;
  LibrarySession& operator=(const LibrarySession&) = delete;
  ~LibrarySession() {
    if (open_) close_library_session();
  }

  // open_library_session(); only a session this opened is closed later.
  StatusCode open() {
    const StatusCode code = open_library_session();
    open_ = code == fe::kSuccess;
    return code;
  }

 private:
  bool open_ = false;
};
