#include "commands/controller/pd_selection.h"

#include <algorithm>
#include <memory>

#include "commands/controller_list.h"
#include "commands/result_block.h"

StatusCode read_pd_selection(const ParsedCommand& command, PdSelection& selection) {
  selection = PdSelection{};
  const char* text = get_param_value(command.paramList, "pdlist");
  if (std::string_view(text) == "all") {
    selection.all = true;
    return fe::kSuccess;
  }
  char element[kFieldSize];
  while (*text != '\0') {
    text = split_token(text, element, ',');
    std::uint32_t id = 0;
    if (!parse_composite_id(element, id) || selection.count == PdSelection::kMaxElements) {
      return fe::kInvalidTargetId;
    }
    selection.ids[selection.count++] = id;
  }
  return fe::kSuccess;
}

bool PdOutInfo::holds(std::uint32_t id) const {
  return std::find(pdIds, pdIds + pdCount, id) != pdIds + pdCount;
}

bool PdOutInfo::add(std::uint32_t id) {
  if (holds(id) || pdCount >= kad::kMaxListedDisks) return false;
  pdIds[pdCount++] = id;
  return true;
}

StatusCode format_pd_results(ParsedCommand& command, ResultRecordArray& records,
                             std::uint32_t formatId) {
  const std::unique_ptr<PdOutInfo[]> pdOutInfoList = take_from_execute_step<PdOutInfo>(command);
  if (pdOutInfoList == nullptr) return fe::kUnknownError;
  keep_named_controller(command.controllerId);
  const std::span<const std::uint8_t> controllers = listed_controllers();
  std::size_t count = 0;
  for (std::size_t j = 0; j < controllers.size(); ++j) {
    PdOutInfo& info = pdOutInfoList[j];
    if (info.ctlrId != controllers[j]) continue;
    const std::span<std::uint32_t> ids(info.pdIds, info.pdCount);
    sort_u32_ascending(ids);
    for (const std::uint32_t id : ids) {
      if (count == records.size()) break;
      ResultRecord& record = records[count++];
      begin_result_record(record, formatId, kObjectController, controllers[j]);
      record.physicalDiskId = id;
    }
  }
  return hand_to_printers(command, records, count);
}
