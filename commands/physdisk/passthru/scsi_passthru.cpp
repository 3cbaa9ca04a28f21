// scsipassthru: one SCSI command block, given as hexadecimal text, straight to a disk through the
// pipe, with its data moved between the disk and a file.
#include <cstring>

#include "cli/text_helpers.h"
#include "commands/library_call.h"
#include "commands/physdisk/disk_lists.h"
#include "commands/physdisk/passthru/passthru_input.h"
#include "commands/physdisk/physdisk_verbs.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

constexpr std::size_t kMaxCdbText = 32;
constexpr std::uint32_t kIdIsCompositePdId = 1;

// The '*' forms name no single disk.
StatusCode refuse_star_target(const ParsedCommand& command) {
  if (command.controllerId == kAllObjects) {
    LogMessage(2, "Invalid Controller Id is provided.Should not be '*' Return code:%d",
               fe::kStarTargetRefused);
    return fe::kStarTargetRefused;
  }
  if (command.targetId == kAllObjects) {
    LogMessage(2, "Invalid Target Id is provided.Should not be '*' Return code:%d",
               fe::kStarTargetRefused);
    return fe::kStarTargetRefused;
  }
  return fe::kSuccess;
}

}  // namespace

StatusCode executeDiskDrvCmdScsipassthru(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeDiskDrvCmdScsipassthru");
  if (const StatusCode refused = refuse_star_target(command); refused != fe::kSuccess)
    return refused;
  const ParamText cdbText = param_text(command, "cdb");
  if (std::strlen(cdbText.c_str()) > kMaxCdbText) {
    LogMessage(2, "CDB Length is out of range CDB String:%s. ", cdbText.c_str());
    return fe::kCommandTooLong;
  }
  PassThruInput input;
  if (const StatusCode code = read_passthru_input(command, input); code != fe::kSuccess)
    return code;

  const auto ctlrId = static_cast<std::uint8_t>(command.controllerId);
  kad::PdList pdList{};
  const StatusCode listed = read_pd_list(ctlrId, pdList);
  if (listed != fe::kSuccess) {
    show_controller_status(listed);
    LogMessage(2, "Failed to get PD List.");
    return listed;
  }
  std::size_t index = 0;
  if (find_disk(pdList, command.targetId, index) != fe::kSuccess) {
    LogMessage(2, "Invalid PD Id index.PD Index and return value %d", fe::kPhysicalDiskNotInList);
    return fe::kPhysicalDiskNotInList;
  }
  const std::uint32_t disk = pdList.compositePdId[index];
  kad::PassThruRequest request{};
  request.ctlrId = ctlrId;
  request.deviceId = disk;
  request.idKind = kIdIsCompositePdId;
  LogMessage(4, "DEBUG : Sending SCSI pt on pd<%d>-<%d>", enclosure_part(disk), slot_part(disk));
  hex_text_to_bytes(cdbText.c_str(), request.cdb);

  DataFile file = open_data_file(input);
  if (file == nullptr) {
    LogMessage(2, "Invalid File. File path:%s", input.file.c_str());
    return fe::kFileDoesNotExist;
  }
  const std::unique_ptr<std::uint8_t[]> data = make_data_buffer(input, file.get());
  if (data == nullptr) {
    LogMessage(2, "ERROR :  malloc failed");
    return fe::kOutOfMemory;
  }
  std::uint8_t statusArea[kad::kPassThruStatusSize] = {};
  request.dataLength = input.size;
  request.dataBuffer = input.size != 0 ? data.get() : nullptr;
  request.direction = input.read ? kad::kDirectionIn : kad::kDirectionOut;
  request.requestType = kad::kPassThruToDisk;
  request.statusBlock = statusArea;
  const StatusCode code = call_library(kad::kApiSendPassThru, &request, nullptr);
  if (code != fe::kSuccess) {
    show_controller_status(code);
    LogMessage(2, "KadLib is failed to send scsi passthru. Return Code:%d", code);
    return code;
  }
  return input.read ? store_read_data(input, data.get(), std::move(file)) : fe::kSuccess;
}
