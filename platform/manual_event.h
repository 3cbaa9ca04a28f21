// A manual-reset event: once set it stays set until closed. A pipe read waits on one besides its
// data, so that another thread can end the wait (a deregistration ending a notification thread).
#pragma once

#include "platform/api.h"
#include "platform/sys_error.h"

namespace platform {

struct ManualEvent;
using ManualEventHandle = ManualEvent*;

// A new event, not set: 0 and `*handle` set, or the system error.
PLATFORM_API SysError ManualEventCreate(ManualEventHandle* handle);
// 0, or the system error.
PLATFORM_API SysError ManualEventSet(ManualEventHandle handle);
// 0 and `*handle` cleared, or the system error.
PLATFORM_API SysError ManualEventClose(ManualEventHandle* handle);

}  // namespace platform
