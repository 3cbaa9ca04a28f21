#include "platform/internal/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/internal/posix_error.h"

namespace platform {
namespace {

constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

SysError CloseWith(int fd, SysError error) {
  close(fd);
  return error;
}

// True when `path` names the file open as `fd`.
bool StillNamed(const char* path, int fd) {
  struct stat named {};
  struct stat open {};
  return lstat(path, &named) == 0 && fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
         named.st_ino == open.st_ino;
}

}  // namespace

SysError OpenLockFile(const char* path, bool create, int* fd) {
  int opened = -1;
  for (;;) {
    opened = create ? open(path, kOpenFlags | O_CREAT | O_EXCL, kLockFileMode) : -1;
    if (opened >= 0) {
      if (fchmod(opened, kLockFileMode) != 0) return CloseWith(opened, FromErrno(errno));
      break;
    }
    if (create && errno != EEXIST) return errno == ELOOP ? kErrorNotRegularFile : FromErrno(errno);
    opened = open(path, kOpenFlags);
    if (opened >= 0) break;
    // Removed between the two opens: make it again.
    if (create && errno == ENOENT) continue;
    return errno == ELOOP ? kErrorNotRegularFile : FromErrno(errno);
  }
  struct stat info {};
  if (fstat(opened, &info) != 0) return CloseWith(opened, FromErrno(errno));
  if (!S_ISREG(info.st_mode)) return CloseWith(opened, kErrorNotRegularFile);
  *fd = opened;
  return kErrorNone;
}

SysError LockFileAtPath(const char* path, int* fd) {
  for (;;) {
    int locked;
    do {
      locked = flock(*fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) return FromErrno(errno);
    if (StillNamed(path, *fd)) return kErrorNone;
    // Removed or replaced meanwhile: whoever opens the path now locks another file.
    int reopened = -1;
    const SysError error = OpenLockFile(path, true, &reopened);
    if (error != kErrorNone) {
      flock(*fd, LOCK_UN);
      return error;
    }
    close(*fd);
    *fd = reopened;
  }
}

}  // namespace platform
