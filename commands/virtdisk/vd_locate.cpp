// locate on one virtual disk: its members' locate indication on or off.
#include <memory>
#include <new>

#include "cli/text_helpers.h"
#include "commands/library_call.h"
#include "commands/locate_operation.h"
#include "commands/result_block.h"
#include "commands/virtdisk/vd_id_list.h"
#include "commands/virtdisk/virtdisk_verbs.h"
#include "platform/function_trace.h"
#include "platform/log.h"

StatusCode executeDiskCmdLocate(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeDiskCmdLocate");
  if (command.controllerId == kAllObjects) {
    LogMessage(2, "ERROR : Command not valid for all ctlr");
    return fe::kStarTargetRefused;
  }
  if (command.targetId == kAllObjects) {
    LogMessage(2, "ERROR : Command not valid for all Volumes");
    return fe::kStarTargetRefused;
  }
  const bool start = locate_starts(command);
  std::unique_ptr<kad::VdList> disks(new (std::nothrow) kad::VdList{});
  if (disks == nullptr) {
    LogMessage(4, "ERROR : Malloc failed");
    return fe::kOutOfMemory;
  }
  const auto ctlrId = static_cast<std::uint8_t>(command.controllerId);
  const auto vdId = static_cast<std::uint32_t>(command.targetId);
  StatusCode code = read_vd_list(ctlrId, *disks);
  if (code != fe::kSuccess) {
    LogMessage(2, "ERROR : Failed to get VD list");
    show_controller_status(code);
    return code;
  }
  if (!vd_is_listed(*disks, vdId)) return fe::kVirtualDiskNotFound;

  kad::LocateRequest request{};
  request.ctlrId = ctlrId;
  request.deviceId = vdId;
  request.deviceType = kad::kDeviceTypeVirtualDisk;
  request.operation = start ? kad::kLocateOn : kad::kLocateOff;
  std::uint32_t state = 0;
  code = call_library(kad::kApiLocateDevice, &request, &state);
  if (code != fe::kSuccess) {
    LogMessage(2, "ERROR :  Failed to Locate VD");
    show_controller_status(code);
    return code;
  }
  return fe::kSuccess;
}

StatusCode formatVdCmdLocate(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatVdCmdLocate");
  ResultRecord& record = records[0];
  begin_result_record(record, locate_starts(command) ? kFormatLocateStarted : kFormatLocateStopped,
                      kObjectVirtualDisk, static_cast<std::uint16_t>(command.controllerId));
  record.virtualDiskId = static_cast<std::uint16_t>(command.targetId);
  return hand_to_printers(command, records, 1);
}
