/*
 * Builds Unix-domain socket addresses and decides whether a connected peer may be served. An
 * address is tried first with the plain path and then through the open directory's descriptor, so
 * that descriptor must stay open while the second form is in use.
 */
#include "platform/posix/local_socket.h"

#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <vector>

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

bool InMyGroups(gid_t gid) {
  if (gid == getegid()) return true;
  // A size of 0 only asks for the number of supplementary groups; the second call fetches them.
  // Should that one fail, count is -1, the loop is skipped and the answer is no.
  int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  count = getgroups(count, groups.data());
  for (int i = 0; i < count; ++i) {
    if (groups[static_cast<std::size_t>(i)] == gid) return true;
  }
  return false;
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
  socklen_t size = sizeof peer;
  // Credentials that cannot be read count as a refusal.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
  return peer.uid == geteuid() || peer.uid == 0 || InMyGroups(peer.gid);
}

}  // namespace platform
