#include "kadlib/controller_access.h"

#include "kadlib/controller_lock.h"
#include "kadlib/global_config.h"
#include "kadlib/transport/transport.h"

namespace kad {
StatusCode CheckControllerId(std::uint8_t ctlrId) {
  // With a count of 2, ids 0 and 1 pass and 2 fails; the second test keeps the id within the
  // controllers array.
  return ctlrId < gConfig.ctrlCount && ctlrId < kMaxControllers ? kStatusSuccess
                                                                : kStatusInvalidInput;
}

ControllerAccess::~ControllerAccess() {
  // Closes before unlocking, so the next holder of the lock does not overlap with this open
  // device.
  if (opened_) ztv_close(ctlrId_, &gConfig.controllers[ctlrId_].deviceHandle);
  if (locked_) KadReleaseMutex(ctlrId_);
}

StatusCode ControllerAccess::Begin(std::uint8_t ctlrId, int sharing, ControllerLock lock) {
  if (locked_ || opened_) return kStatusInvalidInput;  // one frame per object
  const StatusCode idStatus = CheckControllerId(ctlrId);
  if (idStatus != kStatusSuccess) return idStatus;
  ctlrId_ = ctlrId;
  if (lock == ControllerLock::kTake) {
    if (KadWaitOnMutex(ctlrId) != kStatusSuccess) return kStatusRequestFailed;
    locked_ = true;
  }
  ControllerEntry& entry = gConfig.controllers[ctlrId];
  const StatusCode openStatus =
      ztv_open(ctlrId, entry.devicePath, kAccessReadWrite, sharing, &entry.deviceHandle);
  if (openStatus != kStatusSuccess) {
    openFailed_ = true;
    return openStatus;
  }
  opened_ = true;
  return kStatusSuccess;
}

}  // namespace kad
