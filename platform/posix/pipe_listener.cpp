// A listener keeps its socket and its claim on the name for its whole life; every accepted peer
// becomes a connected pipe of its own.
#include "platform/pipe_listener.h"

#include <unistd.h>

#include <new>

#include "platform/posix/pipe_impl.h"
#include "platform/posix/socket_claim.h"

namespace platform {

struct PipeListener {
  PipeDirection direction = PipeDirection::kInbound;
  SocketClaim claim;
};

SysError PipeListen(const char* name, PipeDirection direction, std::uint32_t /*bufferSize*/,
                    const char* /*sddl*/, PipeListenerHandle* listener) {
  if (listener == nullptr ||
      (direction != PipeDirection::kInbound && direction != PipeDirection::kOutbound)) {
    return kErrorInvalidParameter;
  }
  auto* created = new (std::nothrow) PipeListener;
  if (created == nullptr) return kErrorNotEnoughMemory;
  created->direction = direction;
  const SysError error = ClaimSocket(name, created->claim);
  if (error != kErrorNone) {
    delete created;
    return error;
  }
  *listener = created;
  return kErrorNone;
}

SysError PipeAccept(PipeListenerHandle listener, std::uint32_t timeoutMs, PipeHandle* pipe,
                    ManualEventHandle cancel) {
  if (listener == nullptr) return kErrorInvalidHandle;
  if (pipe == nullptr) return kErrorInvalidParameter;
  int fd = -1;
  const SysError error = AcceptAllowedPeer(listener->claim.listenFd, timeoutMs, cancel, &fd);
  if (error != kErrorNone) return error;
  auto* accepted = new (std::nothrow) Pipe;
  if (accepted == nullptr) {
    close(fd);
    return kErrorNotEnoughMemory;
  }
  accepted->canRead = listener->direction == PipeDirection::kInbound;
  accepted->canWrite = listener->direction == PipeDirection::kOutbound;
  accepted->fd = fd;
  *pipe = accepted;
  return kErrorNone;
}

SysError PipeListenerClose(PipeListenerHandle* listener) {
  if (listener == nullptr || *listener == nullptr) return kErrorInvalidHandle;
  ReleaseClaim((*listener)->claim);
  delete *listener;
  *listener = nullptr;
  return kErrorNone;
}

}  // namespace platform
