// The file lock as an exclusive flock on an open of the file (platform/internal/lock_file.h).
#include "platform/file_lock.h"

#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/internal/lock_file.h"
#include "platform/internal/posix_error.h"

namespace platform {

struct FileLock {
  int fd;
  int dir;
};

SysError FileLockAcquire(const char* path, FileLockHandle* handle) {
  if (path == nullptr || handle == nullptr) return kErrorInvalidParameter;
  int fd = -1;
  int dir = -1;
  if (const SysError error = OpenLockFile(path, true, &fd); error != kErrorNone) return error;
  if (const SysError error = LockFileAtPath(path, &fd, &dir); error != kErrorNone) {
    if (fd >= 0) close(fd);
    return error;
  }
  auto* lock = new (std::nothrow) FileLock{fd, dir};
  if (lock == nullptr) {
    UnlockFileAtPath(fd, &dir);
    close(fd);
    return kErrorNotEnoughMemory;
  }
  *handle = lock;
  return kErrorNone;
}

SysError FileLockRelease(FileLockHandle* handle) {
  if (handle == nullptr || *handle == nullptr) return kErrorInvalidHandle;
  UnlockFileAtPath((*handle)->fd, &(*handle)->dir);
  const int result = close((*handle)->fd);
  const SysError error = result == 0 ? kErrorNone : FromErrno(errno);
  delete *handle;
  *handle = nullptr;
  return error;
}

}  // namespace platform
