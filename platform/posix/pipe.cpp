// Local pipes as Unix-domain stream sockets in <install>/run/. A server claims its name (an flock
// on NAME.pipe.lock) for its whole life and listens on NAME.pipe until its one peer is accepted;
// the claim also tells that a socket file left by a process that died is stale.
#include "platform/pipe.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>

#include "platform/install_dir.h"
#include "platform/internal/posix_error.h"
#include "platform/internal/run_dir.h"
#include "platform/posix/local_socket.h"
#include "platform/posix/pipe_impl.h"

namespace platform {
namespace {

constexpr char kPipePrefix[] = "\\\\.\\pipe\\";

void Destroy(Pipe* pipe) {
  ReleaseClaim(pipe->claim);
  if (pipe->fd >= 0) close(pipe->fd);
  delete pipe;
}

// Accepts the server's peer within `timeoutMs`; peers whose credentials are refused are dropped
// and the wait goes on. Once the peer is there nobody else may connect.
SysError AcceptPeer(Pipe& pipe, std::uint32_t timeoutMs, ManualEventHandle cancel) {
  SysError error = AcceptAllowedPeer(pipe.claim.listenFd, timeoutMs, cancel, &pipe.fd);
  if (error == kErrorNone) StopListening(pipe.claim);
  return error;
}

bool SocketFileName(const char* name, std::string& file) {
  if (name == nullptr || !ObjectFileName(name, kPipePrefix, file)) return false;
  file += ".pipe";
  return true;
}

}  // namespace

SysError PipeCreateServer(const char* name, PipeDirection direction, std::uint32_t /*bufferSize*/,
                          const char* /*sddl*/, PipeHandle* handle) {
  if (handle == nullptr ||
      (direction != PipeDirection::kInbound && direction != PipeDirection::kOutbound)) {
    return kErrorInvalidParameter;
  }
  auto* pipe = new (std::nothrow) Pipe;
  if (pipe == nullptr) return kErrorNotEnoughMemory;
  pipe->canRead = direction == PipeDirection::kInbound;
  pipe->canWrite = direction == PipeDirection::kOutbound;
  SysError error = ClaimSocket(name, pipe->claim);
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
    SysError accepted = AcceptPeer(*pipe, 0, nullptr);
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
  const std::uint64_t start = MonotonicMs();
  if (pipe->fd < 0) {
    SysError accepted = AcceptPeer(*pipe, timeoutMs, cancel);
    if (accepted != kErrorNone) return accepted;
  }
  for (;;) {
    SysError waited = WaitReadable(pipe->fd, start, timeoutMs, cancel);
    if (waited != kErrorNone) return waited;
    ssize_t n = recv(pipe->fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n == 0 || (n < 0 && errno == ECONNRESET)) return kErrorBrokenPipe;
    if (n < 0) return FromErrno(errno);
    *bytesRead = static_cast<std::uint32_t>(n);
    return kErrorNone;
  }
}

SysError PipePeerProcessId(PipeHandle pipe, std::uint32_t* processId) {
  if (pipe == nullptr) return kErrorInvalidHandle;
  if (processId == nullptr) return kErrorInvalidParameter;
  if (pipe->fd < 0) {
    SysError accepted = AcceptPeer(*pipe, 0, nullptr);
    if (accepted == kErrorTimeout) return kErrorPipeListening;
    if (accepted != kErrorNone) return accepted;
  }
  return PeerProcessId(pipe->fd, processId);
}

SysError PipeClose(PipeHandle* handle) {
  if (handle == nullptr || *handle == nullptr) return kErrorInvalidHandle;
  Destroy(*handle);
  *handle = nullptr;
  return kErrorNone;
}

}  // namespace platform
