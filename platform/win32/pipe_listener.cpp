// A listener keeps a few instances of its pipe waiting for clients at once, each with its own
// overlapped connect; an instance that got its client is handed out as a connected pipe and a new
// instance takes its place. The first instance claims the name.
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

struct Instance {
  HANDLE pipe = INVALID_HANDLE_VALUE;
  OVERLAPPED overlapped{};
  bool connected = false;
};

}  // namespace

struct PipeListener {
  std::string fullName;
  PipeDirection direction = PipeDirection::kInbound;
  DWORD bufferSize = 0;
  PipeSecurity security;
  Instance instances[kWaitingInstances];
};

namespace {

// Starts waiting for the instance's client: 0, or the system error.
SysError Arm(Instance& instance) {
  instance.connected = false;
  ResetEvent(instance.overlapped.hEvent);
  if (ConnectNamedPipe(instance.pipe, &instance.overlapped)) {
    instance.connected = true;
    return kErrorNone;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_IO_PENDING) return kErrorNone;
  // Connected before we asked (and maybe gone already: its reads will tell).
  if (error == ERROR_PIPE_CONNECTED || error == ERROR_NO_DATA) {
    instance.connected = true;
    return kErrorNone;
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
  const SysError error = Arm(instance);
  if (error != kErrorNone) {
    CloseHandle(instance.pipe);
    instance.pipe = INVALID_HANDLE_VALUE;
  }
  return error;
}

void Empty(Instance& instance) {
  if (instance.pipe != INVALID_HANDLE_VALUE) {
    DWORD ignored = 0;
    if (!instance.connected && CancelIoEx(instance.pipe, &instance.overlapped)) {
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
  delete listener;
}

// Hands the connected instance out as a pipe and puts a new one in its place.
SysError HandOut(PipeListener& listener, Instance& instance, PipeHandle* pipe) {
  const bool inbound = listener.direction == PipeDirection::kInbound;
  HANDLE connected = instance.pipe;
  instance.pipe = INVALID_HANDLE_VALUE;
  instance.connected = false;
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
  SysError error = created->security.Parse(sddl);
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
    HANDLE events[kWaitingInstances + 1];
    Instance* waiting[kWaitingInstances];
    DWORD count = 0;
    for (Instance& instance : listener->instances) {
      if (instance.pipe == INVALID_HANDLE_VALUE) Fill(*listener, instance, false);
      if (instance.pipe == INVALID_HANDLE_VALUE) continue;
      if (instance.connected) return HandOut(*listener, instance, pipe);
      waiting[count] = &instance;
      events[count++] = instance.overlapped.hEvent;
    }
    if (count == 0) return kErrorNotEnoughMemory;  // no instance could be made
    const DWORD cancelIndex = count;
    if (cancel != nullptr) events[count++] = cancel->event;
    const DWORD result = WaitForMultipleObjects(count, events, FALSE, Remaining(start, timeoutMs));
    if (result == WAIT_TIMEOUT) return kErrorTimeout;
    if (result == WAIT_FAILED) return GetLastError();
    const DWORD index = result - WAIT_OBJECT_0;
    if (cancel != nullptr && index == cancelIndex) return kErrorOperationAborted;
    if (index >= cancelIndex) return kErrorGenFailure;
    Instance& instance = *waiting[index];
    DWORD ignored = 0;
    if (GetOverlappedResult(instance.pipe, &instance.overlapped, &ignored, FALSE)) {
      instance.connected = true;
    } else {
      // A client that came and went before it was taken: wait for the next one.
      DisconnectNamedPipe(instance.pipe);
      if (Arm(instance) != kErrorNone) Empty(instance);
    }
  }
}

SysError PipeListenerClose(PipeListenerHandle* listener) {
  if (listener == nullptr || *listener == nullptr) return kErrorInvalidHandle;
  Destroy(*listener);
  *listener = nullptr;
  return kErrorNone;
}

}  // namespace platform
