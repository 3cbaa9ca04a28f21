// The firmware's event queue: what the controller reports of its own changes (a disk failing or
// going, a background task starting, passing a quarter, ending, an array becoming degraded or
// optimal, the configuration changing), for the event service to collect.
//
// Events are found by comparing what the firmware reports on before and after a change
// (`EventView`), so every path that changes a state (a command, the clock, an edit) records the
// same events. The queue keeps the newest `kEventQueueCapacity`; its sequence numbers never repeat
// within one device, so a reader that remembers the last one it took misses nothing still queued
// and takes nothing twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "emulator/derive.h"
#include "emulator/state.h"

namespace emu {

inline constexpr std::size_t kEventQueueCapacity = 256;

// Event types, device types and severities of the event records.
inline constexpr std::uint32_t kEventProgress = 7;
inline constexpr std::uint32_t kEventSetting = 8;
inline constexpr std::uint32_t kEventVirtualDisk = 9;
inline constexpr std::uint32_t kDevicePhysicalDisk = 0;
inline constexpr std::uint32_t kDeviceVirtualDisk = 1;
inline constexpr std::uint32_t kDeviceController = 2;
inline constexpr std::uint32_t kSeverityFailure = 3;
inline constexpr std::uint32_t kSeverityReport = 2;

// The controller's own event codes.
enum EventCode : std::uint32_t {
  kCodeDiskFailed = 9300,
  kCodeDiskRemoved = 9301,
  kCodeDiskOnline = 9302,
  kCodeVolumeDegraded = 9310,
  kCodeVolumeOptimal = 9311,
  kCodeVolumeFailed = 9312,
  kCodeVolumeCreated = 9313,
  kCodeVolumeDeleted = 9314,
  kCodeConfigurationChanged = 9319,
  // A task's codes: its command's base + 0 started, 1 progress, 2 completed, 3 failed.
  kCodeRebuild = 9320,
  kCodeResync = 9330,
  kCodeBuild = 9340,
  kCodeFormat = 9350,
};

// What the firmware reports on, taken before a change.
struct EventView {
  using TaskKey = std::tuple<std::uint8_t, std::uint16_t, std::uint32_t>;  // command, array, disk
  struct TaskView {
    TaskStatus status;
    std::uint8_t percent;
  };
  struct ArrayView {
    ArrayCondition condition;
    std::uint32_t virtual_disk;
  };
  std::uint32_t config_sequence = 0;
  std::map<std::uint32_t, DiskState> disks;   // by handle
  std::map<std::uint16_t, ArrayView> arrays;  // active arrays, by id
  std::map<TaskKey, TaskView> tasks;
};

EventView ViewForEvents(const State& state);

// Appends to the queue the events of what changed since `before` was taken.
void RecordEvents(const EventView& before, State& state);

// The queued events with a sequence number above `after`, oldest first.
std::vector<ControllerEvent> EventsAfter(const State& state, std::uint32_t after);

}  // namespace emu
