// showtask: the background tasks running on the virtual disks of every listed controller.
#include <cstring>
#include <memory>
#include <new>

#include "cli/property_selection.h"
#include "cli/task_items.h"
#include "platform/function_trace.h"
#include "commands/controller/controller_verbs.h"
#include "commands/controller_list.h"
#include "commands/library_call.h"
#include "commands/result_block.h"
#include "platform/log.h"

namespace {

struct TaskEntry {
  std::uint32_t virtualDiskId;
  kad::LrcStatus status;
};

// What the execute step leaves per listed controller (outCmdStatusInfo).
struct ControllerTasks {
  std::uint8_t ctlrId = 0;
  std::uint32_t taskCount = 0;
  std::unique_ptr<TaskEntry[]> tasks;
};

// Where the execute step stands after its calls.
struct TaskReading {
  bool statusRead = false;
  StatusCode failure = fe::kSuccess;  // the status of the last failing call
};

void read_controller_tasks(ControllerTasks& entry, kad::VdList& vdInfoList, TaskReading& reading) {
  kad::CtlrIdRequest request{entry.ctlrId};
  std::memset(&vdInfoList, 0, sizeof vdInfoList);
  const StatusCode listStatus = call_library(kad::kApiGetVdiskList, &request, &vdInfoList);
  if (listStatus != fe::kSuccess) {
    show_controller_status(listStatus);
    LogMessage(2, "ERROR : Failed to get VD List for Ctlr < %d >", entry.ctlrId);
    reading.failure = listStatus;
    return;
  }
  const std::size_t vdCount = std::min<std::size_t>(vdInfoList.vdCount, kad::kMaxVirtualDisks);
  entry.tasks.reset(new (std::nothrow) TaskEntry[vdCount]());
  if (entry.tasks == nullptr) {
    LogMessage(2, "ERROR : Malloc failed");
    reading.failure = fe::kOutOfMemory;
    return;
  }
  for (std::size_t k = 0; k < vdCount; ++k) {
    const std::uint32_t vdId = vdInfoList.vdId[k];
    kad::DeviceIdRequest device{entry.ctlrId, {}, vdId, kad::kDeviceTypeVirtualDisk};
    TaskEntry& task = entry.tasks[entry.taskCount];
    const StatusCode lrcStatus = call_library(kad::kApiGetLrcDetail, &device, &task.status);
    if (lrcStatus != fe::kSuccess) {
      show_controller_status(lrcStatus);
      LogMessage(2, "ERROR : Failed to get LRC Status for Vd < %d > in ctlr < %d >",
                 static_cast<int>(vdId), entry.ctlrId);
      reading.failure = lrcStatus;
      task = TaskEntry{};
      continue;
    }
    reading.statusRead = true;
    if (task.status.taskKind == kad::kTaskKindNone) {
      task = TaskEntry{};  // no task: the entry is used again for the next disk
      continue;
    }
    task.virtualDiskId = vdId;
    ++entry.taskCount;
  }
}

// The task name code of a task kind; kinds without a name count as unknown tasks.
std::uint32_t task_name_code(std::uint32_t taskKind, bool& unknown) {
  unknown = false;
  switch (taskKind) {
    case kad::kTaskKindArrayProtect:
    case kad::kTaskKindResync:
      return kTaskNameResync;
    case kad::kTaskKindExpand:
      return kTaskNameExpand;
    case kad::kTaskKindRebuild:
      return kTaskNameRebuild;
    case kad::kTaskKindMigrate:
      return kTaskNameMigrate;
    default:
      unknown = true;
      return kTaskNameNotActive;
  }
}

TaskItemValues task_values(const TaskEntry& task, bool& unknown) {
  const kad::LrcStatus& status = task.status;
  const std::uint32_t progress =
      status.taskStatus == kad::kTaskCompleted ? 100 : status.percentComplete;
  return {task.virtualDiskId, task_name_code(status.taskKind, unknown), status.taskStatus,
          progress};
}

// Without filters: all tasks, separated; a last task that is unknown leaves the record empty.
// Returns whether the record passed.
bool show_all_tasks(const ParsedCommand& command, ResultRecordArray& records, std::size_t index,
                    const ControllerTasks& entry, StatusCode& status) {
  ResultRecord& record = records[index];
  bool lastUnknown = false;
  for (std::uint32_t t = 0; t < entry.taskCount; ++t) {
    if (t > 0) add_task_separator(record);
    add_task_items(record, task_values(entry.tasks[t], lastUnknown));
  }
  if (lastUnknown) record.itemCount = 0;
  if (record.itemCount == 0) {
    record.filterMatched = 1;
    status = fe::kSuccess;
    return true;
  }
  status = apply_property_selection(command, records, index);
  return status == fe::kSuccess;
}

// One task's items, with the separator after them, at the front of the record; the tasks kept so
// far move back behind them.
constexpr std::size_t kTaskSlot = kItemsPerTask + 1;

void push_task_to_front(ResultRecord& record, std::size_t kept, const TaskItemValues& values) {
  std::memmove(&record.items[kTaskSlot], &record.items[0], kept * sizeof(ResultItem));
  record.itemCount = 0;
  add_task_items(record, values);
  add_task_separator(record);
  record.items[kItemsPerTask].shown = 1;  // the separator is layout, not a selected property
}

void drop_front_task(ResultRecord& record, std::size_t kept) {
  std::memmove(&record.items[0], &record.items[kTaskSlot], kept * sizeof(ResultItem));
}

// With filters: every task is judged alone; the tasks that pass are kept, the last judged first.
bool judge_tasks_alone(const ParsedCommand& command, ResultRecordArray& records, std::size_t index,
                       const ControllerTasks& entry, StatusCode& status) {
  ResultRecord& record = records[index];
  if (entry.taskCount == 0) {
    record.filterMatched = 1;
    status = fe::kSuccess;
    return true;
  }
  std::size_t kept = 0;
  bool anyKept = false;
  for (std::uint32_t t = 0; t < entry.taskCount && kept + kTaskSlot <= kResultItemCount; ++t) {
    bool unknown = false;
    const TaskItemValues values = task_values(entry.tasks[t], unknown);
    push_task_to_front(record, kept, values);
    record.itemCount = unknown ? 0 : kItemsPerTask;
    // A record that passes nothing names the last disk it judged.
    record.physicalDiskId = values.virtualDiskId;
    status = apply_property_selection(command, records, index);
    if (status == fe::kSuccess) {
      kept += kTaskSlot;
      anyKept = true;
    } else {
      drop_front_task(record, kept);
    }
  }
  record.itemCount = static_cast<std::uint8_t>(kept);
  if (anyKept) {
    record.filterMatched = 1;
    status = fe::kSuccess;
  }
  return anyKept;
}

}  // namespace

