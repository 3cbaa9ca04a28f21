// Local pipes as Unix-domain stream sockets in <install>/run/. A server listens on NAME.pipe
// while it waits for its one peer and holds an flock on NAME.pipe.lock meanwhile, so that a
// second server of that name is refused and a socket file left by a process that died is known
// to be stale. Once the peer is accepted the listening socket and its file go.
#include "platform/pipe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <new>
#include <string>

#include "platform/install_dir.h"
#include "platform/internal/posix_error.h"
#include "platform/internal/run_dir.h"
#include "platform/posix/local_socket.h"
#include "platform/posix/manual_event_impl.h"

namespace platform {

struct Pipe {
  bool canRead = false;
  bool canWrite = false;
  int fd = -1;        // the connection
  int listenFd = -1;  // a server still waiting for its peer
  int lockFd = -1;    // that server's flock on NAME.pipe.lock
  int dirFd = -1;     // the run directory of that server's socket file
  std::string socketFile;
  ino_t socketInode = 0;
};

namespace {

constexpr char kPipePrefix[] = "\\\\.\\pipe\\";

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Ends a server's listening: its socket file goes (unless another server has replaced it), and
// so does its claim on the name.
void StopListening(Pipe& pipe) {
  struct stat info {};
  if (pipe.listenFd >= 0 &&
      fstatat(pipe.dirFd, pipe.socketFile.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      info.st_ino == pipe.socketInode) {
    unlinkat(pipe.dirFd, pipe.socketFile.c_str(), 0);
  }
  CloseFd(pipe.listenFd);
  CloseFd(pipe.lockFd);
  CloseFd(pipe.dirFd);
}

void Destroy(Pipe* pipe) {
  StopListening(*pipe);
  CloseFd(pipe->fd);
  delete pipe;
}

// What is left of a time-out; -1 for no limit.
class Deadline {
 public:
  explicit Deadline(std::uint32_t timeoutMs)
      : forever_(timeoutMs == kPipeWaitForever),
        end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)) {}
  int RemainingMs() const {
    if (forever_) return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end_ - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
  }

 private:
  bool forever_;
  std::chrono::steady_clock::time_point end_;
};

// Waits until `fd` is readable: 0, kErrorTimeout, kErrorOperationAborted or the error of poll.
SysError WaitReadable(int fd, const Deadline& deadline, ManualEventHandle cancel) {
  for (;;) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {cancel != nullptr ? cancel->fd : -1, POLLIN, 0}};
    int ready = poll(fds, 2, deadline.RemainingMs());
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return FromErrno(errno);
    if (fds[1].revents != 0) return kErrorOperationAborted;
    if (ready == 0) return kErrorTimeout;
    return kErrorNone;
  }
}

// Accepts the server's peer, waiting as long as `deadline` allows; peers whose credentials are
// refused are dropped and the wait goes on.
SysError AcceptPeer(Pipe& pipe, const Deadline& deadline, ManualEventHandle cancel) {
  for (;;) {
    SysError waited = WaitReadable(pipe.listenFd, deadline, cancel);
    if (waited != kErrorNone) return waited;
    int fd = accept4(pipe.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED) continue;
      return FromErrno(errno);
    }
    if (!PeerAllowed(fd)) {
      close(fd);
      continue;
    }
    pipe.fd = fd;
    StopListening(pipe);
    return kErrorNone;
  }
}

bool SocketFileName(const char* name, std::string& file) {
  if (name == nullptr || !ObjectFileName(name, kPipePrefix, file)) return false;
  file += ".pipe";
  return true;
}

