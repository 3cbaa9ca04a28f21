// set on one virtual disk: whether it is the controller's boot disk, and its name. The format
// step reports what was asked for.
#include <cstring>
#include <memory>
#include <new>

#include "cli/text_helpers.h"
#include "commands/library_call.h"
#include "commands/result_block.h"
#include "commands/virtdisk/vd_id_list.h"
#include "commands/virtdisk/virtdisk_verbs.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

constexpr std::uint8_t kNoBootVd = 255;
constexpr std::uint8_t kVdNameItem = 240;
constexpr std::uint8_t kBootVdItem = 25;

const char* boot_value(const ParsedCommand& command) {
  return get_param_value(command.paramList, "bootvirtualdisk");
}

bool has_vdname(const ParsedCommand& command) { return has_param(command.paramList, "vdname"); }

struct SetOutcome {
  bool anySet = false;
  StatusCode kept = fe::kSuccess;

  void take(StatusCode code, const char* failureLine) {
    if (code == fe::kSuccess) {
      anySet = true;
      return;
    }
    LogMessage(2, "%s", failureLine);
    show_controller_status(code);
    kept = code;
  }
};

StatusCode set_boot_disk(std::uint8_t ctlrId, std::uint32_t vdId, bool yes) {
  kad::SetContrPropsInput input{};
  input.ctlrId = ctlrId;
  input.setMask = kad::kSetBootVdId;
  input.bootVdId = yes ? static_cast<std::uint8_t>(vdId) : kNoBootVd;
  std::uint16_t changed = 0;
  return call_library(kad::kApiSetContrProps, &input, &changed);
}

StatusCode set_name(std::uint8_t ctlrId, std::uint32_t vdId, const char* name) {
  kad::VdSetRequest request{};
  request.ctlrId = ctlrId;
  request.vdId = vdId;
  request.setMask = kad::kVdSetName;
  copy_text(request.vdName, name);
  std::uint16_t changed = 0;
  return call_library(kad::kApiSetVdiskProps, &request, &changed);
}

}  // namespace

StatusCode executeDiskCmdSet(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeDiskCmdSet");
  std::unique_ptr<kad::VdList> disks(new (std::nothrow) kad::VdList{});
  if (disks == nullptr) {
    LogMessage(4, "ERROR : Malloc failed");
    return fe::kOutOfMemory;
  }
  if (command.controllerId == kAllObjects) {
    LogMessage(2, "ERROR : Command not valid for all Controllers");
    return fe::kStarTargetRefused;
  }
  if (command.targetId == kAllObjects) {
    LogMessage(2, "ERROR : Command not valid for all Volumes");
    return fe::kStarTargetRefused;
  }
  const auto ctlrId = static_cast<std::uint8_t>(command.controllerId);
  const auto vdId = static_cast<std::uint32_t>(command.targetId);
  const StatusCode code = read_vd_list(ctlrId, *disks);
  if (code != fe::kSuccess) {
    LogMessage(2, "ERROR : Failed to get VD list");
    show_controller_status(code);
    return code;
  }
  if (!vd_is_listed(*disks, vdId)) return fe::kVirtualDiskNotFound;

  SetOutcome outcome;
  if (boot_value(command)[0] != '\0') {
    const bool yes = std::strcmp(boot_value(command), "yes") == 0;
    // The value is a word; its log line gives it as the number it stands for (1 yes, 0 no).
    LogMessage(4, "PBOOTVIRTUALDISK : %d", yes ? 1 : 0);
    outcome.take(set_boot_disk(ctlrId, vdId, yes), "KadLib Set Boot vd Props Failed");
  }
  if (has_vdname(command)) {
    const char* name = get_param_value(command.paramList, "vdname");
    LogMessage(4, "Vdname : %s", name);
    outcome.take(set_name(ctlrId, vdId, name), "Set Vd Props Failed");
  }
  if (outcome.anySet) return fe::kSuccess;
  LogMessage(2, "Return Code:%d\n", outcome.kept);
  return outcome.kept;
}

StatusCode formatDiskCmdSet(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatDiskCmdSet");
  ResultRecord& record = records[0];
  begin_result_record(record, kFormatPropertiesSet, kObjectVirtualDisk,
                      static_cast<std::uint16_t>(command.controllerId));
  record.virtualDiskId = static_cast<std::uint16_t>(command.targetId);
  record.items[0].propertyId = kVdNameItem;
  if (has_vdname(command)) {
    add_text_item(record, kVdNameItem, 0, get_param_value(command.paramList, "vdname"));
  }
  if (boot_value(command)[0] != '\0') add_text_item(record, kBootVdItem, 0, boot_value(command));
  for (std::size_t i = 0; i < items_in_use(record); ++i) record.items[i].shown = 1;
  return hand_to_printers(command, records, 1);
}
