// Unix-domain socket addresses for files in a directory held open, and the peer check.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <cstdint>
#include <string>

#include "platform/sys_error.h"

namespace platform {

// The address of `file` in the directory open as `dirFd` (whose path is `dirPath`): the full path
// when it fits a socket address, else the same file reached through /proc/self/fd/<dirFd>.
// False when neither fits.
bool LocalSocketAddress(int dirFd, const std::string& dirPath, const std::string& file,
                        sockaddr_un& address, socklen_t& length);

// True when the process at the other end of the connected socket `fd` runs as this process's
// user or as root. Sharing a group is not enough: events and simulator answers are the user's.
bool PeerAllowed(int fd);

// The process id of the other end of the connected socket `fd`: 0 or the system error.
SysError PeerProcessId(int fd, std::uint32_t* processId);

}  // namespace platform
