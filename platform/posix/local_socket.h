// Unix-domain socket addresses for files in a directory held open, and the peer check.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <string>

namespace platform {

// The address of `file` in the directory open as `dirFd` (whose path is `dirPath`): the full path
// when it fits a socket address, else the same file reached through /proc/self/fd/<dirFd>.
// False when neither fits.
bool LocalSocketAddress(int dirFd, const std::string& dirPath, const std::string& file,
                        sockaddr_un& address, socklen_t& length);

// True when the process at the other end of the connected socket `fd` runs as this process's
// user or as root, or in this process's group (primary or supplementary).
bool PeerAllowed(int fd);

}  // namespace platform
