// Reclaiming a physical disk by clearing its metadata (index 37): a read-write protected disk
// that belongs to no array or to an inactive one is made usable again.
#include <cstdio>

#include "kadlib/api_entries.h"
#include "kadlib/controller_access.h"
#include "kadlib/global_config.h"
#include "kadlib/links/fabricated_event.h"
#include "platform/function_trace.h"
#include "wire/byte_order.h"
#include "kadlib/transport/transport.h"
#include "platform/log.h"
#include "wire/opcodes.h"

namespace kad {
namespace {

// Makes a protected physical disk usable again by sending the controller a change-drive-state
// service action. The disk's properties are read first because they supply both the eligibility
// test and the resource handle that goes into the command. Controller access is begun only for a
// disk that passes the test, and the event is created only after the command succeeds.
inline constexpr std::int32_t kNoArray = -1;
inline constexpr std::int32_t kInactiveArray = 64;
inline constexpr std::uint32_t kReclaimedValue = 22;
inline constexpr std::uint32_t kReclaimedCode = 9132;
inline constexpr std::uint32_t kSeveritySuccess = 2;

// Both conditions must hold: a protected disk with vdIndex -1 or 64 passes, while one with vdIndex
// 3 is refused even though it is protected.
bool MayBeReclaimed(const PdProps& props) {
  return props.pdState == kPdStateProtected &&
         (props.vdIndex == kNoArray || props.vdIndex == kInactiveArray);
}

}  // namespace

StatusCode KadClearMetadata(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  auto* request = static_cast<DeviceIdRequest*>(in);
  if (request == nullptr) return kStatusInvalidInput;
  const int enclosure = static_cast<int>(CompositeEnclosure(request->deviceId));
  const int slot = static_cast<int>(CompositeSlot(request->deviceId));
  LogMessage(4, "DEBUG : Command on Pdisk <%d>-<%d> ", enclosure, slot);
  PdProps props{};
  StatusCode status = KadGetPdiskProps(request, &props);
  if (status != kStatusSuccess) {
    LogMessage(2, "ERROR : Failed to get the Pdisk Properties. ClearMetadata can not continue");
    return status;
  }
  if (!MayBeReclaimed(props)) {
    LogMessage(2, "ERROR : Command not valid for the Pdisk");
    return kStatusInvalidPdState;
  }

  ControllerAccess access;
  status = access.Begin(request->ctlrId, kShareNone);
  if (status != kStatusSuccess) return status;
  Cdb cdb{wire::kOpServiceAction, wire::kActionChangeDriveState};
  // The handle fills command bytes 6 to 9, most significant byte first: 0x01020304 is stored as 01
  // 02 03 04.
  wire::PutBe32(cdb, 6, props.resHandle);
  wire::IoaStatus ioa{};
  status = ztv_ioctl(ControllerDevice(access.id()), wire::kControllerHandle, cdb, wire::kRequestIoa,
                     {}, kNoData, &ioa);
  if (status != kStatusSuccess) {
    LogMessage(2, "ERROR : IOA Service action change Drive State Failed");
    return status;
  }
  char text[kEventTextSize];
  std::snprintf(text, sizeof(text), "Physical disk %d-%d succesfully reclaimed", enclosure, slot);
  // Nothing is checked after this call, so the returned success reflects the drive-state command
  // alone.
  KadCreateFabricatedEvent(access.id(), kNoDeviceId, kEventSettingChanged, kEventDevicePhysicalDisk,
                           0, kReclaimedValue, kSeveritySuccess, kReclaimedCode, text);
  return kStatusSuccess;
}

}  // namespace kad
