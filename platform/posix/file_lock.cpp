// The file lock as an exclusive flock on an open of the file.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/internal/posix_error.h"

namespace platform {

struct FileLock {
  int fd;
};

SysError FileLockAcquire(const char* path, FileLockHandle* handle) {
  if (path == nullptr || handle == nullptr) return kErrorInvalidParameter;
  // The file is created when missing and stays after release; O_NOFOLLOW makes the open fail when
  // the last path component is a symbolic link.
  const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0660);
  if (fd < 0) return FromErrno(errno);
  int result;
  do {
    // Waits without limit for another holder; a signal that interrupts the wait only restarts it.
    result = flock(fd, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Taken before close, which may overwrite errno.
    const SysError error = FromErrno(errno);
    close(fd);
    return error;
  }
  auto* lock = new (std::nothrow) FileLock{fd};
  if (lock == nullptr) {
    close(fd);
    return kErrorNotEnoughMemory;
  }
  *handle = lock;
  return kErrorNone;
}

SysError FileLockRelease(FileLockHandle* handle) {
  if (handle == nullptr || *handle == nullptr) return kErrorInvalidHandle;
  // Closing the descriptor drops the lock.
  const int result = close((*handle)->fd);
  // The handle is freed and cleared even when close reports an error, so a caller must not retry;
  // a second call gets kErrorInvalidHandle.
  const SysError error = result == 0 ? kErrorNone : FromErrno(errno);
  delete *handle;
  *handle = nullptr;
  return error;
}

}  // namespace platform
