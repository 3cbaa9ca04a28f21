// resync on virtual disks of one controller: every listed disk or the one named, each only when
// no task runs on it and the controller calls it a resync candidate.
#include <memory>
#include <new>

#include "cli/text_helpers.h"
#include "commands/controller_list.h"
#include "commands/library_call.h"
#include "commands/result_block.h"
#include "commands/virtdisk/vd_id_list.h"
#include "commands/virtdisk/virtdisk_verbs.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

constexpr std::uint8_t kResyncCandidateFlag = kad::kVdFlagResyncCandidate;

struct ResyncWalk {
  StatusCode kept = fe::kSuccess;
  StatusCode last = fe::kSuccess;

  bool call_failed(StatusCode code) {
    last = code;
    if (code == fe::kSuccess) return false;
    show_controller_status(code);
    kept = code;
    return true;
  }
};

bool task_running(const kad::LrcStatus& status) {
  return status.percentComplete >= 1 && status.percentComplete <= 99;
}

// For all disks a failing query skips the disk; for one named disk a failed task query counts as
// no task and a failed flags query as no flags.
void resync_disk(std::uint8_t ctlrId, std::uint32_t vdId, bool allDisks, kad::VdList& started,
                 ResyncWalk& walk) {
  kad::DeviceIdRequest request = vd_device_request(ctlrId, vdId);
  kad::LrcStatus status{};
  if (walk.call_failed(call_library(kad::kApiGetLrcDetail, &request, &status))) {
    if (allDisks) return;
    status = kad::LrcStatus{};
  }
  if (task_running(status)) {
    walk.kept = fe::kBackgroundOperationRunning;
    return;
  }
  std::uint8_t flags = 0;
  if (walk.call_failed(call_library(kad::kApiGetResourceFlags, &request, &flags))) {
    if (allDisks) return;
    flags = 0;
  }
  if ((flags & kResyncCandidateFlag) == 0) {
    walk.kept = fe::kNotResyncCandidate;
    return;
  }
  if (walk.call_failed(call_library(kad::kApiResyncVdisk, &request, nullptr))) return;
  append_vd_id(started, vdId);
}

}  // namespace

StatusCode executeVdCmdResync(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeVdCmdResync");
  if (command.controllerId == kAllObjects) return fe::kStarTargetRefused;
  keep_named_controller(command.controllerId);
  const auto ctlrId = static_cast<std::uint8_t>(command.controllerId);
  std::unique_ptr<kad::VdList> disks(new (std::nothrow) kad::VdList{});
  std::unique_ptr<kad::VdList[]> started(new (std::nothrow) kad::VdList[1]());
  if (disks == nullptr || started == nullptr) return fe::kOutOfMemory;
  ResyncWalk walk;
  if (walk.call_failed(read_vd_list(ctlrId, *disks))) return walk.last;

  const bool allDisks = command.targetId == kAllObjects;
  if (allDisks) {
    for (const std::uint32_t vdId : listed_vd_ids(*disks)) {
      resync_disk(ctlrId, vdId, true, started[0], walk);
    }
  } else if (vd_is_listed(*disks, static_cast<std::uint32_t>(command.targetId))) {
    resync_disk(ctlrId, static_cast<std::uint32_t>(command.targetId), false, started[0], walk);
  }
  if (started[0].vdCount > 0) {
    hand_to_format_step(command, std::move(started));
    return fe::kSuccess;
  }
  if (walk.kept == fe::kBackgroundOperationRunning || walk.kept == fe::kNotResyncCandidate) {
    return walk.kept;
  }
  return walk.last != fe::kSuccess ? walk.last : fe::kVirtualDiskNotFound;
}

StatusCode formatVdCmdResync(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatVdCmdResync");
  const auto started = take_from_execute_step<kad::VdList>(command);
  if (started == nullptr) return fe::kUnknownError;
  const std::span<std::uint32_t> ids = listed_vd_ids(started[0]);
  sort_u32_ascending(ids);
  std::size_t count = 0;
  for (const std::uint32_t vdId : ids) {
    ResultRecord& record = records[count++];
    begin_result_record(record, kFormatTaskStarted, kObjectVirtualDisk,
                        static_cast<std::uint16_t>(command.controllerId));
    record.taskKind = kTaskStartedResync;
    record.virtualDiskId = static_cast<std::uint16_t>(vdId);
  }
  return hand_to_printers(command, records, count);
}