StatusCode executeCtlrCmdShowTask(ParsedCommand& command, ResultRecordArray&) {
  const platform::FunctionTrace trace("executeCtlrCmdShowTask");
  keep_named_controller(command.controllerId);
  const std::span<const std::uint8_t> controllers = listed_controllers();
  std::unique_ptr<ControllerTasks[]> outCmdStatusInfo(new (std::nothrow)
                                                          ControllerTasks[controllers.size()]);
  if (outCmdStatusInfo == nullptr) {
    LogMessage(2, " ERROR : Memory allocation failed for outCmdStatusInfo");
    return fe::kOutOfMemory;
  }
  std::unique_ptr<kad::VdList> vdInfoList(new (std::nothrow) kad::VdList{});
  if (vdInfoList == nullptr) {
    LogMessage(2, "ERROR : Memory allocation failed for vdInfoList");
    return fe::kOutOfMemory;
  }

  TaskReading reading;
  for (std::size_t j = 0; j < controllers.size(); ++j) {
    outCmdStatusInfo[j].ctlrId = controllers[j];
    read_controller_tasks(outCmdStatusInfo[j], *vdInfoList, reading);
  }
  if (reading.statusRead) {
    // Any failing call fails the command; nothing is shown then.
    if (reading.failure == fe::kSuccess) hand_to_format_step(command, std::move(outCmdStatusInfo));
    return reading.failure;
  }
  // A controller that could not be read is a failure, not "no task running", wherever it stands
  // in the list.
  if (reading.failure != fe::kSuccess) return reading.failure;
  LogMessage(2, "No Task is running. Return code:%d\n", fe::kNoTaskRunning);
  return fe::kNoTaskRunning;
}

StatusCode formatCtlrCmdShowtask(ParsedCommand& command, ResultRecordArray& records) {
  const platform::FunctionTrace trace("formatCtlrCmdShowtask");
  const std::unique_ptr<ControllerTasks[]> outCmdStatusInfo =
      take_from_execute_step<ControllerTasks>(command);
  if (outCmdStatusInfo == nullptr) return fe::kUnknownError;
  keep_named_controller(command.controllerId);
  const std::span<const std::uint8_t> controllers = listed_controllers();

  bool anyPassed = false;
  StatusCode status = fe::kSuccess;
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    begin_result_record(records[i], kFormatTasks, kObjectController, controllers[i]);
    const bool passed = command.filterCount == 0
                            ? show_all_tasks(command, records, i, outCmdStatusInfo[i], status)
                            : judge_tasks_alone(command, records, i, outCmdStatusInfo[i], status);
    anyPassed = anyPassed || passed;
  }
  if (!anyPassed) return status;
  return hand_to_printers(command, records, controllers.size());
}
