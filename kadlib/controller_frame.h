// The controller frame of every per-controller operation: the controller's access frame is begun
// for the controller (id checked, the lock taken unless the operation is a read-only one that
// skips it, the device opened with the operation's sharing) and `work` runs inside it with the
// controller's id. The frame closes and releases on every path.
#pragma once

#include <cstdint>

#include "kadlib/controller_access.h"
#include "kadlib/kadlib.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"

namespace kad {

struct FrameMode {
  int sharing = kShareNone;
  ControllerLock lock = ControllerLock::kTake;
};

// The read-only queries: a shared open, without the controller's lock.
inline constexpr FrameMode kReadOnlyFrame{kShareRead, ControllerLock::kSkip};

template <typename Work>
StatusCode InControllerFrame(std::uint8_t ctlrId, FrameMode mode, Work&& work) {
  ControllerAccess access;
  const StatusCode status = access.Begin(ctlrId, mode.sharing, mode.lock);
  if (status != kStatusSuccess) return status;
  return work(access.id());
}

template <typename Work>
StatusCode InControllerFrame(std::uint8_t ctlrId, Work&& work) {
  return InControllerFrame(ctlrId, FrameMode{}, work);
}

// For the disk and virtual disk operations: a missing input record is refused (0x10000001);
// `openFailure`, when given, is logged (level 1) when the device cannot be opened.
template <typename Request, typename Work>
StatusCode InControllerFrame(const void* in, Work&& work, const char* openFailure = nullptr) {
  if (in == nullptr) return kStatusInvalidInput;
  const auto& request = *static_cast<const Request*>(in);
  ControllerAccess access;
  const StatusCode status = access.Begin(request.ctlrId, kShareNone);
  if (access.openFailed() && openFailure != nullptr) LogMessage(1, "%s", openFailure);
  if (status != kStatusSuccess) return status;
  return work(request);
}

}  // namespace kad
