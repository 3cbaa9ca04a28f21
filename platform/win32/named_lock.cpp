// Named system-wide locks as Windows named mutexes.
#include "platform/named_lock.h"

#include <windows.h>
#include <sddl.h>

#include <new>

namespace platform {

struct NamedLock {
  HANDLE mutex;
};

namespace {

// Takes over the mutex: it is closed here if the wrapper cannot be allocated, so callers need no
// cleanup of their own.
SysError MakeHandle(HANDLE mutex, NamedLockHandle* handle) {
  auto* lock = new (std::nothrow) NamedLock{mutex};
  if (lock == nullptr) {
    CloseHandle(mutex);
    return kErrorNotEnoughMemory;
  }
  *handle = lock;
  return kErrorNone;
}

}  // namespace

// If the name already exists, CreateMutexA opens that mutex and ignores the descriptor, and the
// call still succeeds. The lock is created unowned; NamedLockWait takes it.
SysError NamedLockCreate(const char* name, const char* sddl, NamedLockHandle* handle) {
  if (name == nullptr || handle == nullptr) return kErrorInvalidParameter;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (sddl != nullptr && !ConvertStringSecurityDescriptorToSecurityDescriptorA(
                             sddl, SDDL_REVISION_1, &descriptor, nullptr)) {
    return GetLastError();
  }
  // Without sddl the descriptor is null and the mutex gets default security.
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  HANDLE mutex = CreateMutexA(&attributes, FALSE, name);
  // Saved before LocalFree, which may change the thread's last error.
  SysError error = mutex == nullptr ? GetLastError() : kErrorNone;
  LocalFree(descriptor);
  return mutex == nullptr ? error : MakeHandle(mutex, handle);
}

SysError NamedLockOpen(const char* name, NamedLockHandle* handle) {
  if (name == nullptr || handle == nullptr) return kErrorInvalidParameter;
  // Asks only for the right to wait, and fails when no such mutex exists.
  HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, name);
  return mutex == nullptr ? GetLastError() : MakeHandle(mutex, handle);
}

SysError NamedLockWait(NamedLockHandle lock) {
  if (lock == nullptr) return kErrorInvalidHandle;
  switch (WaitForSingleObject(lock->mutex, INFINITE)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:  // its holder died: ours now
      return kErrorNone;
    case WAIT_FAILED:
      return GetLastError();
    default:
      return kErrorGenFailure;
  }
}

// Must run on the thread whose wait succeeded: Windows mutexes belong to threads, and each
// successful wait needs its own release.
SysError NamedLockRelease(NamedLockHandle lock) {
  if (lock == nullptr) return kErrorInvalidHandle;
  return ReleaseMutex(lock->mutex) ? kErrorNone : GetLastError();
}

SysError NamedLockClose(NamedLockHandle* handle) {
  if (handle == nullptr || *handle == nullptr) return kErrorInvalidHandle;
  if (!CloseHandle((*handle)->mutex)) return GetLastError();
  delete *handle;
  *handle = nullptr;
  return kErrorNone;
}

}  // namespace platform
