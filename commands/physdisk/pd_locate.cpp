// locate on one physical disk: its slot's identify indication on (op=start) or off.
#include "cli/text_helpers.h"
#include "commands/controller_list.h"
#include "commands/library_call.h"
#include "commands/locate_operation.h"
#include "commands/physdisk/disk_lists.h"
#include "commands/physdisk/physdisk_verbs.h"
#include "commands/result_block.h"
#include "platform/function_trace.h"
#include "platform/log.h"

StatusCode executeDiskDrvCmdLocate(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeDiskDrvCmdLocate");
  if (command.controllerId == kAllObjects) {
    LogMessage(2, "ERRRO : Invalid Controller Id provided ' ALL '.");
    return fe::kStarTargetRefused;
  }
  if (command.targetId == kAllObjects) {
    LogMessage(2, "ERROR : Invalid Target Id provided.' ALL ' ");
    release_controller_list();
    return fe::kStarTargetRefused;
  }
  const auto ctlrId = static_cast<std::uint8_t>(command.controllerId);
  kad::PdList pdList{};
  const StatusCode listed = read_pd_list(ctlrId, pdList);
  if (listed != fe::kSuccess) {
    show_controller_status(listed);
    LogMessage(2, "KadLib is failed to get PD List. Ret Value:%d", listed);
    return listed;
  }
  std::size_t index = 0;
  if (find_disk(pdList, command.targetId, index) != fe::kSuccess) {
    LogMessage(2, "Invalid PD Is. Ret Value:%d", fe::kPhysicalDiskNotInList);
    return fe::kPhysicalDiskNotInList;
  }
  kad::LocateRequest request{ctlrId,
                             {},
                             pdList.compositePdId[index],
                             kad::kDeviceTypePhysicalDisk,
                             locate_starts(command) ? kad::kLocateOn : kad::kLocateOff};
  std::uint32_t state = 0;
  const StatusCode code = call_library(kad::kApiLocateDevice, &request, &state);
  if (code != fe::kSuccess) {
    LogMessage(2, "ERROR : Failed to locate PD.");
    return code;
  }
  return fe::kSuccess;
}

StatusCode formatDiskDrvCmdLocate(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatDiskDrvCmdLocate");
  ResultRecord& record = records[0];
  begin_result_record(record, locate_starts(command) ? kFormatLocateStarted : kFormatLocateStopped,
                      kObjectPhysicalDisk, static_cast<std::uint16_t>(command.controllerId));
  record.physicalDiskId = static_cast<std::uint32_t>(command.targetId);
  return hand_to_printers(command, records, 1);
}
