// The fabricated events of the virtual disk changes: a new name, and a change of the
// configuration status (activated, deactivated). Delivery failures are the sender's concern: the
// change they report has happened either way.
#pragma once

#include <cstdint>

namespace kad {

inline constexpr std::uint32_t kEventVdNameChanged = 9125;
inline constexpr std::uint32_t kEventVdConfigStatus = 9126;

void SendVdNameChangedEvent(std::uint8_t ctlrId, std::uint32_t vdId, const char* name);
void SendVdConfigStatusEvent(std::uint8_t ctlrId, std::uint32_t vdId, bool activated);

}  // namespace kad
