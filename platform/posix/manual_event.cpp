/*
 * Implements the manual-reset event on an eventfd counter. Setting adds one to it, and since no
 * function here reads it back, the descriptor stays readable for every waiter until the event is
 * closed.
 */
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>

#include "platform/internal/posix_error.h"
#include "platform/posix/manual_event_impl.h"

namespace platform {

SysError ManualEventCreate(ManualEventHandle* handle) {
  if (handle == nullptr) return kErrorInvalidParameter;
  // Non-blocking, so that a set on a full counter returns EAGAIN instead of hanging.
  int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0) return FromErrno(errno);
  auto* event = new (std::nothrow) ManualEvent{fd};
  if (event == nullptr) {
    close(fd);
    return kErrorNotEnoughMemory;
  }
  *handle = event;
  return kErrorNone;
}

SysError ManualEventSet(ManualEventHandle handle) {
  if (handle == nullptr) return kErrorInvalidHandle;
  std::uint64_t one = 1;
  // A counter already at its limit is set all the same.
  if (write(handle->fd, &one, sizeof one) < 0 && errno != EAGAIN) return FromErrno(errno);
  return kErrorNone;
}

SysError ManualEventClose(ManualEventHandle* handle) {
  if (handle == nullptr || *handle == nullptr) return kErrorInvalidHandle;
  // Descriptor and object both go here, so no thread may still be waiting on or setting this
  // event.
  close((*handle)->fd);
  delete *handle;
  *handle = nullptr;
  return kErrorNone;
}

}  // namespace platform
