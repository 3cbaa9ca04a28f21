// Activating and deactivating a virtual disk (index 23): Change Array Identifier with the
// set-order-id flag; a deactivated (partially configured) VD keeps its id with bit 7 set. The boot
// volume and a volume holding partitions cannot be deactivated.
#include "kadlib/api_entries.h"
#include "kadlib/controller_frame.h"
#include "kadlib/devices/vd_events.h"
#include "kadlib/devices/vd_lookup.h"
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kActivate = 1;
inline constexpr std::size_t kOrderIdOffset = 8;

StatusCode Activate(std::uint8_t ctlrId, const VdActivateRequest& request) {
  const bool activate = request.activate == kActivate;
  const auto vdId = static_cast<std::uint8_t>(request.vdId & wire::kVdIdMask);
  const auto newOrderId =
      static_cast<std::uint8_t>(activate ? vdId : vdId | wire::kPartiallyConfigured);
  LogMessage(4, "DEBUG_: Volume <%d> will be %s", static_cast<int>(request.vdId),
             activate ? "Activated" : "Deactivated");
  VdInfo info{};
  bool partiallyConfigured = false;
  StatusCode status = KadFindVdInfo(ctlrId, request.vdId, &info, &partiallyConfigured);
  if (status != kStatusSuccess) {
    LogMessage(2, "ERROR : KadGetVdInfoFromOrderId Failed");
    return status;
  }
  const StatusCode permitted = KadVdDeletePermitted(ctlrId, info.arrayId);
  if (permitted != kStatusSuccess && !activate) {
    LogMessage(4, "DEBUG__: Deactivate operation is not permitted.");
    return permitted;
  }
  std::uint8_t block[kArrayIdentifierBlockSize] = {};
  block[kOrderIdOffset] = newOrderId;
  status = KadChangeArrayIdntf(ctlrId, info, kChangeArrayOrderId, block);
  // Only a change of the configuration status is reported, not a request that repeats it.
  const bool statusChanged = activate ? partiallyConfigured : !partiallyConfigured;
  if (status == kStatusSuccess && statusChanged) {
    SendVdConfigStatusEvent(ctlrId, vdId, activate);
  }
  return status;
}

}  // namespace

StatusCode KadActivateVdisk(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  return InControllerFrame<VdActivateRequest>(
      in, [](const VdActivateRequest& request) { return Activate(request.ctlrId, request); });
}

}  // namespace kad
