#include "platform/posix/socket_claim.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/internal/posix_error.h"
#include "platform/internal/run_dir.h"
#include "platform/pipe.h"
#include "platform/posix/local_socket.h"
#include "platform/posix/manual_event_impl.h"

namespace platform {
namespace {

constexpr char kPipePrefix[] = "\\\\.\\pipe\\";
// Peers and the service run as one user: nobody else may reach the socket or take the name.
constexpr mode_t kOwnerOnly = 0600;
constexpr int kBacklog = 64;

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

SysError BindAndListen(SocketClaim& claim, const std::string& runDir) {
  // The name is ours: a socket file still there was left by a server that died.
  unlinkat(claim.dirFd, claim.socketFile.c_str(), 0);
  sockaddr_un address{};
  socklen_t length = 0;
  if (!LocalSocketAddress(claim.dirFd, runDir, claim.socketFile, address, length)) {
    return kErrorInvalidName;
  }
  claim.listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (claim.listenFd < 0) return FromErrno(errno);
  if (bind(claim.listenFd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    return FromErrno(errno);
  }
  struct stat info {};
  if (fchmodat(claim.dirFd, claim.socketFile.c_str(), kOwnerOnly, 0) != 0 ||
      fstatat(claim.dirFd, claim.socketFile.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    SysError error = FromErrno(errno);
    unlinkat(claim.dirFd, claim.socketFile.c_str(), 0);
    return error;
  }
  claim.socketInode = info.st_ino;
  return listen(claim.listenFd, kBacklog) == 0 ? kErrorNone : FromErrno(errno);
}

SysError Claim(SocketClaim& claim, const std::string& runDir) {
  claim.dirFd = open(runDir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (claim.dirFd < 0) return FromErrno(errno);
  claim.lockFd = openat(claim.dirFd, (claim.socketFile + ".lock").c_str(),
                        O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kOwnerOnly);
  if (claim.lockFd < 0) return FromErrno(errno);
  fchmod(claim.lockFd, kOwnerOnly);  // whatever mode an older file had
  if (flock(claim.lockFd, LOCK_EX | LOCK_NB) != 0) {
    return errno == EWOULDBLOCK ? kErrorPipeBusy : FromErrno(errno);
  }
  return BindAndListen(claim, runDir);
}

}  // namespace

std::uint64_t MonotonicMs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

SysError WaitReadable(int fd, std::uint64_t startMs, std::uint32_t timeoutMs,
                      ManualEventHandle cancel) {
  for (;;) {
    int wait = -1;
    if (timeoutMs != kPipeWaitForever) {
      const std::uint64_t spent = MonotonicMs() - startMs;
      wait = spent >= timeoutMs ? 0 : static_cast<int>(timeoutMs - spent);
    }
    pollfd fds[2] = {{fd, POLLIN, 0}, {cancel != nullptr ? cancel->fd : -1, POLLIN, 0}};
    int ready = poll(fds, 2, wait);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return FromErrno(errno);
    if (fds[1].revents != 0) return kErrorOperationAborted;
    if (ready == 0) return kErrorTimeout;
    return kErrorNone;
  }
}

SysError ClaimSocket(const char* name, SocketClaim& claim) {
  std::string file;
  if (name == nullptr || !ObjectFileName(name, kPipePrefix, file)) return kErrorInvalidName;
  std::string runDir;
  SysError error = EnsureRunDir(runDir);
  if (error != kErrorNone) return error;
  claim.socketFile = file + ".pipe";
  error = Claim(claim, runDir);
  if (error != kErrorNone) ReleaseClaim(claim);
  return error;
}

void StopListening(SocketClaim& claim) {
  struct stat info {};
  if (claim.listenFd >= 0 &&
      fstatat(claim.dirFd, claim.socketFile.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      info.st_ino == claim.socketInode) {
    unlinkat(claim.dirFd, claim.socketFile.c_str(), 0);
  }
  CloseFd(claim.listenFd);
}

void ReleaseClaim(SocketClaim& claim) {
  StopListening(claim);
  CloseFd(claim.lockFd);
  CloseFd(claim.dirFd);
}

SysError AcceptAllowedPeer(int listenFd, std::uint32_t timeoutMs, ManualEventHandle cancel,
                           int* fd) {
  const std::uint64_t start = MonotonicMs();
  for (;;) {
    SysError waited = WaitReadable(listenFd, start, timeoutMs, cancel);
    if (waited != kErrorNone) return waited;
    int peer = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED) continue;
      return FromErrno(errno);
    }
    if (!PeerAllowed(peer)) {
      close(peer);
      continue;
    }
    *fd = peer;
    return kErrorNone;
  }
}

}  // namespace platform
