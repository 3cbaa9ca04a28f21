// errno values as the Windows system errors that the platform interfaces report on both hosts.
#pragma once

#include "platform/sys_error.h"

namespace platform {

SysError FromErrno(int error);

}  // namespace platform
