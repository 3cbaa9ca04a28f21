/*
 * Wraps a Windows event, created unset, in a heap object that the caller holds from
 * ManualEventCreate to ManualEventClose. Once set, the event stays set, as nothing here resets it.
 */
#include <new>

#include "platform/win32/manual_event_impl.h"

namespace platform {

SysError ManualEventCreate(ManualEventHandle* handle) {
  if (handle == nullptr) return kErrorInvalidParameter;
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (event == nullptr) return GetLastError();
  auto* created = new (std::nothrow) ManualEvent{event};
  if (created == nullptr) {
    CloseHandle(event);
    return kErrorNotEnoughMemory;
  }
  *handle = created;
  return kErrorNone;
}

SysError ManualEventSet(ManualEventHandle handle) {
  if (handle == nullptr) return kErrorInvalidHandle;
  return SetEvent(handle->event) ? kErrorNone : GetLastError();
}

SysError ManualEventClose(ManualEventHandle* handle) {
  if (handle == nullptr || *handle == nullptr) return kErrorInvalidHandle;
  // On failure the object and the caller's pointer stay as they were, so closing can be tried
  // again.
  if (!CloseHandle((*handle)->event)) return GetLastError();
  delete *handle;
  *handle = nullptr;
  return kErrorNone;
}

}  // namespace platform
