// Building fabricated event records.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kadlib/links/fabricated_event.h"
#include "platform/function_trace.h"

namespace kad {
namespace {

// These types take byteValue, which BuildRecord puts in detail[0].
bool CarriesByteValue(std::uint32_t eventType) { return eventType == 6 || eventType == 7; }
// Both bounds are inclusive: 8, 9 and 10. The range does not overlap the byte types, so a record
// gets one kind of payload at most.
bool CarriesWordValue(std::uint32_t eventType) { return eventType >= 8 && eventType <= 10; }

AenEventRecord BuildRecord(std::uint8_t ctlrId, std::uint32_t deviceId, std::uint32_t eventType,
                           std::uint32_t deviceType, std::uint8_t byteValue, std::uint32_t severity,
                           std::uint32_t eventCode, const char* text) {
  AenEventRecord event{};
  event.ctlrId = ctlrId;
  event.eventType = eventType;
  event.deviceType = deviceType;
  event.deviceId = deviceId;
  event.eventCode = eventCode;
  event.severity = severity;
  if (CarriesByteValue(eventType)) event.detail[0] = byteValue;
  if (text != nullptr) std::snprintf(event.text, sizeof(event.text), "%s", text);
  return event;
}

}  // namespace

// The event type decides which argument counts: type 6 uses byteValue and ignores value, type 9
// does the reverse, and type 5 uses neither.
StatusCode KadCreateFabricatedEvent(std::uint8_t ctlrId, std::uint32_t deviceId,
                                    std::uint32_t eventType, std::uint32_t deviceType,
                                    std::uint8_t byteValue, std::uint32_t value,
                                    std::uint32_t severity, std::uint32_t eventCode,
                                    const char* text) {
  const platform::FunctionTrace trace(__func__);
  AenEventRecord event =
      BuildRecord(ctlrId, deviceId, eventType, deviceType, byteValue, severity, eventCode, text);
  // Copies four bytes in host order, so 0x01020304 is stored as 04 03 02 01 on a little-endian
  // machine.
  if (CarriesWordValue(eventType)) std::memcpy(event.detail, &value, sizeof(value));
  return KadSendFabricatedEvent(event);
}

// Differs from KadCreateFabricatedEvent only for types 8 to 10, where the caller supplies the full
// detail block.
StatusCode KadCreateFabricatedEventEx(std::uint8_t ctlrId, std::uint32_t deviceId,
                                      std::uint32_t eventType, std::uint32_t deviceType,
                                      std::uint8_t byteValue,
                                      std::span<const std::uint8_t, kEventDetailSize> detail,
                                      std::uint32_t severity, std::uint32_t eventCode,
                                      const char* text) {
  const platform::FunctionTrace trace(__func__);
  AenEventRecord event =
      BuildRecord(ctlrId, deviceId, eventType, deviceType, byteValue, severity, eventCode, text);
  // The span's fixed extent means kEventDetailSize bytes are always copied, so event.detail must
  // be at least that large.
  if (CarriesWordValue(eventType)) std::copy(detail.begin(), detail.end(), event.detail);
  return KadSendFabricatedEvent(event);
}

}  // namespace kad
