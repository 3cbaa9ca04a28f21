#include "platform/mutex.h"

#include <windows.h>

MutexHandle MutexCreate() { return CreateMutexA(nullptr, FALSE, nullptr); }

int MutexWait(MutexHandle handle) {
  if (handle == nullptr) return 3;
  // An abandoned mutex is owned now, yet counts as a failure.
  return WaitForSingleObject(handle, INFINITE) == WAIT_OBJECT_0 ? 0 : 1;
}

int MutexRelease(MutexHandle handle) {
  if (handle == nullptr) return 3;
  return ReleaseMutex(handle) ? 0 : 1;
}

int MutexClose(MutexHandle* handle) {
  if (handle == nullptr || *handle == nullptr) return 3;
  if (!CloseHandle(*handle)) return 1;
  *handle = nullptr;
  return 0;
}
