// System-wide named locks, one per controller ("Global\KadMutx<N>"), that serialise whole
// operations on one controller across every process using the library.
// Windows: a named mutex created with a security descriptor (SDDL text).
// POSIX: an exclusive flock on <install>/run/<name without "Global\">.lock, created owner/group
// only; a lock whose holder died is simply free. Within one process the lock also excludes other
// threads and may be taken again by the thread that holds it, as a Windows mutex does.
#pragma once

#include "platform/api.h"
#include "platform/sys_error.h"

namespace platform {

struct NamedLock;
using NamedLockHandle = NamedLock*;

// Creates the lock with the access rule `sddl`, not initially owned. 0 and `*handle` set, or the
// system error (kErrorAccessDenied when it exists and belongs to another user).
PLATFORM_API SysError NamedLockCreate(const char* name, const char* sddl, NamedLockHandle* handle);
// Opens an existing lock for synchronisation: 0 and `*handle` set, or the system error.
PLATFORM_API SysError NamedLockOpen(const char* name, NamedLockHandle* handle);
// Waits without limit. 0 when acquired, also when its previous holder died holding it;
// otherwise the system error.
PLATFORM_API SysError NamedLockWait(NamedLockHandle handle);
// 0, or the system error.
PLATFORM_API SysError NamedLockRelease(NamedLockHandle handle);
// 0 and `*handle` cleared, or the system error (the handle stays).
PLATFORM_API SysError NamedLockClose(NamedLockHandle* handle);

}  // namespace platform
