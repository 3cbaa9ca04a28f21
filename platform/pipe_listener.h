// A server that owns a pipe name and serves one peer after another, several connected at a time:
// the main pipe of the event service and of the simulator host. Each accepted peer is a connected
// pipe of its own (platform/pipe.h: read or write it, ask its peer's process id, close it); the
// listener keeps taking new peers meanwhile.
// Windows: several instances of "\\.\pipe\NAME" wait for clients at once, the first created with
// FILE_FLAG_FIRST_PIPE_INSTANCE so that a name another process serves is refused.
// POSIX: the socket <install>/run/NAME.pipe (owner-only) and the flock on NAME.pipe.lock that
// make the name this listener's until it is closed; peers other than the same user or root are
// dropped at accept.
#pragma once

#include <cstdint>

#include "platform/api.h"
#include "platform/manual_event.h"
#include "platform/pipe.h"
#include "platform/sys_error.h"

namespace platform {

struct PipeListener;
using PipeListenerHandle = PipeListener*;

// Starts serving `name` ("\\.\pipe\NAME" or NAME) in `direction` (inbound: peers write),
// `bufferSize` being the buffer of that direction and `sddl` the security descriptor (null: the
// default). 0 and `*listener` set, or the system error (kErrorPipeBusy: another server holds the
// name; kErrorInvalidName).
PLATFORM_API SysError PipeListen(const char* name, PipeDirection direction,
                                 std::uint32_t bufferSize, const char* sddl,
                                 PipeListenerHandle* listener);
// The next peer, waiting up to `timeoutMs` (kPipeWaitForever: no limit) and, when `cancel` is
// given, until that event is set: 0 and `*pipe` set to the connected pipe (close it with
// PipeClose), or kErrorTimeout, kErrorOperationAborted or the system error.
PLATFORM_API SysError PipeAccept(PipeListenerHandle listener, std::uint32_t timeoutMs,
                                 PipeHandle* pipe, ManualEventHandle cancel = nullptr);
// Stops serving the name; pipes already accepted stay open. 0 and `*listener` cleared, or the
// system error.
PLATFORM_API SysError PipeListenerClose(PipeListenerHandle* listener);

}  // namespace platform
