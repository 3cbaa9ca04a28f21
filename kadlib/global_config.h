// The library's process-wide state: the controller tables filled by discovery and the locks and
// flags of the library session.
#pragma once

#include <atomic>
#include <cstdint>

#include "kadlib/api_entries.h"
#include "kadlib/kadlib.h"
#include "platform/device_io.h"
#include "platform/mutex.h"
#include "platform/manual_event.h"
#include "platform/named_lock.h"
#include "platform/pipe.h"

namespace kad {

inline constexpr std::size_t kDevicePathSize = 80;

// One compatible controller. Its id is its position in the table.
struct ControllerEntry {
  MutexHandle openLock;    // guards openCount and the opening/closing of deviceHandle
  std::int32_t openCount;  // users of deviceHandle
  platform::DeviceHandle deviceHandle;
  char devicePath[kDevicePathSize];     // "\\.\ScsiN:"
  std::uint8_t ctlrId;                  // 255 in an unused entry
  platform::NamedLockHandle ctrlMutex;  // "Global\KadMutx<id>"
};

struct IncompatEntry {
  char devicePath[kDevicePathSize];
  std::uint8_t ctlrId;  // position in the incompatible list
};

inline constexpr std::size_t kPipeNameSize = 100;
inline constexpr char kMainPipeName[] = "\\\\.\\pipe\\S2RMainPipe";

struct GlobalConfig {
  std::uint8_t ctrlCount;
  ControllerEntry controllers[kMaxControllers];
  std::uint8_t incompatCount;
  IncompatEntry incompatible[kMaxControllers];
  MutexHandle aenLock;  // event registration lock
  // The event registration, under aenLock: the deregistration signal, the client pipe, the
  // callback (read by the notification thread without the lock), and a count of registrations
  // that tells a notification thread whether it still serves the current one.
  platform::ManualEventHandle aenStop;
  platform::PipeHandle aenPipe;
  std::atomic<AenCallback> aenCallback;
  std::uint32_t aenGeneration;
  char mainPipeName[kPipeNameSize];  // the event service's main pipe, set by KadInit
  std::atomic<bool> initialised;
  std::uint8_t simFlag;
  // initLock and activeLock are created by the first KadInit and kept for the life of the
  // process, so that a call racing KadTerminate never waits on a freed mutex; whether the library
  // holds its "initLock" (open or being opened) is the flag initLockExists.
  std::atomic<bool> initLockExists;
  MutexHandle initLock;
  std::uint8_t activeCalls;
  MutexHandle activeLock;
  const ApiFunction* methodTable;  // kApiIndexCount entries
  // Simulator mode, set by a successful registration: answers arrive on simReadPipe, requests
  // leave on simWritePipe, one exchange at a time under simLock.
  platform::PipeHandle simReadPipe;
  platform::PipeHandle simWritePipe;
  MutexHandle simLock;
};

extern GlobalConfig gConfig;

// The device of a controller whose access frame is open (the invalid handle for an id outside
// the table, which every request then refuses).
inline platform::DeviceHandle ControllerDevice(std::uint8_t ctlrId) {
  return ctlrId < kMaxControllers ? gConfig.controllers[ctlrId].deviceHandle
                                  : platform::kInvalidDevice;
}

}  // namespace kad
