// Named system-wide locks as an exclusive flock on <install>/run/<name>.lock. flock belongs to
// the open file, not to a thread, and a Windows mutex is recursive for its owning thread: so the
// handle also holds an in-process recursive mutex with a depth count, and the flock is taken at
// the first level and given up at the last release. The kernel drops the flock of a process that
// dies; the in-process mutex is robust, so a thread that ends holding the lock hands it on too
// (as an abandoned Windows mutex does).
#include "platform/named_lock.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>
#include <string>

#include "platform/internal/posix_error.h"
#include "platform/internal/run_dir.h"
#include "platform/thread.h"

namespace platform {

struct NamedLock {
  int fd = -1;
  pthread_mutex_t mutex;
  int depth = 0;            // levels held by the owner
  bool fileLocked = false;  // the flock is held
  std::atomic<std::uint32_t> owner{0};
};

namespace {

SysError LockPath(const char* name, std::string& path) {
  std::string file;
  if (name == nullptr || !ObjectFileName(name, {}, file)) return kErrorInvalidName;
  std::string dir;
  SysError error = EnsureRunDir(dir);
  if (error != kErrorNone) return error;
  path = dir + "/" + file + ".lock";
  return kErrorNone;
}

bool InitRobustRecursive(pthread_mutex_t& mutex) {
  pthread_mutexattr_t attributes;
  if (pthread_mutexattr_init(&attributes) != 0) return false;
  bool made = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
              pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
              pthread_mutex_init(&mutex, &attributes) == 0;
  pthread_mutexattr_destroy(&attributes);
  return made;
}

SysError MakeHandle(int fd, NamedLockHandle* handle) {
  auto* lock = new (std::nothrow) NamedLock;
  if (lock == nullptr || !InitRobustRecursive(lock->mutex)) {
    delete lock;
    close(fd);
    return kErrorNotEnoughMemory;
  }
  lock->fd = fd;
  *handle = lock;
  return kErrorNone;
}

SysError OpenLockFile(const char* name, bool create, NamedLockHandle* handle) {
  if (handle == nullptr) return kErrorInvalidParameter;
  std::string path;
  SysError error = LockPath(name, path);
  if (error != kErrorNone) return error;
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW;
  int fd = create ? open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0660) : -1;
  if (fd >= 0) {
    fchmod(fd, 0660);  // group members share the lock whatever the umask
  } else if (create && errno != EEXIST) {
    return FromErrno(errno);
  } else {
    fd = open(path.c_str(), kFlags);
    if (fd < 0) return FromErrno(errno);
  }
  return MakeHandle(fd, handle);
}

}  // namespace

SysError NamedLockCreate(const char* name, const char* /*sddl*/, NamedLockHandle* handle) {
  return OpenLockFile(name, true, handle);
}

SysError NamedLockOpen(const char* name, NamedLockHandle* handle) {
  return OpenLockFile(name, false, handle);
}

SysError NamedLockWait(NamedLockHandle lock) {
  if (lock == nullptr) return kErrorInvalidHandle;
  int result = pthread_mutex_lock(&lock->mutex);
  if (result == EOWNERDEAD) {
    // Its owner thread ended holding it: the levels it held are gone, the flock is still ours.
    pthread_mutex_consistent(&lock->mutex);
    lock->depth = 0;
  } else if (result != 0) {
    return FromErrno(result);
  }
  if (!lock->fileLocked) {
    int locked;
    do {
      locked = flock(lock->fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      SysError error = FromErrno(errno);
      pthread_mutex_unlock(&lock->mutex);
      return error;
    }
    lock->fileLocked = true;
  }
  ++lock->depth;
  lock->owner = CurrentThreadId();
  return kErrorNone;
}

SysError NamedLockRelease(NamedLockHandle lock) {
  if (lock == nullptr) return kErrorInvalidHandle;
  if (lock->owner != CurrentThreadId()) return kErrorNotOwner;
  if (--lock->depth == 0) {
    lock->owner = 0;
    flock(lock->fd, LOCK_UN);
    lock->fileLocked = false;
  }
  pthread_mutex_unlock(&lock->mutex);
  return kErrorNone;
}

SysError NamedLockClose(NamedLockHandle* handle) {
  if (handle == nullptr || *handle == nullptr) return kErrorInvalidHandle;
  NamedLock* lock = *handle;
  // A lock that another thread holds cannot be freed under it.
  std::uint32_t owner = lock->owner;
  if (owner != 0 && owner != CurrentThreadId()) return kErrorBusy;
  while (lock->owner == CurrentThreadId()) NamedLockRelease(lock);
  pthread_mutex_destroy(&lock->mutex);
  close(lock->fd);  // also drops the flock
  delete lock;
  *handle = nullptr;
  return kErrorNone;
}

}  // namespace platform
