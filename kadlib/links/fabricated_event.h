// Fabricated events: the library's reports of its own actions (settings changed, configuration
// changed, firmware updated, incompatible controller found), sent to the event service's main
// pipe. A report that cannot be delivered never fails the operation that sent it.
#pragma once

#include <cstdint>
#include <span>

#include "kadlib/kadlib.h"

namespace kad {

inline constexpr std::uint32_t kNoDeviceId = 0xFFFFFFFF;

// Builds the record: `byteValue` goes to the detail field for event types 6 and 7, `value` (32
// bits) for types 8 to 10. A null text leaves the text empty; at most 511 characters are kept.
StatusCode KadCreateFabricatedEvent(std::uint8_t ctlrId, std::uint32_t deviceId,
                                    std::uint32_t eventType, std::uint32_t deviceType,
                                    std::uint8_t byteValue, std::uint32_t value,
                                    std::uint32_t severity, std::uint32_t eventCode,
                                    const char* text);
// The same with the caller's 40 detail bytes for event types 8 to 10.
StatusCode KadCreateFabricatedEventEx(std::uint8_t ctlrId, std::uint32_t deviceId,
                                      std::uint32_t eventType, std::uint32_t deviceType,
                                      std::uint8_t byteValue,
                                      std::span<const std::uint8_t, kEventDetailSize> detail,
                                      std::uint32_t severity, std::uint32_t eventCode,
                                      const char* text);

// Delivers one record on a fresh main-pipe connection: two attempts a second apart, then 100 ms
// for the service. 0, or 0x10000002 when the main pipe cannot be opened.
StatusCode KadSendFabricatedEvent(const AenEventRecord& event);

}  // namespace kad
