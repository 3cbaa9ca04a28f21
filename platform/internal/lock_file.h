// POSIX lock files: the files an exclusive flock is taken on. flock belongs to the inode, so a
// lock file that is removed or replaced would let the next comer lock a new file at the same path
// and hold the lock together with whoever holds the old one. So:
//  - a lock counts only once the path is seen to still name the locked file, else it is taken
//    again on what the path names now;
//  - every holder also holds its directory shared, and a lock file is made under a private name,
//    locked, linked into place and then held until the directory can be taken exclusively: by
//    then whoever held a removed file of that name has let go.
// A thread that holds one lock of a directory must not make another lock file in it (it would
// wait for itself); the product takes one lock of each directory at a time.
#pragma once

#include "platform/sys_error.h"

namespace platform {

// Every lock file has this mode, whatever the umask: the owner and the installation's group
// share the locks.
inline constexpr unsigned kLockFileMode = 0660;

// Opens the lock file `path`, making it when missing (unless `create` is false), without
// following a link or waiting on a FIFO: 0 and `*fd` set (not locked); kErrorNotRegularFile when
// it is no regular file; otherwise the system error.
SysError OpenLockFile(const char* path, bool create, int* fd);

// Waits without limit for the lock of `path`, whose lock file is open as `*fd` (or -1 when it is
// not open): 0 with the lock held, `*fd` then the locked file and `*dir` its directory held
// shared. `*fd` may be replaced by a new open of the path, and is -1 or open on any return.
SysError LockFileAtPath(const char* path, int* fd, int* dir);

// Gives up what LockFileAtPath took; `*dir` becomes -1.
void UnlockFileAtPath(int fd, int* dir);

}  // namespace platform
