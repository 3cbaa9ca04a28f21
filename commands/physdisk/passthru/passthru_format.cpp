// The result of both pass-through verbs: the inputs the command was sent with.
#include <cstring>

#include "cli/text_helpers.h"
#include "commands/physdisk/param_text.h"
#include "commands/physdisk/physdisk_verbs.h"
#include "commands/result_block.h"
#include "platform/function_trace.h"

namespace {

constexpr std::uint8_t kCdbItem = 220;
constexpr std::uint8_t kFisItem = 221;
constexpr std::uint8_t kDataFileItem = 222;
constexpr std::uint8_t kDataSizeItem = 223;
constexpr std::uint8_t kModeItem = 224;

}  // namespace

StatusCode formatDiskDrvCmdPassthru(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatDiskDrvCmdPassthru");
  const bool scsi = std::strcmp(command.verb, "scsipassthru") == 0;
  ResultRecord& record = records[0];
  begin_result_record(record, scsi ? kFormatScsiPassThru : kFormatAtaPassThru, kObjectPhysicalDisk,
                      static_cast<std::uint16_t>(command.controllerId));
  record.physicalDiskId = static_cast<std::uint32_t>(command.targetId);
  if (scsi) {
    add_text_item(record, kCdbItem, 0, param_text(command, "cdb").c_str());
  } else {
    add_text_item(record, kFisItem, 0, param_text(command, "fis").c_str());
  }
  add_number_item(record, kModeItem, 0,
                  std::strcmp(param_text(command, "mode").c_str(), "read") == 0 ? 0 : 1);
  add_text_item(record, kDataFileItem, 0, param_text(command, "file").c_str());
  std::uint32_t size = 0;
  parse_decimal(param_text(command, "size").c_str(), size);
  add_number_item(record, kDataSizeItem, 0, size);
  return hand_to_printers(command, records, 1);
}
