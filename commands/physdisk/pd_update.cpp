// update on physical disks: a firmware image downloaded to one disk, or to every disk of each
// listed controller's own disk list.
#include <cstdio>
#include <memory>
#include <new>

#include "cli/text_helpers.h"
#include "commands/controller_list.h"
#include "commands/library_call.h"
#include "commands/physdisk/disk_lists.h"
#include "commands/physdisk/param_text.h"
#include "commands/physdisk/physdisk_verbs.h"
#include "commands/result_block.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

struct UpdateProgress {
  bool anyUpdated = false;
  StatusCode remembered = fe::kSuccess;
  StatusCode lastCall = fe::kSuccess;
};

// The image must be readable before anything is asked of the library.
bool file_opens(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

void update_disk(kad::PdFwRequest& request, std::uint32_t compositePdId, kad::PdList& updated,
                 UpdateProgress& progress) {
  request.compositePdId = compositePdId;
  if (call_and_show(kad::kApiUpdatePdFirmware, &request, nullptr, progress.lastCall) !=
      fe::kSuccess) {
    LogMessage(2, "KadLib is failed to update PD Firmware.Ctlr Id:%d. Pd Id:%d. Return code:%d",
               request.ctlrId, static_cast<int>(compositePdId), progress.lastCall);
    progress.remembered = progress.lastCall;
    return;
  }
  append_disk(updated, compositePdId);
  progress.anyUpdated = true;
}

// One controller's disks; false when the named disk is not among them (which ends the command).
bool update_controller(const ParsedCommand& command, kad::PdFwRequest& request,
                       kad::PdList& updated, UpdateProgress& progress) {
  updated = kad::PdList{};
  kad::PdList pdList{};
  kad::CtlrIdRequest listRequest{request.ctlrId};
  if (call_and_show(kad::kApiGetPdiskList, &listRequest, &pdList, progress.lastCall) !=
      fe::kSuccess) {
    LogMessage(2, "KadLib is failed to get PD List. Return code:%d", progress.lastCall);
    progress.remembered = progress.lastCall;
    return true;
  }
  if (pdList.pdCount == 0) {
    progress.remembered = fe::kPhysicalDiskNotFound;
    return true;
  }
  if (command.targetId == kAllObjects) {
    for (const std::uint32_t disk : listed_disks(pdList))
      update_disk(request, disk, updated, progress);
    return true;
  }
  std::size_t index = 0;
  if (find_disk(pdList, command.targetId, index) != fe::kSuccess) return false;
  update_disk(request, pdList.compositePdId[index], updated, progress);
  return true;
}

}  // namespace

StatusCode executeDiskDrvCmdUpdate(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeDiskDrvCmdUpdate");
  const ParamText file = param_text(command, "file");
  if (!file_opens(file.c_str())) {
    LogMessage(2, "File open failed. File Name:%s. ", file.c_str());
    return fe::kFileDoesNotExist;
  }
  keep_named_controller(command.controllerId);
  const std::span<const std::uint8_t> controllers = listed_controllers();
  std::unique_ptr<kad::PdList[]> pdOutInfoList(new (std::nothrow)
                                                   kad::PdList[controllers.size()]());
  if (pdOutInfoList == nullptr) {
    LogMessage(2, "Memory allocation is failed for pdOutInfoList. Return code:%d",
               fe::kOutOfMemory);
    return fe::kOutOfMemory;
  }
  kad::PdFwRequest request{};
  copy_text(request.fileName, file.c_str());

  UpdateProgress progress;
  for (std::size_t j = 0; j < controllers.size(); ++j) {
    request.ctlrId = controllers[j];
    if (!update_controller(command, request, pdOutInfoList[j], progress))
      return fe::kPhysicalDiskNotInList;
  }
  if (progress.anyUpdated) {
    hand_to_format_step(command, std::move(pdOutInfoList));
    return fe::kSuccess;
  }
  if (progress.lastCall != fe::kSuccess) return progress.lastCall;
  return progress.remembered;
}

// One "Firmware Version is updated successfully to:" record per updated disk, in ascending disk
// order per controller.
StatusCode formatDiskDrvCmdUpdate(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatDiskDrvCmdUpdate");
  const std::unique_ptr<kad::PdList[]> pdOutInfoList = take_from_execute_step<kad::PdList>(command);
  if (pdOutInfoList == nullptr) return fe::kUnknownError;
  keep_named_controller(command.controllerId);
  const std::span<const std::uint8_t> controllers = listed_controllers();
  std::size_t filled = 0;
  for (std::size_t j = 0; j < controllers.size(); ++j) {
    kad::PdList& updated = pdOutInfoList[j];
    const std::size_t count = std::min<std::size_t>(updated.pdCount, kad::kMaxListedDisks);
    sort_u32_ascending(std::span(updated.compositePdId, count));
    for (std::size_t k = 0; k < count && filled < records.size(); ++k, ++filled) {
      begin_result_record(records[filled], kFormatFirmwareUpdated, kObjectPhysicalDisk,
                          controllers[j]);
      records[filled].physicalDiskId = updated.compositePdId[k];
    }
  }
  return hand_to_printers(command, records, filled);
}
