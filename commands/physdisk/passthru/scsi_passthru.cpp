// scsipassthru: one SCSI command block, given as hexadecimal text, straight to a disk through the
// pipe, with its data moved between the disk and a file.
#include <cstring>

#include "cli/text_helpers.h"
#include "commands/physdisk/disk_lists.h"
#include "commands/physdisk/passthru/passthru_input.h"
#include "commands/physdisk/passthru/passthru_send.h"
#include "commands/physdisk/physdisk_verbs.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

constexpr std::size_t kMaxCdbText = 32;
constexpr std::uint32_t kIdIsCompositePdId = 1;

constexpr PassThruLogs kLogs = {
    [] { LogMessage(2, "Failed to get PD List."); },
    [] {
      LogMessage(2, "Invalid PD Id index.PD Index and return value %d", fe::kPhysicalDiskNotInList);
    },
    [](const PassThruInput& input) {
      LogMessage(2, "Invalid File. File path:%s", input.file.c_str());
    },
    [] { LogMessage(2, "ERROR :  malloc failed"); },
    [](StatusCode code) {
      LogMessage(2, "KadLib is failed to send scsi passthru. Return Code:%d", code);
    },
};

}  // namespace

StatusCode executeDiskDrvCmdScsipassthru(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeDiskDrvCmdScsipassthru");
  if (const StatusCode refused = refuse_star_target(command, false); refused != fe::kSuccess)
    return refused;
  const ParamText cdbText = param_text(command, "cdb");
  if (std::strlen(cdbText.c_str()) > kMaxCdbText) {
    LogMessage(2, "CDB Length is out of range CDB String:%s. ", cdbText.c_str());
    return fe::kCommandTooLong;
  }
  PassThruInput input;
  if (const StatusCode code = read_passthru_input(command, input); code != fe::kSuccess)
    return code;

  std::uint32_t disk = 0;
  if (const StatusCode code = find_named_disk(command, kLogs, disk); code != fe::kSuccess)
    return code;
  kad::PassThruRequest request{};
  request.ctlrId = static_cast<std::uint8_t>(command.controllerId);
  request.deviceId = disk;
  request.idKind = kIdIsCompositePdId;
  request.requestType = kad::kPassThruToDisk;
  LogMessage(4, "DEBUG : Sending SCSI pt on pd<%d>-<%d>", enclosure_part(disk), slot_part(disk));
  hex_text_to_bytes(cdbText.c_str(), request.cdb);
  return send_with_data_file(kad::kApiSendPassThru, request, input, kLogs);
}
