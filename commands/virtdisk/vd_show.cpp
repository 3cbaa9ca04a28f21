// show on virtual disks: one disk of each listed controller, or all of them in array id order.
#include <memory>
#include <new>

#include "cli/property_selection.h"
#include "cli/text_helpers.h"
#include "commands/controller_list.h"
#include "commands/library_call.h"
#include "commands/result_block.h"
#include "commands/virtdisk/vd_id_list.h"
#include "commands/virtdisk/vd_items.h"
#include "commands/virtdisk/virtdisk_verbs.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

// What the walk over the controllers found: whether any element was filled, the code kept for a
// command that found nothing, and the status of the last library call.
struct ShowWalk {
  bool found = false;
  StatusCode kept = fe::kVirtualDiskNotFound;
  StatusCode last = fe::kSuccess;
};

bool is_all_disks(const ParsedCommand& command) { return command.targetId == kAllObjects; }

void read_all_disks(std::uint8_t ctlrId, std::int32_t targetId, kad::AllVdProps& element,
                    ShowWalk& walk) {
  LogMessage(2, "Ctlr ID:%d Target ID %d.", ctlrId, targetId);
  kad::CtlrIdRequest request{ctlrId};
  walk.last = call_library(kad::kApiGetAllVdiskProps, &request, &element);
  if (walk.last != fe::kSuccess) {
    show_controller_status(walk.last);
    LogMessage(2, "KadLib failed to get VD properties. Return code %d.", walk.last);
    walk.kept = walk.last;
  } else if (element.vdCount > 0) {
    walk.found = true;
  } else {
    walk.kept = fe::kVirtualDiskNotFound;
  }
}

void read_one_disk(std::uint8_t ctlrId, std::uint32_t vdId, kad::VdProps& element, ShowWalk& walk) {
  kad::VdList list{};
  walk.last = read_vd_list(ctlrId, list);
  if (walk.last != fe::kSuccess) {
    show_controller_status(walk.last);
    LogMessage(2, "KadLib failed to get VD List. Return code %d.", walk.last);
    walk.kept = walk.last;
    return;
  }
  if (list.vdCount == 0) {
    LogMessage(2, "VD not found. VD Count:%d.Return code %d.", list.vdCount,
               fe::kVirtualDiskNotFound);
    walk.kept = fe::kVirtualDiskNotFound;
    return;
  }
  if (!vd_is_listed(list, vdId)) {
    walk.kept = fe::kVirtualDiskNotFound;
    return;
  }
  LogMessage(2, "VD fount:%d.", vdId);
  kad::DeviceIdRequest request = vd_device_request(ctlrId, vdId);
  walk.last = call_library(kad::kApiGetVdiskProps, &request, &element);
  if (walk.last != fe::kSuccess) {
    show_controller_status(walk.last);
    LogMessage(2, "KadLib is failed to get VD properties. Ctlr Id:%d.Return code %d.", ctlrId,
               walk.last);
    walk.kept = walk.last;
    // A disk whose properties could not be read is not reported from what the call left.
    element = kad::VdProps{};
    return;
  }
  walk.found = true;
}

template <typename Element>
StatusCode finish_show(ParsedCommand& command, std::unique_ptr<Element[]> elements,
                       const ShowWalk& walk) {
  if (walk.found) {
    hand_to_format_step(command, std::move(elements));
    return fe::kSuccess;
  }
  if (walk.last != fe::kSuccess) {
    LogMessage(2, "KadLib failure. Return code:%d", walk.last);
    return walk.last;
  }
  return walk.kept;
}

