// Deleting a virtual disk (index 19): its volume set by VD id, then the deletion with its
// protections (boot volume, partitions).
#include "kadlib/api_entries.h"
#include "kadlib/controller_frame.h"
#include "kadlib/devices/vd_lookup.h"
#include "platform/function_trace.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kAfterDeleteMs = 1000;

StatusCode DeleteVd(std::uint8_t ctlrId, std::uint32_t vdId) {
  VdInfo info{};
  bool partiallyConfigured = false;
  StatusCode status = KadFindVdInfo(ctlrId, vdId, &info, &partiallyConfigured);
  if (status != kStatusSuccess) {
    LogMessage(2, "ERROR : Failed to get The Vset Id.");
    return status;
  }
  if (partiallyConfigured) LogMessage(4, "DEBUG : Vset is an Array !!");
  LogMessage(4, "Vd index of the VD to be deleted= <%u>", static_cast<unsigned>(info.arrayId));
  wire::IoaStatus ioaStatus{};
  status = KadDeleteVdUtil(ctlrId, info.arrayId, &ioaStatus);
  if (status != kStatusSuccess) {
    LogMessage(2, "ERROR : Failed to Delete VirualDisk .");
    return status;
  }
  // The controller is given a second to settle before the device is closed.
  platform::SleepMs(kAfterDeleteMs);
  return kStatusSuccess;
}

}  // namespace

StatusCode KadDeleteVdisk(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  return InControllerFrame<DeviceIdRequest>(
      in, [](const DeviceIdRequest& request) { return DeleteVd(request.ctlrId, request.deviceId); },
      "FATAL_ERROR : Failed to open Controller Handle.");
}

}  // namespace kad
