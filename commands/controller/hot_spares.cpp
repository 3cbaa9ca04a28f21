// assignspare and unassignspare: the eligible disks of the pdlist parameter become global hot
// spares, or stop being ones, with one request per controller.
#include <memory>
#include <new>

#include "commands/controller/controller_verbs.h"
#include "commands/controller/pd_selection.h"
#include "commands/controller_list.h"
#include "commands/library_call.h"
#include "commands/result_block.h"
#include "platform/function_trace.h"
#include "platform/log.h"

namespace {

enum class SpareAction { kAssign, kUnassign };

constexpr std::int32_t kNoVirtualDisk = -1;

bool is_eligible(SpareAction action, const kad::PdProps& props) {
  const bool freeAndActive =
      props.vdIndex == kNoVirtualDisk && props.pdState == kad::kPdStateActive;
  return freeAndActive &&
         (action == SpareAction::kAssign ? props.hotSpare != 1 : props.hotSpare != 0);
}

// What one spare command keeps across its controllers.
struct SpareRun {
  SpareAction action;
  bool listForm;
  StatusCode status = fe::kSuccess;    // the command's status while no controller succeeded
  StatusCode lastCall = fe::kSuccess;  // the status of the last library call
  bool succeeded = false;

  bool assigning() const { return action == SpareAction::kAssign; }
  StatusCode no_disk_status() const {
    return assigning() ? fe::kPhysicalDiskNotFound : fe::kNoSpareFound;
  }
  StatusCode call(std::int32_t index, void* in, void* out) {
    lastCall = call_library(index, in, out);
    show_controller_status(lastCall);
    return lastCall;
  }
};

void log_no_disks(const SpareRun& run, std::uint8_t ctlrId) {
  if (run.assigning() && !run.listForm) {
    LogMessage(2, "ERROR : No Physical Disk on controller %d", ctlrId);
  } else {
    LogMessage(2,
               "There are No Physical Disk(s) on controller %d: Operation can not be performed\n",
               ctlrId);
  }
}

void log_props_failed(const SpareRun& run, std::uint8_t ctlrId, std::uint32_t id) {
  if (!run.assigning()) {
    LogMessage(2, "KadLib failed to get PD Properties.Ctlr Id:%d Pd Id:%d. Return code:%d", ctlrId,
               id, run.lastCall);
  } else if (run.listForm) {
    LogMessage(2,
               "There are No Physical Disk(s) on controller %d: Operation can not be performed\n",
               ctlrId);
  } else {
    LogMessage(2, "KadLib Failed for Get PD Props.Controller ID:%d. PD Id: %d", ctlrId, id);
  }
}

// Reads one disk's properties and, when it qualifies, adds it to the request and to the
// controller's successes.
void consider_disk(SpareRun& run, std::uint32_t id, kad::HotSpareRequest& request, PdOutInfo& out) {
  const std::uint8_t ctlrId = out.ctlrId;
  if (!run.assigning() && !run.listForm) LogMessage(4, "Get Properties for Pd  %d", id);
  kad::DeviceIdRequest device{ctlrId, {}, id, kad::kDeviceTypePhysicalDisk};
  kad::PdProps props{};
  if (run.call(kad::kApiGetPdiskProps, &device, &props) != fe::kSuccess) {
    log_props_failed(run, ctlrId, id);
    run.status = run.lastCall;
    return;
  }
  if (run.assigning()) {
    LogMessage(2, "Controller ID:%d. PD Id: %d. Hotspare:%d", ctlrId, id, props.hotSpare);
    LogMessage(2, "Controller ID:%d. PD Id: %d. vdIndex:%d", ctlrId, id, props.vdIndex);
    LogMessage(2, "Controller ID:%d. PD Id: %d. pd state:%d", ctlrId, id, props.pdState);
  }
  if (!is_eligible(run.action, props)) return;
  if (!run.assigning() && !run.listForm) LogMessage(4, "Remove HotSpare id %d ", id);
  if (out.add(id)) request.compositePdId[request.pdCount++] = id;
}

void send_spare_request(SpareRun& run, kad::HotSpareRequest& request, PdOutInfo& out) {
  std::uint8_t answer = 0;
  const std::int32_t index = run.assigning() ? kad::kApiCreateHotSpare : kad::kApiDeleteHotSpare;
  if (run.call(index, &request, &answer) != fe::kSuccess) {
    if (run.assigning() && run.listForm) {
      LogMessage(2, "KadLib failed to create Hotspare. Return code:%d\n", run.lastCall);
    } else if (run.assigning()) {
      LogMessage(2, "Create Hotspare Failed.");
    }
    out = PdOutInfo{};
    run.status = run.lastCall;
    return;
  }
  run.succeeded = true;
}

// One controller; false when its disk list could not be read, which ends the loop.
bool run_controller(SpareRun& run, const PdSelection& selection, kad::PdList& disks,
                    PdOutInfo& out) {
  kad::CtlrIdRequest ctlr{out.ctlrId};
  if (run.call(kad::kApiGetPdiskList, &ctlr, &disks) != fe::kSuccess) {
    if (run.assigning()) {
      LogMessage(2, "KadLib Failed for Get PD List. Return code:%d", run.lastCall);
    } else {
      LogMessage(2, "Failed to get PD List.");
    }
    run.status = run.lastCall;
    return false;
  }
  if (run.assigning()) {
    if (run.listForm) {
      LogMessage(4, "Assign HotSpare for List of Pds");
    } else {
      LogMessage(4, "Assign HOTSPARE for All Pds on Ctlr %d", out.ctlrId);
    }
  } else {
    LogMessage(4, run.listForm ? "Remove Hotspare on Given Pd List"
                               : "Remove HotSpare called for all Pds");
  }
  const std::span<const std::uint32_t> present(
      disks.compositePdId, std::min<std::size_t>(disks.pdCount, kad::kMaxListedDisks));
  if (present.empty()) {
    log_no_disks(run, out.ctlrId);
    run.status = run.no_disk_status();
    return true;
  }
  kad::HotSpareRequest request{};
  request.ctlrId = out.ctlrId;
  if (selection.all) {
    for (const std::uint32_t id : present) consider_disk(run, id, request, out);
  } else {
    for (const std::uint32_t wanted : std::span(selection.ids, selection.count)) {
      for (const std::uint32_t id : present) {
        if (id == wanted) consider_disk(run, id, request, out);
      }
    }
  }
  if (request.pdCount > 0) {
    send_spare_request(run, request, out);
  } else {
    run.status = run.no_disk_status();
  }
  return true;
}

StatusCode execute_spare_command(ParsedCommand& command, SpareAction action) {
  keep_named_controller(command.controllerId);
  const std::span<const std::uint8_t> controllers = listed_controllers();
  std::unique_ptr<PdOutInfo[]> pdOutInfoList(new (std::nothrow) PdOutInfo[controllers.size()]());
  std::unique_ptr<kad::PdList[]> cliPDList(new (std::nothrow) kad::PdList[controllers.size()]());
  if (pdOutInfoList == nullptr || cliPDList == nullptr) {
    if (action == SpareAction::kUnassign) {
      LogMessage(2, "Memory allocation failed for pdOutInfoList. Return code:%d", fe::kOutOfMemory);
    } else if (pdOutInfoList == nullptr) {
      LogMessage(2, "Memory allocation failed for pdOutInfoList. ");
    } else {
      LogMessage(2, "Memory allocation failed for cliPDList.");
    }
    return fe::kOutOfMemory;
  }
  PdSelection selection;
  if (const StatusCode code = read_pd_selection(command, selection); code != fe::kSuccess) {
    return code;
  }

  SpareRun run{action, !selection.all};
  for (std::size_t j = 0; j < controllers.size(); ++j) {
    pdOutInfoList[j].ctlrId = controllers[j];
    if (!run_controller(run, selection, cliPDList[j], pdOutInfoList[j])) break;
  }
  if (run.succeeded) {
    hand_to_format_step(command, std::move(pdOutInfoList));
    return fe::kSuccess;
  }
  if (action == SpareAction::kAssign) {
    if (run.lastCall != fe::kSuccess) {
      LogMessage(2, "ERROR : KadLib failed to create Hotspare.");
      return run.lastCall;
    }
    LogMessage(2, "PD Not found. Return code:%d\n", fe::kPhysicalDiskNotFound);
    return fe::kPhysicalDiskNotFound;
  }
  if (run.lastCall != fe::kSuccess) {
    LogMessage(2, "KadLib failed to Delete Hotspare. Return code:%d\n", run.lastCall);
    return run.lastCall;
  }
  return run.status;
}

}  // namespace

StatusCode executeCtlrCmdAssignSpare(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeCtlrCmdAssignSpare");
  return execute_spare_command(command, SpareAction::kAssign);
}

StatusCode executeCtlrCmdUnAssignSpare(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeCtlrCmdUnAssignSpare");
  return execute_spare_command(command, SpareAction::kUnassign);
}

StatusCode formatCtlrCmdHotSpare(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatCtlrCmdHotSpare");
  const bool assigning = std::string_view(command.verb) == "assignspare";
  return format_pd_results(command, records,
                           assigning ? kFormatSpareAssigned : kFormatSpareUnassigned);
}
