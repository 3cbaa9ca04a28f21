// An exclusive lock on a file, held by one open of it at a time across every process and thread:
// POSIX flock, Windows LockFileEx. The operating system drops the lock when its holder dies, so a
// crash never leaves it taken.
#pragma once

#include "platform/api.h"
#include "platform/sys_error.h"

namespace platform {

struct FileLock;
using FileLockHandle = FileLock*;

// Opens `path` (creating it, owner and group only, when missing) and waits without limit for
// the lock. 0 and `*handle` set; kErrorNotRegularFile when `path` is a link, FIFO or other
// non-regular file; otherwise the system error.
PLATFORM_API SysError FileLockAcquire(const char* path, FileLockHandle* handle);
// Releases the lock and closes the file; `*handle` is cleared. 0, or the system error.
PLATFORM_API SysError FileLockRelease(FileLockHandle* handle);

// Holds a file lock for one scope; `error()` tells whether it was taken.
class FileLockGuard {
 public:
  explicit FileLockGuard(const char* path) : error_(FileLockAcquire(path, &handle_)) {}
  ~FileLockGuard() {
    if (handle_ != nullptr) FileLockRelease(&handle_);
  }
  FileLockGuard(const FileLockGuard&) = delete;
  FileLockGuard& operator=(const FileLockGuard&) = delete;
  SysError error() const { return error_; }

 private:
  FileLockHandle handle_ = nullptr;
  SysError error_;
};

}  // namespace platform
