// What the two packet forms share: the packet header, the handling of a refused attempt and the
// rule that decides which adapter statuses are failures.
#pragma once

#include <cstdint>

#include "wire/ioa_packet.h"
#include "platform/sys_error.h"

namespace kad {

inline constexpr std::uint32_t kBasicTimeout = 2;
inline constexpr std::uint32_t kBusyWaitMs = 500;

void FillPacketHeader(wire::PacketHeader& header, std::uint32_t timeout, std::uint32_t controlCode,
                      std::uint32_t length);

// Logs a refused attempt; a busy driver is given 500 ms before the caller goes on.
void LogDriverFailure(platform::SysError error);

// Statuses with sense key 0 (no sense), 1 (recovered error) or 6 (unit attention) report a
// command that was carried out: they are not failures.
constexpr bool IoascIsFailure(std::uint32_t ioasc) {
  const std::uint32_t senseKey = ioasc >> 24;
  return senseKey != 0 && senseKey != 1 && senseKey != 6;
}

}  // namespace kad
