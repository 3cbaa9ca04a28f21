/*
 * Turns an errno value into the Windows-numbered SysError that callers on both hosts share, so
 * several errno values fold into one result and cannot be told apart afterwards.
 */
#include "platform/internal/posix_error.h"

#include <cerrno>

namespace platform {

SysError FromErrno(int error) {
  switch (error) {
    case 0:
      return kErrorNone;
    case ENOENT:
      return kErrorFileNotFound;
    case ENOTDIR:
    case ELOOP:
      return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrorAccessDenied;
    case EBADF:
      return kErrorInvalidHandle;
    case ENOMEM:
      return kErrorNotEnoughMemory;
    case EINVAL:
      return kErrorInvalidParameter;
    case ENAMETOOLONG:
      return kErrorInvalidName;
    case EEXIST:
      return kErrorAlreadyExists;
    case EBUSY:
    case EAGAIN:
      return kErrorBusy;
    case EPIPE:
    case ECONNRESET:
      return kErrorNoData;
    case ECONNREFUSED:
      return kErrorFileNotFound;
    case ETIMEDOUT:
      return kErrorTimeout;
    case EIO:
      return kErrorIoDevice;
    // An errno without a case of its own, such as ENOSPC, still yields a non-zero error, never
    // success.
    default:
      return kErrorGenFailure;
  }
}

}  // namespace platform
