// show on physical disks: the properties of one disk or of every disk of the listed controllers,
// ordered by CompositePdId within each controller.
#include <memory>
#include <new>

#include "cli/property_selection.h"
#include "cli/text_helpers.h"
#include "commands/controller_list.h"
#include "commands/library_call.h"
#include "commands/physdisk/disk_lists.h"
#include "commands/physdisk/pd_prop_list.h"
#include "commands/physdisk/physdisk_verbs.h"
#include "commands/result_block.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

// What reading one controller left: whether something was read, the status to remember, and the
// status of the last library call.
struct ShowProgress {
  bool anyRead = false;
  StatusCode remembered = fe::kSuccess;
  StatusCode lastCall = fe::kSuccess;
};

void read_all_disks(std::uint8_t ctlrId, kad::AllPdProps& props, ShowProgress& progress) {
  kad::CtlrIdRequest request{ctlrId};
  const StatusCode code =
      call_and_show(kad::kApiGetAllPdiskProps, &request, &props, progress.lastCall);
  if (code != fe::kSuccess) {
    LogMessage(2, "KadLib failed to get All PD Properties. Ret Value:%d", code);
    progress.remembered = code;
    return;
  }
  progress.anyRead = true;
}

void read_one_disk(const ParsedCommand& command, std::uint8_t ctlrId, const kad::PdList& list,
                   kad::AllPdProps& props, ShowProgress& progress) {
  props.pdCount = 0;
  std::size_t index = 0;
  if (find_disk(list, command.targetId, index) != fe::kSuccess) {
    LogMessage(2, "The physical disk id %d is invalid. Pd Index:%d", command.targetId,
               fe::kPhysicalDiskNotInList);
    progress.remembered = fe::kPhysicalDiskNotInList;
    return;
  }
  kad::DeviceIdRequest request{ctlrId, {}, list.compositePdId[index], kad::kDeviceTypePhysicalDisk};
  const StatusCode code =
      call_and_show(kad::kApiGetPdiskProps, &request, &props.pd[0], progress.lastCall);
  if (code != fe::kSuccess) {
    LogMessage(2, "KadLib is failed to get PD Properties. Ret Value:%d", code);
    progress.remembered = code;
    return;
  }
  props.pdCount = 1;
  progress.anyRead = true;
}

void read_controller(const ParsedCommand& command, std::uint8_t ctlrId, kad::PdList& list,
                     kad::AllPdProps& props, ShowProgress& progress) {
  kad::CtlrIdRequest request{ctlrId};
  const StatusCode code = call_and_show(kad::kApiGetPdiskList, &request, &list, progress.lastCall);
  if (code != fe::kSuccess) {
    LogMessage(2, "KadLib failed to get PD List. Ret Value:%d", code);
    progress.remembered = code;
    return;
  }
  LogMessage(4, "The Pd count for Ctlr %d is %d", ctlrId, list.pdCount);
  if (list.pdCount == 0) {
    progress.remembered = fe::kPhysicalDiskNotFound;
    return;
  }
  if (command.targetId == kAllObjects) {
    read_all_disks(ctlrId, props, progress);
  } else {
    read_one_disk(command, ctlrId, list, props, progress);
  }
}

}  // namespace

StatusCode executeDiskDrvCmdShow(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeDiskDrvCmdShow");
  keep_named_controller(command.controllerId);
  const std::span<const std::uint8_t> controllers = listed_controllers();
  std::unique_ptr<kad::PdList[]> pdList(new (std::nothrow) kad::PdList[controllers.size()]());
  if (pdList == nullptr) {
    LogMessage(2, "Memory allocation failed for pdList. Ret Value:%d", fe::kOutOfMemory);
    return fe::kOutOfMemory;
  }
  std::unique_ptr<kad::AllPdProps[]> pdPropertiesList(new (std::nothrow)
                                                          kad::AllPdProps[controllers.size()]());
  if (pdPropertiesList == nullptr) {
    LogMessage(2, "Memory allocation failed for pdPropertiesList. Ret Value:%d", fe::kOutOfMemory);
    return fe::kOutOfMemory;
  }

  ShowProgress progress;
  for (std::size_t j = 0; j < controllers.size(); ++j)
    read_controller(command, controllers[j], pdList[j], pdPropertiesList[j], progress);

  StatusCode status = fe::kSuccess;
  if (progress.anyRead) {
    hand_to_format_step(command, std::move(pdPropertiesList));
  } else {
    if (progress.lastCall != fe::kSuccess)
      LogMessage(2, "KadLib Failure. Ret Value:%d", progress.lastCall);
    status = progress.remembered;
  }
  LogMessage(2, "Return value from executeDiskDrvCmdShow:%d", status);
  return status;
}

StatusCode formatDiskDrvCmdShow(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatDiskDrvCmdShow");
  const std::unique_ptr<kad::AllPdProps[]> pdPropertiesList =
      take_from_execute_step<kad::AllPdProps>(command);
  if (pdPropertiesList == nullptr) return fe::kUnknownError;
  keep_named_controller(command.controllerId);
  const std::span<const std::uint8_t> controllers = listed_controllers();

  std::size_t filled = 0;
  bool anyPassed = false;
  // A controller that shows nothing leaves this status; the filters set it otherwise.
  StatusCode status = fe::kPhysicalDiskNotFound;
  for (std::size_t j = 0; j < controllers.size(); ++j) {
    const kad::AllPdProps& props = pdPropertiesList[j];
    const std::size_t count = std::min<std::size_t>(props.pdCount, kad::kMaxListedDisks);
    std::uint32_t keys[kad::kMaxListedDisks] = {};
    for (std::size_t k = 0; k < count; ++k) keys[k] = props.pd[k].compositePdId;
    std::uint8_t order[kad::kMaxListedDisks] = {};
    sort_indices_ascending(std::span(keys, count), std::span(order, count));
    // The records hold 64 disks; 32 controllers could list more.
    for (std::size_t k = 0; k < count && filled < records.size(); ++k) {
      const kad::PdProps& disk = props.pd[order[k]];
      ResultRecord& record = records[filled];
      begin_result_record(record, kFormatProperties, kObjectPhysicalDisk, controllers[j]);
      record.physicalDiskId = disk.compositePdId;
      fillPdPropList(record, disk);
      status = apply_property_selection(command, records, filled);
      if (status == fe::kSuccess) anyPassed = true;
      ++filled;
    }
  }
  if (!anyPassed || filled == 0) return status;
  return hand_to_printers(command, records, filled);
}
