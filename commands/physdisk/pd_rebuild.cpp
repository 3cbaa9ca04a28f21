// rebuild on physical disks: a rebuild onto each named disk that the controller flags as a
// rebuild candidate.
#include <memory>
#include <new>

#include "cli/text_helpers.h"
#include "commands/library_call.h"
#include "commands/physdisk/disk_lists.h"
#include "commands/physdisk/physdisk_verbs.h"
#include "commands/result_block.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

struct RebuildProgress {
  StatusCode remembered = fe::kSuccess;
  StatusCode lastCall = fe::kSuccess;
};

// Starts a rebuild onto one disk when its device flags say it is a candidate; true when started.
bool rebuild_disk(std::uint8_t ctlrId, std::uint32_t compositePdId, RebuildProgress& progress) {
  kad::DeviceIdRequest request{ctlrId, {}, compositePdId, kad::kDeviceTypePhysicalDisk};
  std::uint8_t flags = 0;
  StatusCode code = call_and_show(kad::kApiGetResourceFlags, &request, &flags, progress.lastCall);
  if (code != fe::kSuccess) {
    progress.remembered = code;
    return false;
  }
  if ((flags & kad::kPdFlagRebuildCandidate) == 0) {
    progress.remembered = fe::kNotRebuildCandidate;
    return false;
  }
  code = call_and_show(kad::kApiRebuildVdisk, &request, nullptr, progress.lastCall);
  if (code != fe::kSuccess) {
    LogMessage(2, "KadLib is failed to rebuild. Ctlr Id:%d. Pd Id:%d. Return Code:%d", ctlrId,
               static_cast<int>(compositePdId), code);
    progress.remembered = code;
    return false;
  }
  return true;
}

}  // namespace

StatusCode executeDiskDrvCmdRebuild(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeDiskDrvCmdRebuild");
  if (command.controllerId == kAllObjects) {
    LogMessage(2, "ERROR : Command not Supported for All controllers");
    return fe::kStarTargetRefused;
  }
  const auto ctlrId = static_cast<std::uint8_t>(command.controllerId);
  kad::PdList pdList{};
  std::unique_ptr<kad::PdList[]> pdOutInfoList(new (std::nothrow) kad::PdList[1]());
  if (pdOutInfoList == nullptr) {
    LogMessage(2, "Memory allocation failed for pdOutInfoList");
    return fe::kOutOfMemory;
  }

  RebuildProgress progress;
  kad::CtlrIdRequest listRequest{ctlrId};
  if (call_and_show(kad::kApiGetPdiskList, &listRequest, &pdList, progress.lastCall) !=
      fe::kSuccess) {
    LogMessage(2, "ERROR : Failed to get PD List");
    progress.remembered = progress.lastCall;
    pdList = kad::PdList{};
  }
  if (command.targetId != kAllObjects) {
    LogMessage(4, "Rebuild on specific drives");
    std::size_t index = 0;
    if (find_disk(pdList, command.targetId, index) != fe::kSuccess) {
      LogMessage(2, "Invalid Pd ID is provided.");
      return fe::kPhysicalDiskNotInList;
    }
    pdList.compositePdId[0] = pdList.compositePdId[index];
    pdList.pdCount = 1;
  }
  if (pdList.pdCount != 0) {
    LogMessage(4, "Perform Rebuild Operation for all PDs in List");
    for (const std::uint32_t disk : listed_disks(pdList)) {
      if (rebuild_disk(ctlrId, disk, progress)) append_disk(pdOutInfoList[0], disk);
    }
  }
  if (pdOutInfoList[0].pdCount != 0) {
    hand_to_format_step(command, std::move(pdOutInfoList));
    return fe::kSuccess;
  }
  if (progress.lastCall != fe::kSuccess) {
    LogMessage(2, "KadLib Failure.Return Code:%d", progress.lastCall);
    return progress.lastCall;
  }
  // A controller without disks has no candidate either: nothing started is no success.
  return progress.remembered != fe::kSuccess ? progress.remembered : fe::kNotRebuildCandidate;
}

StatusCode formatDiskDrvCmdRebuild(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatDiskDrvCmdRebuild");
  const std::unique_ptr<kad::PdList[]> pdOutInfoList = take_from_execute_step<kad::PdList>(command);
  if (pdOutInfoList == nullptr) return fe::kUnknownError;
  kad::PdList& started = pdOutInfoList[0];
  const std::size_t count = std::min<std::size_t>(started.pdCount, kad::kMaxListedDisks);
  sort_u32_ascending(std::span(started.compositePdId, count));
  for (std::size_t i = 0; i < count; ++i) {
    begin_result_record(records[i], kFormatTaskStarted, kObjectPhysicalDisk,
                        static_cast<std::uint16_t>(command.controllerId));
    records[i].taskKind = kTaskStartedRebuild;
    records[i].physicalDiskId = started.compositePdId[i];
  }
  return hand_to_printers(command, records, count);
}
