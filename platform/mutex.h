// Process-local mutexes, as the library uses them everywhere.
#pragma once

#include "platform/api.h"

using MutexHandle = void*;

// A new unnamed, not initially owned mutex, or null.
PLATFORM_API MutexHandle MutexCreate();
// 3 null handle; waits without limit; 0 acquired, 1 any other outcome.
PLATFORM_API int MutexWait(MutexHandle handle);
// 3 null handle, 0 released, 1 the release failed.
PLATFORM_API int MutexRelease(MutexHandle handle);
// 3 null handle (or null address), 0 closed and the variable cleared, 1 failed (the variable
// stays).
PLATFORM_API int MutexClose(MutexHandle* handle);

namespace platform {

// Holds a process-local mutex for one scope; `acquired()` tells whether the wait succeeded.
class MutexGuard {
 public:
  explicit MutexGuard(MutexHandle handle) : handle_(handle), acquired_(MutexWait(handle) == 0) {}
  ~MutexGuard() {
    if (acquired_) MutexRelease(handle_);
  }
  MutexGuard(const MutexGuard&) = delete;
  MutexGuard& operator=(const MutexGuard&) = delete;
  bool acquired() const { return acquired_; }

 private:
  MutexHandle handle_;
  bool acquired_;
};

}  // namespace platform
