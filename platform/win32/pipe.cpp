// Local pipes as Windows named pipes in byte mode, all I/O overlapped so that reads can wait with
// a time-out and a cancel event. A server's first read waits for its peer's connection.
#include "platform/pipe.h"

#include <windows.h>
#include <sddl.h>

#include <new>
#include <string>

#include "platform/win32/manual_event_impl.h"
#include "platform/win32/pipe_impl.h"
#include "platform/win32/server_trust.h"

namespace platform {
namespace {

constexpr char kPipePrefix[] = "\\\\.\\pipe\\";
// Leaves out the terminator: 9 characters.
constexpr std::size_t kPrefixLength = sizeof kPipePrefix - 1;

// One overlapped operation with its own event.
class Overlapped {
 public:
  // Manual-reset, so the event stays signalled for both the wait and GetOverlappedResult in
  // Finish. Creation can fail, hence valid().
  Overlapped() { overlapped_.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr); }
  ~Overlapped() {
    if (overlapped_.hEvent != nullptr) CloseHandle(overlapped_.hEvent);
  }
  // Not copyable: the system holds the address of overlapped_ while an operation is pending, and
  // the event has one owner.
  Overlapped(const Overlapped&) = delete;
  Overlapped& operator=(const Overlapped&) = delete;
  bool valid() const { return overlapped_.hEvent != nullptr; }
  OVERLAPPED* get() { return &overlapped_; }

  // Waits for the pending operation on `handle`, at most `timeoutMs` and until `cancel` is set.
  // A wait that ends early cancels the operation; one that completed meanwhile still counts.
  SysError Finish(HANDLE handle, DWORD timeoutMs, ManualEventHandle cancel, DWORD& bytes) {
    HANDLE events[2] = {overlapped_.hEvent, cancel != nullptr ? cancel->event : nullptr};
    // If both events are set, the lower index wins, so a finished operation takes precedence over
    // cancel.
    DWORD result = WaitForMultipleObjects(cancel != nullptr ? 2 : 1, events, FALSE, timeoutMs);
    SysError early = result == WAIT_OBJECT_0       ? kErrorNone
                     : result == WAIT_OBJECT_0 + 1 ? kErrorOperationAborted
                     : result == WAIT_TIMEOUT      ? kErrorTimeout
                                                   : GetLastError();
    // CancelIoEx only requests the cancellation. The blocking GetOverlappedResult then waits for
    // the operation to end, because until then the system may still write to the OVERLAPPED and
    // the caller's buffer.
    if (early != kErrorNone) CancelIoEx(handle, &overlapped_);
    if (GetOverlappedResult(handle, &overlapped_, &bytes, TRUE)) return kErrorNone;
    SysError error = GetLastError();
    // An aborted operation is reported by the reason for the early end: with timeoutMs 50 and no
    // data, the wait gives WAIT_TIMEOUT, the cancelled read ERROR_OPERATION_ABORTED, and the
    // result is kErrorTimeout.
    return error == ERROR_OPERATION_ABORTED && early != kErrorNone ? early : error;
  }

 private:
  OVERLAPPED overlapped_{};
};

// Connects a server to its peer: 0 once connected, kErrorPipeListening when there is none and
// `timeoutMs` is 0, or the result of the wait.
SysError ConnectPeer(Pipe& pipe, DWORD timeoutMs, ManualEventHandle cancel) {
  Overlapped overlapped;
  if (!overlapped.valid()) return GetLastError();
  SysError error = kErrorNone;
  if (!ConnectNamedPipe(pipe.handle, overlapped.get())) {
    error = GetLastError();
    if (error == ERROR_IO_PENDING) {
      DWORD ignored = 0;
      error = overlapped.Finish(pipe.handle, timeoutMs, cancel, ignored);
      // A zero time-out is a probe, so running out of time means that no peer is there yet.
      if (error == kErrorTimeout && timeoutMs == 0) error = kErrorPipeListening;
    } else if (error == ERROR_PIPE_CONNECTED || error == ERROR_NO_DATA) {
      error = kErrorNone;  // connected already (and maybe gone already: the I/O will say)
    }
  }
  if (error == kErrorNone) pipe.connected = true;
  return error;
}

}  // namespace

