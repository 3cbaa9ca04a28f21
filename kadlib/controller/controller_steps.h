// The internal steps of the controller property calls (indices 6, 7 and 57), each on the
// controller's open device (the caller holds its access frame).
#pragma once

#include <cstdint>
#include <span>

#include "kadlib/kadlib.h"

namespace kad {

// REPORT TIMESTAMP: the controller's time, 48 bits of milliseconds, big-endian.
inline constexpr std::size_t kControllerTimeSize = 6;
StatusCode KadGetControllerTime(std::uint8_t ctlrId,
                                std::span<std::uint8_t, kControllerTimeSize> time);
// SET TIMESTAMP to (high << 32) | low milliseconds; 0x10000001 without a request when the value
// exceeds kMaxTimeStamp.
StatusCode KadSetControllerTimeStamp(std::uint8_t ctlrId, std::uint32_t low, std::uint32_t high);

// The option ROM versions from the controller's firmware images (READ BUFFER): the BIOS image's
// three version bytes, the UEFI driver's two. A failed read leaves the field zero and gives
// 0x10000000 (BIOS) or the request's status (UEFI).
StatusCode KadGetControllerBIOSVersion(std::uint8_t ctlrId, ContrProps* props);
StatusCode KadGetControllerUEFIVersion(std::uint8_t ctlrId, ContrProps* props);

// Every mode page back to its default values, then the cache to its default (disabled).
StatusCode KadSetFactoryDefault(std::uint8_t ctlrId);

}  // namespace kad
