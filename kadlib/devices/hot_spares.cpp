// Configuring and removing global hot spares (indices 30 and 31): the requested disks' device
// records are checked and marked (issue_cmd and the spare mark), and the whole array
// configuration goes back with Start Array Protection (action 1) or Stop Array Protection
// (action 1). A disk that fails its check ends the operation before anything is sent.
#include <algorithm>

#include "kadlib/api_entries.h"
#include "kadlib/controller_access.h"
#include "kadlib/devices/array_config_read.h"
#include "kadlib/transport/array_config_walker.h"
#include "kadlib/controller_frame.h"
#include "platform/function_trace.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "wire/opcodes.h"

namespace kad {
namespace {

inline constexpr std::uint32_t kAfterSpareRemovalMs = 1000;

constexpr ArrayConfigReadTexts kCreateReadTexts{
    "--- Memory Allocation Failure in KadCreateHotSpare",
    "ERROR: Query array config failed in Create Hot spare"};
constexpr ArrayConfigReadTexts kRemoveReadTexts{
    "ERROR: Memory Allocation Failure in KadRemoveHotSpare",
    "ERROR: Array query data failed for Remove hotspare"};

// Only the first `count` entries of `handles` are meaningful, and entry i belongs to
// compositePdId[i] of the request. Contains() searches just those entries.
struct RequestedDisks {
  std::uint32_t handles[kMaxListedDisks];
  std::size_t count;