std::string FullPipeName(const char* name) {
  std::string text = name;
  if (text.size() >= kPrefixLength &&
      CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.c_str(), kPrefixLength, kPipePrefix,
                     kPrefixLength) == CSTR_EQUAL) {
    return text;
  }
  return kPipePrefix + text;
}

PipeSecurity::~PipeSecurity() { LocalFree(descriptor_); }

DWORD PipeSecurity::Parse(const char* sddl) {
  if (sddl == nullptr) return kErrorNone;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descriptor_,
                                                            nullptr)) {
    return GetLastError();
  }
  attributes_ = {sizeof attributes_, descriptor_, FALSE};
  return kErrorNone;
}

namespace {

// True when some server already has an instance of `fullName` (free or busy).
bool NameServed(const std::string& fullName) {
  return WaitNamedPipeA(fullName.c_str(), 1) || GetLastError() == ERROR_SEM_TIMEOUT;
}

}  // namespace

HANDLE CreatePipeInstance(const std::string& fullName, PipeDirection direction, DWORD bufferSize,
                          PipeSecurity& security, bool first) {
  // Not every implementation of the flag refuses a name that exists: the first instance is also
  // one whose name nobody served before and that is the only instance there is.
  if (first && NameServed(fullName)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  const bool inbound = direction == PipeDirection::kInbound;
  HANDLE pipe =
      CreateNamedPipeA(fullName.c_str(),
                       (inbound ? PIPE_ACCESS_INBOUND : PIPE_ACCESS_OUTBOUND) |
                           FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
                       PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                       PIPE_UNLIMITED_INSTANCES, inbound ? 0 : bufferSize, inbound ? bufferSize : 0,
                       0, security.attributes());
  DWORD instances = 1;
  if (first && pipe != INVALID_HANDLE_VALUE &&
      GetNamedPipeHandleStateA(pipe, nullptr, &instances, nullptr, nullptr, nullptr, 0) &&
      instances != 1) {
    CloseHandle(pipe);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  return pipe;
}

SysError MakePipeHandle(HANDLE handle, bool server, bool connected, bool canRead, bool canWrite,
                        PipeHandle* out) {
  auto* pipe = new (std::nothrow) Pipe{handle, server, connected, canRead, canWrite};
  if (pipe == nullptr) {
    CloseHandle(handle);
    return kErrorNotEnoughMemory;
  }
  *out = pipe;
  return kErrorNone;
}

SysError FirstInstanceError(DWORD error) {
  // The name exists already: another server (or an earlier one of this process) owns it.
  return error == ERROR_ACCESS_DENIED || error == ERROR_ALREADY_EXISTS ? kErrorPipeBusy : error;
}

SysError PipeCreateServer(const char* name, PipeDirection direction, std::uint32_t bufferSize,
                          const char* sddl, PipeHandle* handle) {
  if (name == nullptr || handle == nullptr ||
      (direction != PipeDirection::kInbound && direction != PipeDirection::kOutbound)) {
    return kErrorInvalidParameter;
  }
  const bool inbound = direction == PipeDirection::kInbound;
  PipeSecurity security;
  SysError error = security.Parse(sddl);
  if (error != kErrorNone) return error;
  // The first instance only: a process that made the name first would otherwise get our peer.
  HANDLE pipe = CreatePipeInstance(FullPipeName(name), direction, bufferSize, security, true);
  if (pipe == INVALID_HANDLE_VALUE) return FirstInstanceError(GetLastError());
  return MakePipeHandle(pipe, true, false, inbound, !inbound, handle);
}

SysError PipeConnect(const char* name, PipeAccess access, PipeHandle* handle) {
  if (name == nullptr || handle == nullptr) return kErrorInvalidParameter;
  DWORD desired = 0;
  switch (access) {
    case PipeAccess::kRead:
      desired = GENERIC_READ;
      break;
    case PipeAccess::kWrite:
      desired = GENERIC_WRITE;
      break;
    case PipeAccess::kReadWrite:
      desired = GENERIC_READ | GENERIC_WRITE;
      break;
    default:
      return kErrorInvalidParameter;
  }
  // Identification only: a process that created the name first cannot act as this client.
  HANDLE pipe =
      CreateFileA(FullPipeName(name).c_str(), desired, 0, nullptr, OPEN_EXISTING,
                  FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) return GetLastError();
  // What is written here is the user's: a server of another, unprivileged user gets nothing.
  if (!PipeServerTrusted(pipe)) {
    CloseHandle(pipe);
    return kErrorAccessDenied;
  }
  return MakePipeHandle(pipe, false, true, access != PipeAccess::kWrite,
                        access != PipeAccess::kRead, handle);
}

SysError PipeWrite(PipeHandle pipe, std::span<const std::uint8_t> data, std::uint32_t* written) {
  if (pipe == nullptr) return kErrorInvalidHandle;
  if (written == nullptr || data.size() > MAXDWORD) return kErrorInvalidParameter;
  if (!pipe->canWrite) return kErrorAccessDenied;
  if (!pipe->connected) {
    // A write does not wait for a peer: without one it returns kErrorPipeListening. The next call
    // tries again, as connected stays false.
    SysError error = ConnectPeer(*pipe, 0, nullptr);
    if (error != kErrorNone) return error;
  }
  Overlapped overlapped;
  if (!overlapped.valid()) return GetLastError();
  DWORD bytes = 0;
  if (!WriteFile(pipe->handle, data.data(), static_cast<DWORD>(data.size()), nullptr,
                 overlapped.get())) {
    SysError error = GetLastError();
    if (error != ERROR_IO_PENDING) return error;
  }
  // Also run when WriteFile finished at once: the event is then set, and Finish fetches the byte
  // count. There is no time limit or cancel, so this can block while the peer does not read.
  SysError error = overlapped.Finish(pipe->handle, INFINITE, nullptr, bytes);
  if (error != kErrorNone) return error;
  *written = bytes;
  return kErrorNone;
}

SysError PipeRead(PipeHandle pipe, std::span<std::uint8_t> buffer, std::uint32_t timeoutMs,
                  std::uint32_t* bytesRead, ManualEventHandle cancel) {
  if (pipe == nullptr) return kErrorInvalidHandle;
  if (bytesRead == nullptr || buffer.empty() || buffer.size() > MAXDWORD) {
    return kErrorInvalidParameter;
  }
  if (!pipe->canRead) return kErrorAccessDenied;
  const ULONGLONG start = GetTickCount64();
  const DWORD wait = timeoutMs == kPipeWaitForever ? INFINITE : timeoutMs;
  if (!pipe->connected) {
    SysError error = ConnectPeer(*pipe, wait, cancel);
    if (error != kErrorNone) return error;
  }
  // Connecting and reading share one time-out: with 500 ms given and 200 ms spent connecting, 300
  // are left. With 0 left, data that is already there is still returned.
  DWORD left = wait;
  if (wait != INFINITE) {
    ULONGLONG spent = GetTickCount64() - start;
    left = spent >= wait ? 0 : static_cast<DWORD>(wait - spent);
  }
  Overlapped overlapped;
  if (!overlapped.valid()) return GetLastError();
  DWORD bytes = 0;
  if (!ReadFile(pipe->handle, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr,
                overlapped.get())) {
    SysError error = GetLastError();
    if (error != ERROR_IO_PENDING) return error;
  }
  SysError error = overlapped.Finish(pipe->handle, left, cancel, bytes);
  if (error != kErrorNone) return error;
  // Success therefore means at least one byte.
  if (bytes == 0) return kErrorBrokenPipe;
  *bytesRead = bytes;
  return kErrorNone;
}

SysError PipePeerProcessId(PipeHandle pipe, std::uint32_t* processId) {
  if (pipe == nullptr) return kErrorInvalidHandle;
  if (processId == nullptr) return kErrorInvalidParameter;
  if (pipe->server && !pipe->connected) {
    SysError error = ConnectPeer(*pipe, 0, nullptr);
    if (error != kErrorNone) return error;
  }
  ULONG id = 0;
  BOOL known = pipe->server ? GetNamedPipeClientProcessId(pipe->handle, &id)
                            : GetNamedPipeServerProcessId(pipe->handle, &id);
  if (!known) return GetLastError();
  *processId = id;
  return kErrorNone;
}

SysError PipeClose(PipeHandle* handle) {
  if (handle == nullptr || *handle == nullptr) return kErrorInvalidHandle;
  // If closing fails, the pipe object is kept and the caller's pointer stays valid.
  if (!CloseHandle((*handle)->handle)) return GetLastError();
  delete *handle;
  *handle = nullptr;
  return kErrorNone;
}

}  // namespace platform