StatusCode show_all_disks(ParsedCommand& command, std::span<const std::uint8_t> controllers) {
  std::unique_ptr<kad::AllVdProps[]> vdPropertiesList(new (std::nothrow)
                                                          kad::AllVdProps[controllers.size()]());
  if (vdPropertiesList == nullptr) {
    LogMessage(2, "Memory allocation failed for vdPropertiesList. Return code:%d",
               fe::kOutOfMemory);
    return fe::kOutOfMemory;
  }
  ShowWalk walk;
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    read_all_disks(controllers[i], command.targetId, vdPropertiesList[i], walk);
    if (walk.last != fe::kSuccess) break;
  }
  return finish_show(command, std::move(vdPropertiesList), walk);
}

StatusCode show_one_disk(ParsedCommand& command, std::span<const std::uint8_t> controllers) {
  std::unique_ptr<kad::VdProps[]> vdProperty(new (std::nothrow) kad::VdProps[controllers.size()]());
  if (vdProperty == nullptr) {
    LogMessage(2, "Memory allocation failed for vdProperty. Return code:%d", fe::kOutOfMemory);
    return fe::kOutOfMemory;
  }
  ShowWalk walk;
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    read_one_disk(controllers[i], static_cast<std::uint32_t>(command.targetId), vdProperty[i],
                  walk);
  }
  return finish_show(command, std::move(vdProperty), walk);
}

// The records of a show, as they are made: their number and the outcome of their selection.
struct ShowRecords {
  ParsedCommand& command;
  ResultRecordArray& records;
  std::size_t count = 0;
  bool anyPassed = false;
  StatusCode lastSelection = fe::kSuccess;

  void add(std::uint8_t ctlrId, const kad::VdProps& vd) {
    // The records run out before a command can name more disks than 32 controllers hold.
    if (count == records.size()) return;
    ResultRecord& record = records[count];
    begin_result_record(record, kFormatProperties, kObjectVirtualDisk, ctlrId);
    record.virtualDiskId = static_cast<std::uint16_t>(vd.vdId & 0xFFFF);
    fill_vd_items(record, vd);
    lastSelection = apply_property_selection(command, records, count);
    if (lastSelection == fe::kSuccess) anyPassed = true;
    ++count;
  }
};

void add_in_array_order(ShowRecords& made, std::uint8_t ctlrId, const kad::AllVdProps& all) {
  const std::size_t count = std::min<std::size_t>(all.vdCount, kad::kMaxVirtualDisks);
  std::uint32_t arrayIds[kad::kMaxVirtualDisks];
  for (std::size_t i = 0; i < count; ++i) arrayIds[i] = all.vd[i].arrayId;
  std::uint8_t order[kad::kMaxVirtualDisks];
  sort_indices_ascending({arrayIds, count}, {order, count});
  for (std::size_t i = 0; i < count; ++i) made.add(ctlrId, all.vd[order[i]]);
}

StatusCode finish_format(ShowRecords& made) {
  if (made.count > 0 && made.anyPassed) {
    return hand_to_printers(made.command, made.records, made.count);
  }
  return made.lastSelection;
}

}  // namespace

StatusCode executeVdCmdShow(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeVdCmdShow");
  keep_named_controller(command.controllerId);
  const std::span<const std::uint8_t> controllers = listed_controllers();
  return is_all_disks(command) ? show_all_disks(command, controllers)
                               : show_one_disk(command, controllers);
}

StatusCode formatVdCmdShow(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatVdCmdShow");
  keep_named_controller(command.controllerId);
  const std::span<const std::uint8_t> controllers = listed_controllers();
  ShowRecords made{command, records};
  if (is_all_disks(command)) {
    const auto all = take_from_execute_step<kad::AllVdProps>(command);
    if (all == nullptr) return fe::kUnknownError;
    for (std::size_t i = 0; i < controllers.size(); ++i) {
      add_in_array_order(made, controllers[i], all[i]);
    }
  } else {
    const auto one = take_from_execute_step<kad::VdProps>(command);
    if (one == nullptr) return fe::kUnknownError;
    for (std::size_t i = 0; i < controllers.size(); ++i) {
      if (one[i].pdCount != 0) made.add(controllers[i], one[i]);
    }
  }
  return finish_format(made);
}
