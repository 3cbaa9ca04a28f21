// delete on virtual disks: every listed disk, or the one named, on each listed controller; the
// boot disk is never deleted.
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

struct DeleteWalk {
  StatusCode last = fe::kSuccess;
  bool deletedAny = false;
  bool bootKept = false;

  // Records a library call's status; a controller status is shown at once.
  bool call_failed(StatusCode code) {
    last = code;
    if (code == fe::kSuccess) return false;
    show_controller_status(code);
    return true;
  }
};

void delete_disk(std::uint8_t ctlrId, std::uint32_t vdId, kad::VdList& deleted, DeleteWalk& walk) {
  kad::DeviceIdRequest request = vd_device_request(ctlrId, vdId);
  kad::VdProps props{};
  if (walk.call_failed(call_library(kad::kApiGetVdiskProps, &request, &props))) return;
  if (props.bootVd != 0) {
    LogMessage(4, "ERROR : Boot Disk found,can not delete");
    walk.bootKept = true;
    return;
  }
  if (walk.call_failed(call_library(kad::kApiDeleteVdisk, &request, nullptr))) return;
  append_vd_id(deleted, vdId);
  walk.deletedAny = true;
}

void delete_on_controller(std::uint8_t ctlrId, std::int32_t targetId, kad::VdList& disks,
                          kad::VdList& deleted, DeleteWalk& walk) {
  if (walk.call_failed(read_vd_list(ctlrId, disks))) return;
  if (targetId != kAllObjects) {
    const auto vdId = static_cast<std::uint32_t>(targetId);
    if (vd_is_listed(disks, vdId)) delete_disk(ctlrId, vdId, deleted, walk);
    return;
  }
  for (const std::uint32_t vdId : listed_vd_ids(disks)) delete_disk(ctlrId, vdId, deleted, walk);
}

}  // namespace

StatusCode executeVdCmdDelete(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeVdCmdDelete");
  keep_named_controller(command.controllerId);
  const std::span<const std::uint8_t> controllers = listed_controllers();
  std::unique_ptr<kad::VdList[]> disks(new (std::nothrow) kad::VdList[controllers.size()]());
  std::unique_ptr<kad::VdList[]> deleted(new (std::nothrow) kad::VdList[controllers.size()]());
  if (disks == nullptr || deleted == nullptr) return fe::kOutOfMemory;

  DeleteWalk walk;
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    delete_on_controller(controllers[i], command.targetId, disks[i], deleted[i], walk);
  }
  if (walk.deletedAny) {
    hand_to_format_step(command, std::move(deleted));
    return fe::kSuccess;
  }
  if (walk.last != fe::kSuccess) return walk.last;
  return walk.bootKept ? fe::kBootVolumeSet : fe::kVirtualDiskNotFound;
}

StatusCode formatVdCmdDelete(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatVdCmdDelete");
  const auto deleted = take_from_execute_step<kad::VdList>(command);
  if (deleted == nullptr) return fe::kUnknownError;
  keep_named_controller(command.controllerId);
  const std::span<const std::uint8_t> controllers = listed_controllers();
  std::size_t count = 0;
  for (std::size_t i = 0; i < controllers.size() && count < records.size(); ++i) {
    const std::span<std::uint32_t> ids = listed_vd_ids(deleted[i]);
    if (ids.empty()) {
      begin_result_record(records[count++], kFormatVdDeleted, kObjectController, controllers[i]);
      continue;
    }
    sort_u32_ascending(ids);
    for (const std::uint32_t vdId : ids) {
      if (count == records.size()) break;
      ResultRecord& record = records[count++];
      begin_result_record(record, kFormatVdDeleted, kObjectVirtualDisk, controllers[i]);
      record.virtualDiskId = static_cast<std::uint16_t>(vdId);
    }
  }
  return hand_to_printers(command, records, count);
}
