/*
 * Turns the difference between two moments of the controller state into queued event records. A
 * caller takes a view with `ViewForEvents`, lets the state change, then hands the view to
 * `RecordEvents`, which compares tasks, disks and arrays in that order and writes what it finds
 * through one `Recorder`. A configuration event is added when those three found nothing but the
 * configuration sequence moved. The queue is then cut to its capacity from the old end, and
 * `EventsAfter` copies from it without removing anything.
 */
#include "emulator/events.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "emulator/clock.h"
#include "wire/opcodes.h"

namespace emu {
namespace {

constexpr std::uint8_t kOpFormatUnit = 0x04;
// Must divide 100 evenly for the steps to be 25, 50 and 75; the loop in `RecordTask` stops before
// 100, which the completion event carries.
constexpr std::uint8_t kProgressStep = 25;  // a progress event at each quarter

struct TaskKind {
  std::uint8_t command;
  std::uint32_t code;
  const char* name;
};
// A command that is not in this table leaves no events, however its task goes. Each code is a base
// to which `RecordTask` adds 0 to 3, so new bases need that much room.
constexpr TaskKind kTaskKinds[] = {{wire::kOpRebuildDeviceData, kCodeRebuild, "Rebuild"},
                                   {wire::kOpResyncArrayProtection, kCodeResync, "Resync"},
                                   {wire::kOpStartArrayProtection, kCodeBuild, "Build"},
                                   {kOpFormatUnit, kCodeFormat, "Format"}};

// How far the task got, also once it has ended (a task that failed stopped where it was).
std::uint8_t PercentDone(const Task& task) {
  // Avoids a division by zero; a task without a duration counts as done from the start.
  if (task.duration == 0) return 100;
  // The product is formed in 64 bits so that a large elapsed value does not wrap, and the result
  // is capped at 100. It rounds down: 29 of 120 gives 24, which has not yet reached the first
  // quarter.
  return static_cast<std::uint8_t>(
      std::min<std::uint64_t>(100, std::uint64_t{task.elapsed} * 100 / task.duration));
}

const TaskKind* KindOf(std::uint8_t command) {
  for (const TaskKind& kind : kTaskKinds) {
    if (kind.command == command) return &kind;
  }
  return nullptr;
}

// Keeps a reference to the state it appends to, so it must not outlive it. Its count covers one
// `RecordEvents` call and decides whether the general configuration event is needed.
class Recorder {
 public:
  explicit Recorder(State& state) : state_(state) {}

  void Add(std::uint32_t type, std::uint32_t device_type, std::uint32_t device, std::uint32_t code,
           std::uint32_t severity, std::string text, std::uint8_t detail = 0) {
    ControllerEvent event;
    // Raised before use, so the state's counter equals the number of the newest event. Trimming
    // the queue leaves the counter alone.
    event.sequence = ++state_.event_sequence;
    // Milliseconds become whole seconds, rounded down: 1999 gives 1.
    event.time = ControllerTimeMs(state_) / 1000;
    event.type = type;
    event.device_type = device_type;
    event.device = device;
    event.code = code;
    event.severity = severity;
    event.detail = detail;
    event.text = std::move(text);
    state_.events.push_back(std::move(event));
    ++added_;
  }

  int added() const { return added_; }

