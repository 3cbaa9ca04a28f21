// POSIX lock files: the file an flock is taken on. flock belongs to the inode, so a lock file
// removed or replaced while it is held would let the next comer lock a new file at the same path
// and share the lock; a lock counts only once the path is seen to still name the locked file.
#pragma once

#include "platform/sys_error.h"

namespace platform {

// Every lock file has this mode, whatever the umask: the owner and the installation's group
// share the locks.
inline constexpr unsigned kLockFileMode = 0660;

// Opens the lock file `path`, creating it when missing (unless `create` is false), without
// following a link or waiting on a FIFO: 0 and `*fd` set; kErrorNotRegularFile when it is no
// regular file; otherwise the system error.
SysError OpenLockFile(const char* path, bool create, int* fd);

// Waits without limit for an exclusive flock on `*fd`, the open lock file `path`. When the path
// no longer names that file once locked, `*fd` is replaced by a new open of the path and the
// wait is made again. 0 with the lock held, or the system error (`*fd` stays open and valid
// unless it is -1).
SysError LockFileAtPath(const char* path, int* fd);

}  // namespace platform
