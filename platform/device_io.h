// Controller device I/O: open a device path, send control requests with one buffer that carries
// the input and receives the output, close.
// Backends: the emulator (both hosts), installed with SetDeviceBackend, which serves the paths it
// knows; on Windows every other path goes to the real driver (CreateFile / DeviceIoControl), on
// POSIX every other path does not exist (kErrorFileNotFound).
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/api.h"
#include "platform/sys_error.h"

namespace platform {

enum class DeviceAccess : int { kRead = 0, kWrite = 1, kReadWrite = 2 };
enum class DeviceShare : int { kShareRead = 0, kShareWrite = 1, kShareNone = 2 };

// The miniport control code that carries every controller request.
inline constexpr std::uint32_t kIoctlScsiMiniport = 0x4D008;

// One open device.
class Device {
 public:
  virtual ~Device() = default;
  // Sends one request; `buffer` is input and output at its full size both ways.
  // 0 and `bytesReturned` set, or the system error (kErrorBusy when the device is busy).
  virtual SysError Control(std::uint32_t controlCode, std::span<std::uint8_t> buffer,
                           std::uint32_t& bytesReturned) = 0;
  // Gives the device up before it is destroyed: 0, or the system error of the close.
  virtual SysError Close() { return kErrorNone; }
};

// A source of devices that serves some paths.
class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  // False when `path` is not served here. Otherwise true, with `error` 0 and `device` set, or
  // `error` the system error of the refused open.
  virtual bool Open(const char* path, DeviceAccess access, DeviceShare share,
                    std::unique_ptr<Device>& device, SysError& error) = 0;
};

// Installs the backend consulted before the host's own devices (null removes it). Not owned.
PLATFORM_API void SetDeviceBackend(DeviceBackend* backend);

using DeviceHandle = Device*;
inline constexpr DeviceHandle kInvalidDevice = nullptr;

// Opens an existing device (no creation). 0 and `*handle` set, or the system error.
PLATFORM_API SysError DeviceOpen(const char* path, DeviceAccess access, DeviceShare share,
                                 DeviceHandle* handle);
// 0 and `*bytesReturned` set, or the system error.
PLATFORM_API SysError DeviceControl(DeviceHandle handle, std::uint32_t controlCode,
                                    std::span<std::uint8_t> buffer, std::uint32_t* bytesReturned);
// 0, or the system error. The handle is invalid afterwards either way.
PLATFORM_API SysError DeviceClose(DeviceHandle handle);

}  // namespace platform