 private:
  State& state_;
  int added_ = 0;
};

std::string DiskName(const State& state, std::uint32_t handle) {
  const Disk* disk = FindDisk(state, handle);
  return disk != nullptr ? "Physical disk in slot " + std::to_string(disk->slot)
                         : "Physical disk " + std::to_string(handle);
}

// The low seven bits of the order id, as in `RecordArrays`, so 0x85 gives 5 and both name the same
// virtual disk. Falls back to the array id when the array cannot be found.
std::uint32_t VirtualDiskId(const State& state, std::uint16_t array_id) {
  const Array* array = FindArray(state, array_id);
  return array != nullptr ? array->order_id & 0x7Fu : array_id;
}

void RecordDisks(const EventView& before, const State& state, Recorder& out) {
  // Walks the old view, so a disk that first appears after it was taken gets no event.
  for (const auto& [handle, old_state] : before.disks) {
    const Disk* disk = FindDisk(state, handle);
    // A disk gone from the list counts as missing, so one that was already missing and is then
    // dropped from the list is not reported again.
    const DiskState now = disk != nullptr ? disk->state : DiskState::kMissing;
    if (now == old_state) continue;
    // Named from the old state when the disk has gone from the list altogether.
    const std::string name = disk != nullptr ? DiskName(state, handle) : "Physical disk";
    if (now == DiskState::kFailed) {
      out.Add(kEventSetting, kDevicePhysicalDisk, handle, kCodeDiskFailed, kSeverityFailure,
              name + " failed");
    } else if (now == DiskState::kMissing) {
      out.Add(kEventSetting, kDevicePhysicalDisk, handle, kCodeDiskRemoved, kSeverityFailure,
              name + " removed");
    } else if (now == DiskState::kActive) {
      out.Add(kEventSetting, kDevicePhysicalDisk, handle, kCodeDiskOnline, kSeverityReport,
              name + " online");
    }
  }
}

void RecordArrays(const EventView& before, const State& state, Recorder& out) {
  for (const auto& [id, old] : before.arrays) {
    if (FindArray(state, id) == nullptr) {
      // The number comes from the old view, as there is no array left to read it from.
      out.Add(kEventVirtualDisk, kDeviceVirtualDisk, old.virtual_disk, kCodeVolumeDeleted,
              kSeverityReport, "Virtual disk " + std::to_string(old.virtual_disk) + " deleted");
    }
  }
  for (const Array& array : state.arrays) {
    if (!IsActiveArray(array)) continue;
    const std::uint32_t vd = array.order_id & 0x7Fu;
    const std::string name = "Virtual disk " + std::to_string(vd);
    const ArrayCondition now = ConditionOf(state, array);
    const auto old = before.arrays.find(array.id);
    // A new array gets its creation event alone, even if it is already degraded; later changes are
    // compared with the next view.
    if (old == before.arrays.end()) {
      out.Add(kEventVirtualDisk, kDeviceVirtualDisk, vd, kCodeVolumeCreated, kSeverityReport,
              name + " created");
      continue;
    }
    const ArrayCondition was = old->second.condition;
    if (was == now) continue;
    // A rebuild starting or failing is reported by its task.
    if (now == ArrayCondition::kDegraded && was != ArrayCondition::kRebuilding) {
      out.Add(kEventVirtualDisk, kDeviceVirtualDisk, vd, kCodeVolumeDegraded, kSeverityFailure,
              name + " degraded");
    } else if (now == ArrayCondition::kOptimal) {
      out.Add(kEventVirtualDisk, kDeviceVirtualDisk, vd, kCodeVolumeOptimal, kSeverityReport,
              name + " optimal");
    } else if (now == ArrayCondition::kFailed) {
      out.Add(kEventVirtualDisk, kDeviceVirtualDisk, vd, kCodeVolumeFailed, kSeverityFailure,
              name + " failed");
    }
  }
}

void RecordTask(const State& state, const Task& task, const EventView::TaskView* old,
                Recorder& out) {
  const TaskKind* kind = KindOf(task.command);
  if (kind == nullptr) return;
  // An array id of 0xFFFF marks a task that works on a disk, found by its handle, instead of on an
  // array.
  const bool on_disk = task.array_id == 0xFFFF;
  const std::uint32_t device_type = on_disk ? kDevicePhysicalDisk : kDeviceVirtualDisk;
  const std::uint32_t device = on_disk ? task.handle : VirtualDiskId(state, task.array_id);
  const std::string what =
      std::string(kind->name) + " of " +
      (on_disk ? DiskName(state, task.handle) : "virtual disk " + std::to_string(device));
  // A task that had ended in the old view and is in progress again under the same key counts as a
  // new start.
  const bool was_running = old != nullptr && old->status == TaskStatus::kInProgress;
  std::uint8_t from = 0;
  if (was_running) {
    from = old->percent;
  } else {
    // A task missing from the old view goes on even if it has already ended, so a task that began
    // and finished within one change still gets its start, quarters and end.
    if (task.status != TaskStatus::kInProgress && old != nullptr) return;  // nothing new
    out.Add(kEventProgress, device_type, device, kind->code, kSeverityReport, what + " started");
  }
  // Quarters passed within one change (a long tick) are each reported, as they would have been.
  const std::uint8_t to = PercentDone(task);
  // Going from 30 to 80 percent reports 50 and 75: 25 was passed earlier, and a quarter reached
  // exactly counts at once and not again next time.
  for (std::uint8_t step = kProgressStep; step < 100; step += kProgressStep) {
    if (from < step && to >= step) {
      char percent[8];
      std::snprintf(percent, sizeof percent, "%u%%", static_cast<unsigned>(step));
      out.Add(kEventProgress, device_type, device, kind->code + 1, kSeverityReport,
              what + " " + percent + " done", step);
    }
  }
  if (task.status == TaskStatus::kCompleted) {
    out.Add(kEventProgress, device_type, device, kind->code + 2, kSeverityReport,
            what + " completed", 100);
  } else if (task.status == TaskStatus::kFailed) {
    // The detail is the percentage at which the task stopped, not 100.
    out.Add(kEventProgress, device_type, device, kind->code + 3, kSeverityFailure, what + " failed",
            to);
  }
}

}  // namespace

// Copies values instead of keeping pointers, so the view stays valid while the state's lists
// change.
EventView ViewForEvents(const State& state) {
  EventView view;
  view.config_sequence = state.config_sequence;
  for (const Disk& disk : state.disks) view.disks[disk.handle] = disk.state;
  for (const Array& array : state.arrays) {
    if (IsActiveArray(array)) {
      view.arrays[array.id] = {ConditionOf(state, array), array.order_id & 0x7Fu};
    }
  }
  for (const Task& task : state.tasks) {
    // `RecordEvents` looks tasks up by this same key, so its three parts must keep this order in
    // both places.
    view.tasks[{task.command, task.array_id, task.handle}] = {task.status, PercentDone(task)};
  }
  return view;
}

void RecordEvents(const EventView& before, State& state) {
  Recorder out(state);
  // Tasks go first, so the end of a rebuild gets a lower sequence number than the array condition
  // that follows from it.
  for (const Task& task : state.tasks) {
    const auto old = before.tasks.find({task.command, task.array_id, task.handle});
    RecordTask(state, task, old != before.tasks.end() ? &old->second : nullptr, out);
  }
  RecordDisks(before, state, out);
  RecordArrays(before, state, out);
  // Any other change of the configuration (a setting, a name) is reported as such.
  if (out.added() == 0 && state.config_sequence != before.config_sequence) {
    out.Add(kEventVirtualDisk, kDeviceController, kNoHandle, kCodeConfigurationChanged,
            kSeverityReport, "Configuration changed");
  }
  if (state.events.size() > kEventQueueCapacity) {
    // With 260 events queued and a capacity of 256, the four oldest go.
    state.events.erase(state.events.begin(),
                       state.events.end() - static_cast<std::ptrdiff_t>(kEventQueueCapacity));
  }
}

std::vector<ControllerEvent> EventsAfter(const State& state, std::uint32_t after) {
  std::vector<ControllerEvent> events;
  // Events are appended with rising numbers, so the queue's own order is already oldest first.
  for (const ControllerEvent& event : state.events) {
    if (event.sequence > after) events.push_back(event);
  }
  return events;
}

}  // namespace emu
