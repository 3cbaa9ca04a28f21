// The state of one virtual disk or physical disk (index 55). It only reads: no lock, the device
// opened shared.
#include "kadlib/api_entries.h"
#include "kadlib/controller_access.h"
#include "kadlib/devices/vd_lookup.h"
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "platform/log.h"
#include "kadlib/controller_frame.h"

namespace kad {

StatusCode KadGetDevState(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  const auto* request = static_cast<const DeviceIdRequest*>(in);
  auto* state = static_cast<std::uint32_t*>(out);
  if (request == nullptr || state == nullptr) return kStatusInvalidInput;
  *state = 0;
  return InControllerFrame(request->ctlrId, kReadOnlyFrame, [&](std::uint8_t ctlrId) -> StatusCode {
    StatusCode status = kStatusSuccess;
    std::uint32_t found = 0;
    if (request->deviceType == kDeviceTypeVirtualDisk) {
      VdInfo info{};
      bool partiallyConfigured = false;
      status = KadFindVdInfo(ctlrId, request->deviceId, &info, &partiallyConfigured);
      if (status != kStatusSuccess) {
        LogMessage(2, "ERROR: VD Does not exist.");
        return status;
      }
      status = KadGetVdState(ctlrId, info.resHandle, &found);
    } else if (request->deviceType == kDeviceTypePhysicalDisk) {
      std::uint32_t handle = 0;
      status = KadCompPdIdToResHandle(ctlrId, request->deviceId, &handle);
      if (status != kStatusSuccess) return status;
      status = KadGetPdState(ctlrId, handle, &found);
    } else {
      LogMessage(2, "ERROR: Invalid Device type for GetDevState Command");
      return kStatusInvalidInput;
    }
    if (status == kStatusSuccess) *state = found;
    return status;
  });
}

}  // namespace kad
