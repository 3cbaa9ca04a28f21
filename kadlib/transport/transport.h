// The driver request transport: the shared controller device handle, the two packet forms sent
// to the miniport driver, and the hexadecimal dump of command blocks into the log.
#pragma once

#include <cstdint>
#include <span>

#include "kadlib/kadlib.h"
#include "wire/ioa_packet.h"
#include "platform/device_io.h"

namespace kad {

// Access and sharing codes of the open calls: the platform's, as the integers the calls take.
inline constexpr int kAccessRead = static_cast<int>(platform::DeviceAccess::kRead);
inline constexpr int kAccessWrite = static_cast<int>(platform::DeviceAccess::kWrite);
inline constexpr int kAccessReadWrite = static_cast<int>(platform::DeviceAccess::kReadWrite);
inline constexpr int kShareRead = static_cast<int>(platform::DeviceShare::kShareRead);
inline constexpr int kShareWrite = static_cast<int>(platform::DeviceShare::kShareWrite);
inline constexpr int kShareNone = static_cast<int>(platform::DeviceShare::kShareNone);

// Data directions of ztv_ioctl: 1 carries data to the controller; every other value reads data
// from it or carries none (0 and 2 are the values used).
inline constexpr int kDataIn = 0;
inline constexpr int kDataOut = 1;
inline constexpr int kNoData = 2;

using Cdb = std::uint8_t[16];

// Opens controller `ctlrId` for one more user: the first user opens `devicePath` into `*slot`,
// later ones share it. 0, 0x10000001 for an unknown access or sharing code, 0x10000002 when the
// open (or the open lock) fails.
StatusCode ztv_open(std::uint8_t ctlrId, const char* devicePath, int access, int sharing,
                    platform::DeviceHandle* slot);
// Ends one user's use; the last one closes the device and clears the slot.
StatusCode ztv_close(std::uint8_t ctlrId, platform::DeviceHandle* slot);

// Plain open and close without counting (discovery). `error`, when given, receives the system
// error of a failed open.
StatusCode ztv_open_file(const char* devicePath, int access, int sharing,
                         platform::DeviceHandle* slot, platform::SysError* error = nullptr);
StatusCode ztv_close_file(platform::DeviceHandle* slot);

// Sends one command block in the basic form, two attempts. The IOASC of the returned status block
// becomes the result unless its sense key is 0 (no sense), 1 (recovered) or 6 (unit attention).
StatusCode ztv_ioctl(platform::DeviceHandle device, std::uint32_t resourceHandle, const Cdb& cdb,
                     std::uint8_t requestType, std::span<std::uint8_t> data, int direction,
                     wire::IoaStatus* status);
// The additional-data form: the caller's time-out, retry count and up to 255 bytes of additional
// data after the command block.
StatusCode ztv_ioctl_with_addl(platform::DeviceHandle device, std::uint32_t resourceHandle,
                               const Cdb& cdb, std::uint8_t requestType,
                               std::span<std::uint8_t> data, int direction, wire::IoaStatus* status,
                               std::uint32_t timeout, std::uint32_t retries,
                               std::span<const std::uint8_t> additional);

// Asks the driver itself; byte 0 of `cdb` is the opcode, `answer` must have the opcode's size
// (any size for the rescan request, which carries one zero byte).
StatusCode ztv_query_driver(std::uint8_t ctlrId, platform::DeviceHandle device, const Cdb& cdb,
                            std::span<std::uint8_t> answer);

// Asks the driver to let the operating system rescan the controller's devices.
StatusCode KadDriverRescan(std::uint8_t ctlrId);

// Logs "<label>[<hex digits>]" at level 4.
StatusCode KadDumpHex(const std::uint8_t* bytes, std::size_t length, const char* label);

}  // namespace kad
