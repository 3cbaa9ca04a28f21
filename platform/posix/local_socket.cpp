#include "platform/posix/local_socket.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/internal/posix_error.h"

namespace platform {
namespace {

bool Fill(const std::string& path, sockaddr_un& address, socklen_t& length) {
  // The terminator needs a byte too: with a 108-byte sun_path, 107 characters fit and 108 do not.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
  return true;
}

bool PeerCredentials(int fd, ucred& peer) {
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
}

}  // namespace

bool LocalSocketAddress(int dirFd, const std::string& dirPath, const std::string& file,
                        sockaddr_un& address, socklen_t& length) {
  // A socket address holds 108 bytes; a deep installation directory is reached through the
  // descriptor of the directory that is already open.
  return Fill(dirPath + "/" + file, address, length) ||
         Fill("/proc/self/fd/" + std::to_string(dirFd) + "/" + file, address, length);
}

bool PeerAllowed(int fd) {
  ucred peer{};
  return PeerCredentials(fd, peer) && (peer.uid == geteuid() || peer.uid == 0);
}

SysError PeerProcessId(int fd, std::uint32_t* processId) {
  ucred peer{};
  if (!PeerCredentials(fd, peer)) return FromErrno(errno);
  *processId = static_cast<std::uint32_t>(peer.pid);
  return kErrorNone;
}

}  // namespace platform
