// Named system-wide locks as an exclusive flock on <install>/run/<name>.lock. flock belongs to
// the open file, not to a thread, and a Windows mutex is recursive for its owning thread: so the
// handle also holds an in-process recursive mutex with a depth count, and the flock is taken at
// the first level and given up at the last release. The kernel drops the flock of a process that
// dies; the in-process mutex is robust, so a thread that ends holding the lock hands it on too
// (as an abandoned Windows mutex does).
#include "platform/named_lock.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>
#include <string>

#include "platform/internal/lock_file.h"
#include "platform/internal/posix_error.h"
#include "platform/internal/run_dir.h"
#include "platform/thread.h"

namespace platform {

struct NamedLock {
  std::string path;
  int fd = -1;   // -1 once the lock file was found removed and could not be made again
  int dir = -1;  // the run directory, held shared while the flock is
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

SysError MakeHandle(std::string path, int fd, NamedLockHandle* handle) {
  auto* lock = new (std::nothrow) NamedLock;
  if (lock == nullptr || !InitRobustRecursive(lock->mutex)) {
    delete lock;
    close(fd);
    return kErrorNotEnoughMemory;
  }
  lock->path = std::move(path);
  lock->fd = fd;
  *handle = lock;
  return kErrorNone;
}

SysError OpenNamedLock(const char* name, bool create, NamedLockHandle* handle) {
  if (handle == nullptr) return kErrorInvalidParameter;
  std::string path;
  SysError error = LockPath(name, path);
  if (error != kErrorNone) return error;
  int fd = -1;
  error = OpenLockFile(path.c_str(), create, &fd);
  if (error != kErrorNone) return error;
  return MakeHandle(std::move(path), fd, handle);
}

}  // namespace

SysError NamedLockCreate(const char* name, const char* /*sddl*/, NamedLockHandle* handle) {
  return OpenNamedLock(name, true, handle);
}

SysError NamedLockOpen(const char* name, NamedLockHandle* handle) {
  return OpenNamedLock(name, false, handle);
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
    // Only the thread holding the in-process mutex touches the descriptor, so it may be
    // replaced here.
    const SysError error = LockFileAtPath(lock->path.c_str(), &lock->fd, &lock->dir);
    if (error != kErrorNone) {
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
    UnlockFileAtPath(lock->fd, &lock->dir);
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
  if (lock->fd >= 0) close(lock->fd);
  delete lock;
  *handle = nullptr;
  return kErrorNone;
}

}  // namespace platform
