// The controller frame of the disk and virtual disk operations: a missing input record is
// refused (0x10000001); otherwise the controller's access frame is begun for the record's
// controller (id checked, the lock taken, the device opened not shared) and `work` runs inside
// it. The frame closes and releases on every path.
#pragma once

#include "kadlib/controller_access.h"
#include "kadlib/kadlib.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"

namespace kad {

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
