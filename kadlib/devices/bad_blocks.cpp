// A virtual disk's bad block table (index 24): the controller's answer passed through unchanged.
// It only reads: no lock, the device opened shared.
#include <cstring>

#include "kadlib/api_entries.h"
#include "kadlib/controller_access.h"
#include "kadlib/devices/vd_lookup.h"
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "platform/log.h"
#include "wire/opcodes.h"
#include "kadlib/controller_frame.h"

namespace kad {
namespace {

// The volume of virtual disk `vdId`, looked for as partially configured first.
StatusCode FindVolume(std::uint8_t ctlrId, std::uint32_t vdId, VdInfo* info) {
  if (vdId > wire::kVdIdMask) return kStatusNotFound;
  const auto orderId = static_cast<std::uint8_t>(vdId);
  const StatusCode status = KadGetVdInfoFromOrderId(
      ctlrId, static_cast<std::uint8_t>(orderId | wire::kPartiallyConfigured), info);
  if (status == kStatusSuccess) return status;
  return KadGetVdInfoFromOrderId(ctlrId, orderId, info);
}

}  // namespace

StatusCode KadGetBadBlockEntries(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  const auto* request = static_cast<const DeviceIdRequest*>(in);
  auto* table = static_cast<BadBlockTable*>(out);
  if (request == nullptr || table == nullptr) return kStatusInvalidInput;
  std::memset(table, 0, sizeof(*table));
  return InControllerFrame(request->ctlrId, kReadOnlyFrame, [&](std::uint8_t ctlrId) -> StatusCode {
    StatusCode status = kStatusSuccess;
    VdInfo info{};
    status = FindVolume(ctlrId, request->deviceId, &info);
    if (status != kStatusSuccess) {
      LogMessage(2, "ERROR : Failed to get VD resource Handle.");
      return status;
    }
    Cdb cdb{wire::kOpServiceAction, wire::kActionQueryBadBlocks};
    status = SendIoaRead(ctlrId, info.resHandle, cdb,
                         {reinterpret_cast<std::uint8_t*>(table), sizeof(*table)}, nullptr);
    if (status != kStatusSuccess) {
      LogMessage(2, "ERROR : Query bad Block entries Failed");
      return status;
    }
    LogMessage(4, "bad Block entries recieved Successfully");
    return kStatusSuccess;
  });
}

}  // namespace kad
