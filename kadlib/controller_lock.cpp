/*
 * Waits for and releases the named lock held in each controller's gConfig entry, turning platform
 * errors into library status codes. ControllerAccess pairs each successful wait with one release.
 */
#include "kadlib/controller_lock.h"

#include "kadlib/global_config.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace kad {

StatusCode KadWaitOnMutex(std::uint8_t ctlrId) {
  const platform::FunctionTrace trace(__func__);
  if (ctlrId >= kMaxControllers) return kStatusTimeout;
  const platform::SysError error = platform::NamedLockWait(gConfig.controllers[ctlrId].ctrlMutex);
  if (error != platform::kErrorNone) {
    LogMessage(2, "ERROR %d : Wait to acquire Mutex Failed", static_cast<int>(error));
    return kStatusTimeout;
  }
  return kStatusSuccess;
}

StatusCode KadReleaseMutex(std::uint8_t ctlrId) {
  const platform::FunctionTrace trace(__func__);
  // An id outside the array is ignored, and the result is still success.
  if (ctlrId < kMaxControllers) platform::NamedLockRelease(gConfig.controllers[ctlrId].ctrlMutex);
  return kStatusSuccess;
}

}  // namespace kad