  bool Contains(std::uint32_t handle) const {
    return std::find(handles, handles + count, handle) != handles + count;
  }
};

// Null, an empty list and a list longer than kMaxListedDisks all come back as nullptr. The upper
// bound matters for memory as well: MapRequestedDisks fills the fixed `handles` array by pdCount
// and has no bound of its own.
const HotSpareRequest* CheckedRequest(const void* in) {
  const auto* request = static_cast<const HotSpareRequest*>(in);
  if (request == nullptr || request->pdCount == 0 || request->pdCount > kMaxListedDisks) {
    return nullptr;
  }
  return request;
}

// The ResourceHandle of every requested disk: 0x10000003 at the first that has none.
StatusCode MapRequestedDisks(const HotSpareRequest& request, RequestedDisks* disks) {
  // The count is set before any handle is resolved, so after a failed lookup the later entries
  // hold no handle. Both callers return on failure and never search such a list.
  disks->count = request.pdCount;
  for (std::size_t i = 0; i < disks->count; ++i) {
    const std::uint32_t id = request.compositePdId[i];
    if (KadCompPdIdToResHandle(request.ctlrId, id, &disks->handles[i]) != kStatusSuccess) {
      LogMessage(2, "ERROR : Failed to get Pd resource Handle for <%d>-<%d>",
                 static_cast<int>(CompositeEnclosure(id)), static_cast<int>(CompositeSlot(id)));
      return kStatusNotFound;
    }
  }
  return kStatusSuccess;
}

StatusCode CheckNewSpare(std::uint8_t ctlrId, const wire::DeviceRecord& device) {
  if (device.array_id >= wire::kFirstInactiveArrayId && device.array_id != wire::kNoArrayId) {
    LogMessage(2, "ERROR : Pd is part of Inactive Volume ");
    return kStatusPdInInactiveVd;
  }
  std::uint32_t pdState = kPdStateFailed;
  if (KadGetPdState(ctlrId, device.res_handle, &pdState) != kStatusSuccess) {
    LogMessage(2, "ERROR : Failed to get PD State");
    return kStatusInvalidInput;
  }
  if (pdState != kPdStateActive) {
    LogMessage(2, "ERROR : Pd is not Active ");
    return kStatusInvalidInput;
  }
  if ((device.state_flags & (wire::kDevHotSpare | wire::kDevInArray)) != 0 ||
      (device.spare_flags & wire::kDevSpareCandidate) == 0) {
    LogMessage(2, "ERROR : Pd is Already Configured ");
    return kStatusInvalidInput;
  }
  return kStatusSuccess;
}

StatusCode CreateSpares(std::uint8_t ctlrId, const HotSpareRequest& request) {
  RequestedDisks disks{};
  StatusCode status = MapRequestedDisks(request, &disks);
  if (status != kStatusSuccess) return status;
  std::unique_ptr<wire::ArrayConfigData> data;
  status = ReadArrayConfig(ctlrId, kCreateReadTexts, &data);
  if (status != kStatusSuccess) return status;
  for (ArrayConfigRecord record : ArrayConfigRecords(*data)) {
    const wire::DeviceRecord* device = record.device();
    if (device == nullptr || !disks.Contains(device->res_handle)) continue;
    status = CheckNewSpare(ctlrId, *device);
    if (status != kStatusSuccess) return status;
    record.MarkCmdFlags(wire::kCmdIssue | wire::kCmdSpareMark);
  }
  LogMessage(4, "ztv_ioctl Call for start array protection and action as Configure hotspare");
  wire::IoaStatus ioaStatus{};
  status = SendArrayConfig(ctlrId, wire::kOpStartArrayProtection, wire::kActionConfigureSpares,
                           data.get(), &ioaStatus);
  if (status != kStatusSuccess) LogMessage(2, "ERROR: Hot Spare Creation Failed");
  return status;
}

// `*refused` tells a disk that failed its check apart from every other outcome.
StatusCode RemoveSpares(std::uint8_t ctlrId, const HotSpareRequest& request, bool* refused) {
  RequestedDisks disks{};
  StatusCode status = MapRequestedDisks(request, &disks);
  if (status != kStatusSuccess) return status;
  std::unique_ptr<wire::ArrayConfigData> data;
  status = ReadArrayConfig(ctlrId, kRemoveReadTexts, &data);
  if (status != kStatusSuccess) return status;
  bool found = false;
  for (ArrayConfigRecord record : ArrayConfigRecords(*data)) {
    const wire::DeviceRecord* device = record.device();
    if (device == nullptr || !disks.Contains(device->res_handle)) continue;
    if ((device->state_flags & wire::kDevHotSpare) == 0) {
      LogMessage(2, "ERROR: Device is not a Hot spare.");
      *refused = true;
      return kStatusInvalidInput;
    }
    if ((device->spare_flags & wire::kDevSpareRemovable) == 0) {
      LogMessage(2, "ERROR : Spare cannot be removed ");
      *refused = true;
      return kStatusInvalidInput;
    }
    record.MarkCmdFlags(wire::kCmdIssue | wire::kCmdSpareMark);
    found = true;
  }
  if (!found) {
    LogMessage(2, "ERROR : The hot Spare with the handle does not exist");
    return kStatusNotFound;
  }
  wire::IoaStatus ioaStatus{};
  return KadPerformUnconfigureArray(ctlrId, data.get(), kUnconfigureSpares, &ioaStatus);
}

}  // namespace

// The request is checked before the frame is entered, and CreateSpares runs inside it, so the
// handle lookup, the read and the send share one controller access.
StatusCode KadCreateHotSpare(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  return InControllerFrame<HotSpareRequest>(CheckedRequest(in), [](const HotSpareRequest& request) {
    return CreateSpares(request.ctlrId, request);
  });
}

// Manages ControllerAccess itself, because the pause at the end depends on how Begin and
// RemoveSpares went and must come after the access object is gone.
StatusCode KadDeleteHotSpare(void* in, void* /*out*/) {
  const platform::FunctionTrace trace(__func__);
  const HotSpareRequest* request = CheckedRequest(in);
  if (request == nullptr) return kStatusInvalidInput;
  StatusCode status = kStatusSuccess;
  bool refused = false;
  bool lockTaken = false;
  {
    // The inner block destroys `access` before the sleep below.
    ControllerAccess access;
    status = access.Begin(request->ctlrId, kShareNone);
    // A Begin that got as far as a failed open counts as having taken the lock, so it pauses too;
    // a Begin that failed earlier does not.
    lockTaken = status == kStatusSuccess || access.openFailed();
    if (status == kStatusSuccess) status = RemoveSpares(request->ctlrId, *request, &refused);
  }
  // The controller is given a second to settle before the next request may come; a request that
  // a disk check refused returns at once.
  if (lockTaken && !refused) platform::SleepMs(kAfterSpareRemovalMs);
  return status;
}

}  // namespace kad
