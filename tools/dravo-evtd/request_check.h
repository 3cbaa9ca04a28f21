// What the service accepts on its main pipe: whole MainPipeRequest packets from the library
// (registration, deregistration, fabricated event) and its own stop request. Anything else is
// refused with a reason for the service's log, and leaves nothing changed.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "kadlib/links/pipe_records.h"

namespace evtd {

// Our own request code: `dravo-evtd stop` asks the service to end.
inline constexpr std::uint8_t kStopRequest = 0x53;  // 'S'

enum class RequestKind { kRegister, kDeregister, kEvent, kStop };

struct CheckedRequest {
  RequestKind kind = RequestKind::kEvent;
  std::string clientPipe;       // registrations and deregistrations
  kad::AenEventRecord event{};  // events, the text NUL-terminated
};

// Checks the packet that `senderPid` sent: null and `request` filled, or the reason it is
// refused. A client pipe must be "\\.\Pipe\Aen2Kad" followed by the sender's own process id.
const char* CheckRequest(std::span<const std::uint8_t> packet, std::uint32_t senderPid,
                         CheckedRequest& request);

}  // namespace evtd
