// reclaimpd: the configuration metadata of read-write protected disks that belong to no active
// virtual disk is cleared, so that they can be used again.
#include <cstdio>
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

constexpr std::int32_t kNoVirtualDisk = -1;
constexpr std::int32_t kInactiveVirtualDisk = 64;

bool is_reclaimable(const kad::PdProps& props) {
  return props.pdState == kad::kPdStateProtected &&
         (props.vdIndex == kInactiveVirtualDisk || props.vdIndex == kNoVirtualDisk);
}

struct ReclaimRun {
  bool listForm;
  StatusCode status = fe::kSuccess;
  StatusCode lastCall = fe::kSuccess;  // the status of the last library call
  bool reclaimed = false;

  StatusCode call(std::int32_t index, void* in, void* out) {
    lastCall = call_library(index, in, out);
    show_controller_status(lastCall);
    return lastCall;
  }
};

// One disk: its properties, then the metadata clearing when it qualifies. True when reclaimed.
bool reclaim_disk(ReclaimRun& run, std::uint32_t id, PdOutInfo& out) {
  const std::uint8_t ctlrId = out.ctlrId;
  kad::DeviceIdRequest device{ctlrId, {}, id, kad::kDeviceTypePhysicalDisk};
  kad::PdProps props{};
  if (run.call(kad::kApiGetPdiskProps, &device, &props) != fe::kSuccess) {
    if (run.listForm) {
      LogMessage(2,
                 "There are No Physical Disk(s) on controller %d: Operation can not be performed\n",
                 ctlrId);
    } else {
      LogMessage(2, "KadLib Failed for Get PD Props.Controller ID:%d. PD Id: %d", ctlrId, id);
    }
    run.status = run.lastCall;
    return false;
  }
  LogMessage(2, "Controller ID:%d. PD Id: %d. vdIndex:%d", ctlrId, id, props.vdIndex);
  LogMessage(2, "Controller ID:%d. PD Id: %d. pd state:%d", ctlrId, id, props.pdState);
  if (!is_reclaimable(props)) {
    run.status = fe::kInvalidReclaimCandidate;
    return false;
  }
  std::uint32_t answer = 0;
  if (run.call(kad::kApiClearMetadata, &device, &answer) != fe::kSuccess) {
    LogMessage(2, "KadLib failed to clear metadata. Return code:%d\n", run.lastCall);
    run.status = run.listForm ? run.lastCall : fe::kInvalidReclaimCandidate;
    return false;
  }
  out.add(id);
  run.reclaimed = true;
  return true;
}

void reclaim_selection(ReclaimRun& run, const PdSelection& selection, const kad::PdList& disks,
                       PdOutInfo& out) {
  const std::span<const std::uint32_t> present(
      disks.compositePdId, std::min<std::size_t>(disks.pdCount, kad::kMaxListedDisks));
  if (run.listForm) {
    LogMessage(4, "Clear meta deta for List of Pds");
  } else {
    LogMessage(4, "Clear metadata for All Pds on Ctlr %d", out.ctlrId);
  }
  if (present.empty()) {
    if (run.listForm) {
      LogMessage(2,
                 "There are No Physical Disk(s) on controller %d: Operation can not be performed\n",
                 out.ctlrId);
    } else {
      LogMessage(2, "ERROR : No Physical Disk on controller %d", out.ctlrId);
    }
    std::printf("There are No Physical Disk(s) on controller %d: Operation can not be performed\n",
                out.ctlrId);
    return;
  }
  if (!run.listForm) {
    for (const std::uint32_t id : present) reclaim_disk(run, id, out);
    return;
  }
  for (const std::uint32_t wanted : std::span(selection.ids, selection.count)) {
    if (out.holds(wanted)) continue;
    for (const std::uint32_t id : present) {
      if (id == wanted && reclaim_disk(run, id, out)) break;
    }
  }
}

}  // namespace

StatusCode executeCtlrCmdClrReclaimPd(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeCtlrCmdClrReclaimPd");
  std::unique_ptr<PdOutInfo[]> pdOutInfoList(new (std::nothrow) PdOutInfo[1]());
  if (pdOutInfoList == nullptr) {
    LogMessage(2, "Memory allocation failed for pdOutInfoList. ");
    return fe::kOutOfMemory;
  }
  std::unique_ptr<kad::PdList> cliPDList(new (std::nothrow) kad::PdList{});
  if (cliPDList == nullptr) {
    LogMessage(2, "Memory allocation failed for cliPDList.");
    return fe::kOutOfMemory;
  }
  if (command.controllerId == kAllObjects) {
    LogMessage(2, "ERROR : Command not valid on all controllers");
    return fe::kStarTargetRefused;
  }
  PdSelection selection;
  if (const StatusCode code = read_pd_selection(command, selection); code != fe::kSuccess) {
    return code;
  }
  keep_named_controller(command.controllerId);

  ReclaimRun run{!selection.all};
  PdOutInfo& out = pdOutInfoList[0];
  out.ctlrId = static_cast<std::uint8_t>(command.controllerId);
  kad::CtlrIdRequest ctlr{out.ctlrId};
  if (run.call(kad::kApiGetPdiskList, &ctlr, cliPDList.get()) != fe::kSuccess) {
    LogMessage(2, "KadLib Failed for Get PD List. Return code:%d", run.lastCall);
    run.status = run.lastCall;
  } else {
    reclaim_selection(run, selection, *cliPDList, out);
  }

  if (run.reclaimed) {
    hand_to_format_step(command, std::move(pdOutInfoList));
    return fe::kSuccess;
  }
  if (run.lastCall != fe::kSuccess) {
    LogMessage(2, "ERROR : KadLib failed to Reclaim PD.");
    return run.lastCall;
  }
  if (run.status == fe::kInvalidReclaimCandidate) return run.status;
  LogMessage(2, "PD Not found. Return code:%d\n", fe::kPhysicalDiskNotFound);
  return fe::kPhysicalDiskNotFound;
}

StatusCode formatCtlrCmdReclaimPd(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatCtlrCmdReclaimPd");
  return format_pd_results(command, records, kFormatDisksReclaimed);
}
