/*
 * Builds and sends the events that report a virtual disk's new name or a change of its
 * configuration status. Both senders zero a detail block, put a code for the kind of change in its
 * first word and their own data from byte 8, then format a text. Send adds the fields the two
 * events share and passes everything to KadCreateFabricatedEventEx. No state is kept between
 * calls.
 */
#include "kadlib/devices/vd_events.h"

#include <cstdio>
#include <cstring>

#include "kadlib/kadlib.h"
#include "kadlib/links/fabricated_event.h"
#include "platform/function_trace.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kSeveritySuccess = 2;

// First words of the detail block.
inline constexpr std::uint32_t kDetailNameChanged = 14;
inline constexpr std::uint32_t kDetailActivated = 16;
inline constexpr std::uint32_t kDetailDeactivated = 17;
inline constexpr std::size_t kDetailNameOffset = 8;
inline constexpr std::size_t kDetailNameSize = 32;  // terminated

// The index counts 4-byte words, so index 2 fills bytes 8 to 11, in the host's byte order.
void PutWord(std::uint8_t (&detail)[kEventDetailSize], std::size_t index, std::uint32_t value) {
  std::memcpy(detail + 4 * index, &value, sizeof(value));
}

void Send(std::uint8_t ctlrId, std::uint32_t vdId, const std::uint8_t (&detail)[kEventDetailSize],
          std::uint32_t code, const char* text) {
  KadCreateFabricatedEventEx(ctlrId, vdId, kEventVirtualDiskChanged, kEventDeviceVirtualDisk, 0,
                             detail, kSeveritySuccess, code, text);
}

}  // namespace

void SendVdNameChangedEvent(std::uint8_t ctlrId, std::uint32_t vdId, const char* name) {
  const platform::FunctionTrace trace(__func__);
  std::uint8_t detail[kEventDetailSize] = {};
  PutWord(detail, 0, kDetailNameChanged);
  // A name longer than 31 characters is cut here to leave room for the terminator.
  std::snprintf(reinterpret_cast<char*>(detail + kDetailNameOffset), kDetailNameSize, "%s", name);
  char text[kEventTextSize];
  std::snprintf(text, sizeof(text), "Virtual disk %d name changed to %s", static_cast<int>(vdId),
                name);
  Send(ctlrId, vdId, detail, kEventVdNameChanged, text);
}

void SendVdConfigStatusEvent(std::uint8_t ctlrId, std::uint32_t vdId, bool activated) {
  const platform::FunctionTrace trace(__func__);
  std::uint8_t detail[kEventDetailSize] = {};
  PutWord(detail, 0, activated ? kDetailActivated : kDetailDeactivated);
  // In this event byte 8 starts a status word instead of a name: 0 for configured, 1 for partially
  // configured.
  PutWord(detail, 2, activated ? 0 : 1);
  char text[kEventTextSize];
  if (activated) {
    std::snprintf(text, sizeof(text),
                  "Virtual disk %d configuration status changed from partially configured to "
                  "configured",
                  static_cast<int>(vdId));
  } else {
    std::snprintf(text, sizeof(text),
                  "Virtual disk %d configuration status changed from configured to partially "
                  "configured",
                  static_cast<int>(vdId));
  }
  Send(ctlrId, vdId, detail, kEventVdConfigStatus, text);
}

}  // namespace kad