SysError Listen(Pipe& pipe, const std::string& runDir) {
  pipe.lockFd = openat(pipe.dirFd, (pipe.socketFile + ".lock").c_str(),
                       O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0660);
  if (pipe.lockFd < 0) return FromErrno(errno);
  fchmod(pipe.lockFd, 0660);  // for the group, whatever the umask; only its owner may change it
  if (flock(pipe.lockFd, LOCK_EX | LOCK_NB) != 0) {
    return errno == EWOULDBLOCK ? kErrorPipeBusy : FromErrno(errno);
  }
  // The name is ours: a socket file still there was left by a server that died.
  unlinkat(pipe.dirFd, pipe.socketFile.c_str(), 0);
  sockaddr_un address{};
  socklen_t length = 0;
  if (!LocalSocketAddress(pipe.dirFd, runDir, pipe.socketFile, address, length)) {
    return kErrorInvalidName;
  }
  pipe.listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (pipe.listenFd < 0) return FromErrno(errno);
  if (bind(pipe.listenFd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    return FromErrno(errno);
  }
  struct stat info {};
  if (fchmodat(pipe.dirFd, pipe.socketFile.c_str(), 0660, 0) != 0 ||
      fstatat(pipe.dirFd, pipe.socketFile.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    SysError error = FromErrno(errno);
    unlinkat(pipe.dirFd, pipe.socketFile.c_str(), 0);
    return error;
  }
  pipe.socketInode = info.st_ino;
  return listen(pipe.listenFd, 8) == 0 ? kErrorNone : FromErrno(errno);
}

}  // namespace

SysError PipeCreateServer(const char* name, PipeDirection direction, std::uint32_t /*bufferSize*/,
                          const char* /*sddl*/, PipeHandle* handle) {
  if (handle == nullptr ||
      (direction != PipeDirection::kInbound && direction != PipeDirection::kOutbound)) {
    return kErrorInvalidParameter;
  }
  std::string file;
  if (!SocketFileName(name, file)) return kErrorInvalidName;
  std::string runDir;
  SysError error = EnsureRunDir(runDir);
  if (error != kErrorNone) return error;
  auto* pipe = new (std::nothrow) Pipe;
  if (pipe == nullptr) return kErrorNotEnoughMemory;
  pipe->canRead = direction == PipeDirection::kInbound;
  pipe->canWrite = direction == PipeDirection::kOutbound;
  pipe->socketFile = file;
  pipe->dirFd = open(runDir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  error = pipe->dirFd < 0 ? FromErrno(errno) : Listen(*pipe, runDir);
  if (error != kErrorNone) {
    Destroy(pipe);
    return error;
  }
  *handle = pipe;
  return kErrorNone;
}

SysError PipeConnect(const char* name, PipeAccess access, PipeHandle* handle) {
  if (handle == nullptr || (access != PipeAccess::kRead && access != PipeAccess::kWrite &&
                            access != PipeAccess::kReadWrite)) {
    return kErrorInvalidParameter;
  }
  std::string file;
  if (!SocketFileName(name, file)) return kErrorInvalidName;
  char install[512];
  if (GetInstallDir(install, sizeof install) != 0) return kErrorPathNotFound;
  const std::string runDir = std::string(install) + "/run";
  int dirFd = open(runDir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return FromErrno(errno);
  sockaddr_un address{};
  socklen_t length = 0;
  bool addressed = LocalSocketAddress(dirFd, runDir, file, address, length);
  int fd = addressed ? socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0) : -1;
  // Unix-domain connects complete at once; a server whose queue is full answers EAGAIN.
  int connected = fd >= 0 ? connect(fd, reinterpret_cast<sockaddr*>(&address), length) : -1;
  int connectError = errno;
  close(dirFd);
  if (!addressed) return kErrorInvalidName;
  if (connected != 0) {
    if (fd >= 0) close(fd);
    if (connectError == EAGAIN) return kErrorPipeBusy;
    if (connectError == ECONNREFUSED) return kErrorFileNotFound;  // a file left without a server
    return FromErrno(connectError);
  }
  if (!PeerAllowed(fd) || fcntl(fd, F_SETFL, 0) != 0) {
    close(fd);
    return kErrorAccessDenied;
  }
  auto* pipe = new (std::nothrow) Pipe;
  if (pipe == nullptr) {
    close(fd);
    return kErrorNotEnoughMemory;
  }
  pipe->canRead = access != PipeAccess::kWrite;
  pipe->canWrite = access != PipeAccess::kRead;
  pipe->fd = fd;
  *handle = pipe;
  return kErrorNone;
}

SysError PipeWrite(PipeHandle pipe, std::span<const std::uint8_t> data, std::uint32_t* written) {
  if (pipe == nullptr) return kErrorInvalidHandle;
  if (written == nullptr || data.size() > UINT32_MAX) return kErrorInvalidParameter;
  if (!pipe->canWrite) return kErrorAccessDenied;
  if (pipe->fd < 0) {
    // A peer that has connected but was not accepted yet is taken now; none means no peer yet.
    SysError accepted = AcceptPeer(*pipe, Deadline(0), nullptr);
    if (accepted == kErrorTimeout) return kErrorPipeListening;
    if (accepted != kErrorNone) return accepted;
  }
  std::size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = send(pipe->fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EPIPE || errno == ECONNRESET ? kErrorNoData : FromErrno(errno);
    sent += static_cast<std::size_t>(n);
  }
  *written = static_cast<std::uint32_t>(sent);
  return kErrorNone;
}

SysError PipeRead(PipeHandle pipe, std::span<std::uint8_t> buffer, std::uint32_t timeoutMs,
                  std::uint32_t* bytesRead, ManualEventHandle cancel) {
  if (pipe == nullptr) return kErrorInvalidHandle;
  if (bytesRead == nullptr || buffer.empty() || buffer.size() > UINT32_MAX) {
    return kErrorInvalidParameter;
  }
  if (!pipe->canRead) return kErrorAccessDenied;
  const Deadline deadline(timeoutMs);
  if (pipe->fd < 0) {
    SysError accepted = AcceptPeer(*pipe, deadline, cancel);
    if (accepted != kErrorNone) return accepted;
  }
  for (;;) {
    SysError waited = WaitReadable(pipe->fd, deadline, cancel);
    if (waited != kErrorNone) return waited;
    ssize_t n = recv(pipe->fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n == 0 || (n < 0 && errno == ECONNRESET)) return kErrorBrokenPipe;
    if (n < 0) return FromErrno(errno);
    *bytesRead = static_cast<std::uint32_t>(n);
    return kErrorNone;
  }
}

SysError PipeClose(PipeHandle* handle) {
  if (handle == nullptr || *handle == nullptr) return kErrorInvalidHandle;
  Destroy(*handle);
  *handle = nullptr;
  return kErrorNone;
}

}  // namespace platform
