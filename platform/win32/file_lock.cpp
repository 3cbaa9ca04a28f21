// The file lock as LockFileEx over the whole of an open of the file.
#include "platform/file_lock.h"

#include <windows.h>

#include <new>

namespace platform {

struct FileLock {
  HANDLE file;
};

SysError FileLockAcquire(const char* path, FileLockHandle* handle) {
  if (path == nullptr || handle == nullptr) return kErrorInvalidParameter;
  // No FILE_SHARE_DELETE: a lock file removed while held would let the next comer lock a new
  // file of the same name.
  const HANDLE file =
      CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError();
  OVERLAPPED whole = {};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
    const SysError error = GetLastError();
    CloseHandle(file);
    return error;
  }
  auto* lock = new (std::nothrow) FileLock{file};
  if (lock == nullptr) {
    CloseHandle(file);
    return kErrorNotEnoughMemory;
  }
  *handle = lock;
  return kErrorNone;
}

SysError FileLockRelease(FileLockHandle* handle) {
  if (handle == nullptr || *handle == nullptr) return kErrorInvalidHandle;
  OVERLAPPED whole = {};
  // The range must match the one locked.
  UnlockFileEx((*handle)->file, 0, MAXDWORD, MAXDWORD, &whole);
  const BOOL closed = CloseHandle((*handle)->file);
  delete *handle;
  *handle = nullptr;
  return closed ? kErrorNone : GetLastError();
}

}  // namespace platform
