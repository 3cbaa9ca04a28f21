// The background tasks (long running commands) of one device (index 47) and of the whole
// controller (index 48), from the controller's command status list. Both only read: they take no
// lock and open the device shared.
#include "kadlib/api_entries.h"
#include "kadlib/controller_access.h"
#include "kadlib/devices/command_status.h"
#include "kadlib/devices/task_kinds.h"
#include "kadlib/devices/vd_lookup.h"
#include "platform/function_trace.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "kadlib/zeroed_buffer.h"
#include "platform/log.h"
#include "kadlib/controller_frame.h"

namespace kad {
namespace {

inline constexpr std::uint8_t kComplete = 100;

// The list, or a status: 0x10000002 when no buffer is left for it. An empty list is logged.
StatusCode ReadCommandStatus(std::uint8_t ctlrId, std::unique_ptr<CommandStatusList>* list) {
  *list = MakeZeroed<CommandStatusList>();
  if (!*list) {
    LogMessage(2, "--- Memory Allocation Failure at KadGetCommandStatus");
    return kStatusRequestFailed;
  }
  const StatusCode status = KadGetCommandStatusList(ctlrId, list->get());
  if (status == kStatusSuccess && (*list)->entryCount == 0) {
    LogMessage(4, "--- No Long Running Command Active.");
  }
  return status;
}

void SetKinds(const CommandStatusEntry& entry, LrcStatus* lrc) {
  const TaskKinds kinds = TaskKindsOf(entry.commandCode, entry.arrayId);
  lrc->objectKind = kinds.objectKind;
  lrc->taskKind = kinds.taskKind;
}

// The object the task of one device runs on: a virtual disk's array or a disk's handle.
struct TaskObject {
  bool isVirtualDisk = false;
  std::uint16_t arrayId = 0;
  std::uint32_t handle = 0;

  bool Matches(const CommandStatusEntry& entry) const {
    return isVirtualDisk ? entry.arrayId == arrayId : entry.taskHandle == handle;
  }
};

StatusCode FindTaskObject(std::uint8_t ctlrId, const DeviceIdRequest& request, TaskObject* object) {
  if (request.deviceType == kDeviceTypeVirtualDisk) {
    VdInfo info{};
    bool partiallyConfigured = false;
    const StatusCode status = KadFindVdInfo(ctlrId, request.deviceId, &info, &partiallyConfigured);
    if (status != kStatusSuccess) {
      LogMessage(2, "ERROR : Failed to get Vset Id");
      return status;
    }
    object->isVirtualDisk = true;
    object->arrayId = info.arrayId;
    return kStatusSuccess;
  }
  const StatusCode status = KadCompPdIdToResHandle(ctlrId, request.deviceId, &object->handle);
  if (status != kStatusSuccess) LogMessage(2, "ERROR : No Such Physical Disk Found");
  return status;
}

// The id GET_ALL_LRC_STATUS reports for an entry: the disk's CompositePdId for a task on one
// disk, else the virtual disk id of its array. False (and logged) when it cannot be resolved.
bool ResolveDeviceId(std::uint8_t ctlrId, const CommandStatusEntry& entry, std::uint32_t* id) {
  if (entry.arrayId == kSingleDiskTask) {
    CompPdIdResult disk{};
    if (KadResHandleToCompPdId(ctlrId, entry.taskHandle, &disk) != kStatusSuccess) {
      LogMessage(2, "ERROR : Failed to get the Pd Composite Id .");
      return false;
    }
    *id = disk.compositePdId;
    return true;
  }
  VdInfo info{};
  if (KadGetVdInfoFromArrayId(ctlrId, entry.arrayId, &info) != kStatusSuccess) {
    LogMessage(2, "ERROR : Failed to get Vd OrderId");
    return false;
  }
  *id = info.orderId & wire::kVdIdMask;
  return true;
}

}  // namespace

StatusCode KadGetLrcDetail(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  const auto* request = static_cast<const DeviceIdRequest*>(in);
  auto* lrc = static_cast<LrcStatus*>(out);
  if (request == nullptr || lrc == nullptr) return kStatusInvalidInput;
  *lrc = {};
  return InControllerFrame(request->ctlrId, kReadOnlyFrame, [&](std::uint8_t ctlrId) -> StatusCode {
    StatusCode status = kStatusSuccess;
    if (request->deviceType != kDeviceTypeVirtualDisk &&
        request->deviceType != kDeviceTypePhysicalDisk) {
      LogMessage(2, " ERROR: invalid Devicetype Provided");
      return kStatusInvalidInput;
    }
    TaskObject object;
    status = FindTaskObject(ctlrId, *request, &object);
    if (status != kStatusSuccess) return status;

    std::unique_ptr<CommandStatusList> list;
    status = ReadCommandStatus(ctlrId, &list);
    if (status != kStatusSuccess || list->entryCount == 0) return status;
    lrc->deviceId = request->deviceId;
    // Failed tasks are not reported here; a later entry for the device wins.
    for (const CommandStatusEntry& entry : CommandStatusEntries(*list)) {
      if (!object.Matches(entry)) continue;
      if (entry.status == kCommandInProgress) {
        lrc->taskStatus = kTaskInProgress;
        lrc->percentComplete = entry.percentComplete;
        SetKinds(entry, lrc);
      } else if (entry.status == kCommandCompleted) {
        lrc->taskStatus = kTaskCompleted;
        lrc->percentComplete = kComplete;
        SetKinds(entry, lrc);
      }
    }
    return kStatusSuccess;
  });
}

StatusCode KadGetAllLrcDetail(void* in, void* out) {
  const platform::FunctionTrace trace(__func__);
  const auto* request = static_cast<const CtlrIdRequest*>(in);
  auto* all = static_cast<AllLrcStatus*>(out);
  if (request == nullptr || all == nullptr) return kStatusInvalidInput;
  *all = {};
  return InControllerFrame(request->ctlrId, kReadOnlyFrame, [&](std::uint8_t ctlrId) -> StatusCode {
    StatusCode status = kStatusSuccess;
    std::unique_ptr<CommandStatusList> list;
    status = ReadCommandStatus(ctlrId, &list);
    if (status != kStatusSuccess || list->entryCount == 0) return status;
    for (const CommandStatusEntry& entry : CommandStatusEntries(*list)) {
      if (all->lrcCount == kMaxLrcEntries) break;
      LrcStatus lrc{};
      if (entry.status == kCommandInProgress) {
        lrc.taskStatus = kTaskInProgress;
        lrc.percentComplete = entry.percentComplete;
      } else if (entry.status == kCommandCompleted || entry.status == kCommandFailed) {
        lrc.taskStatus = entry.status == kCommandCompleted ? kTaskCompleted : kTaskFailed;
        lrc.percentComplete = kComplete;
      } else {
        continue;
      }
      SetKinds(entry, &lrc);
      if (!ResolveDeviceId(ctlrId, entry, &lrc.deviceId)) {
        LogMessage(4, "DEBUG : Dropping Lrc.");
        continue;
      }
      all->lrc[all->lrcCount++] = lrc;
    }
    return kStatusSuccess;
  });
}

}  // namespace kad
