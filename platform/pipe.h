// Local pipes between processes of this machine, as the event service and the simulator links use
// them: a server pipe that one peer connects to, in one direction; a client connection to an
// existing pipe; writes; reads of what arrived, with a time-out. A server that serves peer after
// peer (the main pipe) is a listener (platform/pipe_listener.h).
// Windows: named pipes "\\.\pipe\NAME" in byte mode with overlapped I/O, created with the given
// security descriptor (local clients only) as the first instance of their name, so that no other
// process can add an instance that a peer would reach. A client writes only to a server run by
// its own user, an administrator or SYSTEM.
// POSIX: a Unix-domain stream socket <install>/run/NAME.pipe, owner-only (0600), that also works
// for installation paths longer than a socket address holds. Both ends check the peer's
// credentials: the same user or root; any other peer is refused.
//
// A server serves one connection: its first read waits (within the read's time-out) for the peer
// to connect; a write before the peer connected fails with kErrorPipeListening. The server keeps
// its name until it is closed (another server of that name meanwhile: kErrorPipeBusy).
// One thread at a time uses a handle; another thread may end a waiting read through its event.
#pragma once

#include <cstdint>
#include <span>

#include "platform/api.h"
#include "platform/manual_event.h"
#include "platform/sys_error.h"

namespace platform {

struct Pipe;
using PipeHandle = Pipe*;

// Of a server pipe: inbound, the server reads; outbound, the server writes.
enum class PipeDirection : int { kInbound = 0, kOutbound = 1 };
// Of a client connection.
enum class PipeAccess : int { kRead = 0, kWrite = 1, kReadWrite = 2 };

inline constexpr std::uint32_t kPipeWaitForever = 0xFFFFFFFF;

// `name` is "\\.\pipe\NAME" (the prefix in any case) or NAME alone; NAME is a plain file name.
// `bufferSize` is the buffer of the server's direction; `sddl` null gives the default security.
// 0 and `*handle` set, or the system error (kErrorPipeBusy: another server holds that name).
PLATFORM_API SysError PipeCreateServer(const char* name, PipeDirection direction,
                                       std::uint32_t bufferSize, const char* sddl,
                                       PipeHandle* handle);
// Connects to an existing server pipe: 0 and `*handle` set, or the system error
// (kErrorFileNotFound: no server; kErrorPipeBusy: busy; kErrorAccessDenied: the server is
// refused, or the pipe's security refuses this process).
PLATFORM_API SysError PipeConnect(const char* name, PipeAccess access, PipeHandle* handle);
// Writes all of `data`: 0 and `*written` set, or the system error (kErrorNoData: the peer has
// closed; kErrorPipeListening: no peer yet; kErrorAccessDenied: not this handle's direction).
PLATFORM_API SysError PipeWrite(PipeHandle handle, std::span<const std::uint8_t> data,
                                std::uint32_t* written);
// Reads what has arrived, at most `buffer.size()` bytes (a peer's single write of that size or less
// arrives whole), waiting up to `timeoutMs` (kPipeWaitForever: no limit) and, when `cancel` is
// given, until that event is set. 0 and `*bytesRead` (at least 1) set, or the system error:
// kErrorTimeout, kErrorOperationAborted (the event was set), kErrorBrokenPipe (the peer has
// closed), kErrorAccessDenied (not this handle's direction).
PLATFORM_API SysError PipeRead(PipeHandle handle, std::span<std::uint8_t> buffer,
                               std::uint32_t timeoutMs, std::uint32_t* bytesRead,
                               ManualEventHandle cancel = nullptr);
// The process id of the other end of a connected pipe (a server's client, a client's server): 0
// and `*processId` set, or the system error (kErrorPipeListening: a server without its peer yet).
PLATFORM_API SysError PipePeerProcessId(PipeHandle handle, std::uint32_t* processId);
// 0 and `*handle` cleared, or the system error (the handle stays).
PLATFORM_API SysError PipeClose(PipeHandle* handle);

}  // namespace platform
