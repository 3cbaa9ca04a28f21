// A pipe name claimed by a server: the flock on run/NAME.pipe.lock that makes the name this
// process's for as long as it serves, and the listening socket run/NAME.pipe while it waits for
// peers. Shared by the one-peer server pipes and the listeners.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "platform/manual_event.h"
#include "platform/sys_error.h"

namespace platform {

struct SocketClaim {
  int lockFd = -1;    // the flock on NAME.pipe.lock
  int dirFd = -1;     // the run directory
  int listenFd = -1;  // while peers may connect
  std::string socketFile;
  ino_t socketInode = 0;
};

// Claims `name` ("\\.\pipe\NAME" or NAME) and listens on its socket, owner-only: 0, or
// kErrorInvalidName, kErrorPipeBusy (another server holds the name) or the system error. A claim
// that failed holds nothing.
SysError ClaimSocket(const char* name, SocketClaim& claim);
// The socket stops taking peers; its file goes unless another server has replaced it. The name
// stays claimed.
void StopListening(SocketClaim& claim);
// Gives up everything the claim holds.
void ReleaseClaim(SocketClaim& claim);

// Takes the next peer of the listening socket whose credentials are allowed, waiting up to
// `timeoutMs` (kPipeWaitForever: no limit) and, when `cancel` is given, until it is set: 0 and
// `*fd` set, or kErrorTimeout, kErrorOperationAborted or the system error. Refused peers are
// dropped and the wait goes on.
SysError AcceptAllowedPeer(int listenFd, std::uint32_t timeoutMs, ManualEventHandle cancel,
                           int* fd);

// Waits until `fd` is readable within what is left of `timeoutMs` since `startMs` (a steady
// clock reading of MonotonicMs): 0, kErrorTimeout, kErrorOperationAborted or the error of poll.
SysError WaitReadable(int fd, std::uint64_t startMs, std::uint32_t timeoutMs,
                      ManualEventHandle cancel);
std::uint64_t MonotonicMs();

}  // namespace platform
