#include "platform/internal/lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <string_view>

#include "platform/internal/posix_error.h"

namespace platform {
namespace {

constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

SysError CloseWith(int fd, SysError error) {
  close(fd);
  return error;
}

SysError OpenError(int error) { return error == ELOOP ? kErrorNotRegularFile : FromErrno(error); }

SysError Flock(int fd, int operation) {
  int result;
  do {
    result = flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? kErrorNone : FromErrno(errno);
}

// True when `path` names the file open as `fd`.
bool StillNamed(const char* path, int fd) {
  struct stat named {};
  struct stat open {};
  return lstat(path, &named) == 0 && fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
         named.st_ino == open.st_ino;
}

int OpenDirectoryOf(const char* path) {
  const std::string_view text(path);
  const std::size_t slash = text.find_last_of('/');
  const std::string dir = slash == std::string_view::npos ? std::string(".")
                          : slash == 0                    ? std::string("/")
                                                          : std::string(text.substr(0, slash));
  return open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The existing lock file: 0 and `*fd` set, kErrorFileNotFound, kErrorNotRegularFile, or the
// system error.
SysError OpenExisting(const char* path, int* fd) {
  const int opened = open(path, kOpenFlags);
  if (opened < 0) return OpenError(errno);
  struct stat info {};
  if (fstat(opened, &info) != 0) return CloseWith(opened, FromErrno(errno));
  if (!S_ISREG(info.st_mode)) return CloseWith(opened, kErrorNotRegularFile);
  *fd = opened;
  return kErrorNone;
}

// Makes the lock file, already locked when it appears at `path`, and waits until no other
// holder of a lock in its directory is left. 0 with `*fd` locked and `*dir` held shared;
// kErrorAlreadyExists when another made it first; otherwise the system error.
SysError MakeLockFile(const char* path, int* fd, int* dir) {
  static std::atomic<unsigned> made{0};
  const std::string temporary =
      std::string(path) + "." + std::to_string(getpid()) + "." + std::to_string(made++) + ".new";
  const int file =
      open(temporary.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kLockFileMode);
  if (file < 0) return OpenError(errno);
  SysError error = kErrorNone;
  if (fchmod(file, kLockFileMode) != 0) error = FromErrno(errno);
  if (error == kErrorNone) error = Flock(file, LOCK_EX);
  if (error == kErrorNone && link(temporary.c_str(), path) != 0) error = FromErrno(errno);
  unlink(temporary.c_str());
  if (error != kErrorNone) return CloseWith(file, error);
  const int directory = OpenDirectoryOf(path);
  if (directory < 0) return CloseWith(file, FromErrno(errno));
  error = Flock(directory, LOCK_EX);
  if (error == kErrorNone) error = Flock(directory, LOCK_SH);
  if (error != kErrorNone) {
    close(directory);
    return CloseWith(file, error);
  }
  *fd = file;
  *dir = directory;
  return kErrorNone;
}

}  // namespace

SysError OpenLockFile(const char* path, bool create, int* fd) {
  for (;;) {
    SysError error = OpenExisting(path, fd);
    if (error != kErrorFileNotFound || !create) return error;
    int dir = -1;
    error = MakeLockFile(path, fd, &dir);
    if (error == kErrorNone) {
      UnlockFileAtPath(*fd, &dir);
      return kErrorNone;
    }
    if (error != kErrorAlreadyExists) return error;
  }
}

SysError LockFileAtPath(const char* path, int* fd, int* dir) {
  for (;;) {
    if (*fd < 0) {
      const SysError error = OpenLockFile(path, true, fd);
      if (error != kErrorNone) return error;
    }
    if (const SysError error = Flock(*fd, LOCK_EX); error != kErrorNone) return error;
    const int directory = OpenDirectoryOf(path);
    if (directory < 0) {
      const SysError error = FromErrno(errno);
      flock(*fd, LOCK_UN);
      return error;
    }
    if (const SysError error = Flock(directory, LOCK_SH); error != kErrorNone) {
      flock(*fd, LOCK_UN);
      return CloseWith(directory, error);
    }
    if (StillNamed(path, *fd)) {
      *dir = directory;
      return kErrorNone;
    }
    // Removed or replaced meanwhile: the lock is what the path names now.
    flock(*fd, LOCK_UN);
    close(directory);
    close(*fd);
    *fd = -1;
  }
}

void UnlockFileAtPath(int fd, int* dir) {
  flock(fd, LOCK_UN);
  if (*dir >= 0) close(*dir);
  *dir = -1;
}

}  // namespace platform
