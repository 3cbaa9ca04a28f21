// A listener keeps a few instances of its pipe waiting for clients at once, each with its own
// overlapped connect; an instance that got its client is handed out as a connected pipe and a new
// instance takes its place. The first instance claims the name. The connects complete through one
// completion port, which hands them out in the order they completed, not in the order of the
// instances. (A client that connects in the moment between an instance's creation and its connect
// is seen a little late, so two connections that close together may still be taken swapped.)
#include "platform/pipe_listener.h"

#include <windows.h>

#include <new>
#include <string>

#include "platform/win32/manual_event_impl.h"
#include "platform/win32/pipe_impl.h"

namespace platform {
namespace {

// Enough for bursts of senders: a client finding every instance busy waits a second and retries.
constexpr int kWaitingInstances = 4;
constexpr DWORD kCancelCheckMs = 20;

struct Instance {
  HANDLE pipe = INVALID_HANDLE_VALUE;
  OVERLAPPED overlapped{};
};

}  // namespace

struct PipeListener {
  HANDLE port = nullptr;  // the instances' connect completions, in order
  std::string fullName;
  PipeDirection direction = PipeDirection::kInbound;
  DWORD bufferSize = 0;
  PipeSecurity security;
  Instance instances[kWaitingInstances];
};

namespace {

// Starts waiting for the instance's client: 0, or the system error. A client that connected
// before the connect was asked for gives no completion: one is posted for it, so that it queues
// behind the connections that completed before it was seen.
SysError Arm(HANDLE port, ULONG_PTR slot, Instance& instance) {
  ResetEvent(instance.overlapped.hEvent);
  // Done at once or later, the connect's completion comes through the port.
  if (ConnectNamedPipe(instance.pipe, &instance.overlapped)) return kErrorNone;
  const DWORD error = GetLastError();
  if (error == ERROR_IO_PENDING) return kErrorNone;
  // Connected before we asked (and maybe gone already: its reads will tell).
  if (error == ERROR_PIPE_CONNECTED || error == ERROR_NO_DATA) {
    return PostQueuedCompletionStatus(port, 0, slot, &instance.overlapped) ? kErrorNone
                                                                           : GetLastError();
  }
  return error;
}

// A fresh instance in an empty slot: 0, or the system error (the slot stays empty).
SysError Fill(PipeListener& listener, Instance& instance, bool first) {
  if (instance.overlapped.hEvent == nullptr) {
    instance.overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (instance.overlapped.hEvent == nullptr) return GetLastError();
  }
  instance.pipe = CreatePipeInstance(listener.fullName, listener.direction, listener.bufferSize,
                                     listener.security, first);
  if (instance.pipe == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return first ? FirstInstanceError(error) : error;
  }
  // The slot's index is the completion key.
  const auto slot = static_cast<ULONG_PTR>(&instance - listener.instances);
  SysError error = CreateIoCompletionPort(instance.pipe, listener.port, slot, 0) != nullptr
                       ? kErrorNone
                       : GetLastError();
  if (error == kErrorNone) error = Arm(listener.port, slot, instance);
  if (error != kErrorNone) {
    CloseHandle(instance.pipe);
    instance.pipe = INVALID_HANDLE_VALUE;
  }
  return error;
}

void Empty(Instance& instance) {
  if (instance.pipe != INVALID_HANDLE_VALUE) {
    DWORD ignored = 0;
    if (CancelIoEx(instance.pipe, &instance.overlapped)) {
      GetOverlappedResult(instance.pipe, &instance.overlapped, &ignored, TRUE);
    }
    CloseHandle(instance.pipe);
    instance.pipe = INVALID_HANDLE_VALUE;
  }
  if (instance.overlapped.hEvent != nullptr) CloseHandle(instance.overlapped.hEvent);
  instance.overlapped.hEvent = nullptr;
}

void Destroy(PipeListener* listener) {
  for (Instance& instance : listener->instances) Empty(instance);
  if (listener->port != nullptr) CloseHandle(listener->port);
  delete listener;
}

// Hands the connected instance out as a pipe and puts a new one in its place.
SysError HandOut(PipeListener& listener, Instance& instance, PipeHandle* pipe) {
  const bool inbound = listener.direction == PipeDirection::kInbound;
  HANDLE connected = instance.pipe;
  instance.pipe = INVALID_HANDLE_VALUE;
  const SysError error = MakePipeHandle(connected, true, true, inbound, !inbound, pipe);
  Fill(listener, instance, false);  // an empty slot is filled again by the next accept
  return error;
}

DWORD Remaining(ULONGLONG start, std::uint32_t timeoutMs) {
  if (timeoutMs == kPipeWaitForever) return INFINITE;
  const ULONGLONG spent = GetTickCount64() - start;
  return spent >= timeoutMs ? 0 : static_cast<DWORD>(timeoutMs - spent);
}

}  // namespace

SysError PipeListen(const char* name, PipeDirection direction, std::uint32_t bufferSize,
                    const char* sddl, PipeListenerHandle* listener) {
  if (name == nullptr || listener == nullptr ||
      (direction != PipeDirection::kInbound && direction != PipeDirection::kOutbound)) {
    return kErrorInvalidParameter;
  }
  auto* created = new (std::nothrow) PipeListener;
  if (created == nullptr) return kErrorNotEnoughMemory;
  created->fullName = FullPipeName(name);
  created->direction = direction;
  created->bufferSize = bufferSize;
  created->port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
  SysError error = created->port != nullptr ? created->security.Parse(sddl) : GetLastError();
  for (int i = 0; i < kWaitingInstances && error == kErrorNone; ++i) {
    error = Fill(*created, created->instances[i], i == 0);
  }
  if (error != kErrorNone) {
    Destroy(created);
    return error;
  }
  *listener = created;
  return kErrorNone;
}

SysError PipeAccept(PipeListenerHandle listener, std::uint32_t timeoutMs, PipeHandle* pipe,
                    ManualEventHandle cancel) {
  if (listener == nullptr) return kErrorInvalidHandle;
  if (pipe == nullptr) return kErrorInvalidParameter;
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    bool any = false;
    for (Instance& instance : listener->instances) {
      if (instance.pipe == INVALID_HANDLE_VALUE) Fill(*listener, instance, false);
      any = any || instance.pipe != INVALID_HANDLE_VALUE;
    }
    if (!any) return kErrorNotEnoughMemory;  // no instance could be made
    if (cancel != nullptr && WaitForSingleObject(cancel->event, 0) == WAIT_OBJECT_0) {
      return kErrorOperationAborted;
    }
    // The port cannot wait on the cancel event too: it is looked at between short waits.
    const DWORD left = Remaining(start, timeoutMs);
    const DWORD wait = cancel != nullptr && left > kCancelCheckMs ? kCancelCheckMs : left;
    DWORD bytes = 0;
    ULONG_PTR key = 0;
    OVERLAPPED* done = nullptr;
    const BOOL ok = GetQueuedCompletionStatus(listener->port, &bytes, &key, &done, wait);
    if (done == nullptr) {
      if (GetLastError() != WAIT_TIMEOUT) return GetLastError();
      if (left == 0) return kErrorTimeout;
      continue;
    }
    // The port also hears of the I/O of pipes handed out before: only a connect counts.
    if (key >= kWaitingInstances) continue;
    Instance& instance = listener->instances[key];
    if (done != &instance.overlapped || instance.pipe == INVALID_HANDLE_VALUE) continue;
    if (ok || GetLastError() == ERROR_PIPE_CONNECTED) return HandOut(*listener, instance, pipe);
    // A client that came and went before it was taken: wait for the next one.
    DisconnectNamedPipe(instance.pipe);
    if (Arm(listener->port, key, instance) != kErrorNone) Empty(instance);
  }
}

SysError PipeListenerClose(PipeListenerHandle* listener) {
  if (listener == nullptr || *listener == nullptr) return kErrorInvalidHandle;
  Destroy(*listener);
  *listener = nullptr;
  return kErrorNone;
}

}  // namespace platform
