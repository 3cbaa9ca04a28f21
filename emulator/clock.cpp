#include "emulator/clock.h"

#include <algorithm>

namespace emu {

void AdvanceClock(State& state, std::uint64_t ticks) {
  state.clock += ticks;
  // Stopped tasks stay where they were, still listed as in progress.
  if (state.controller.tasks_disabled) return;
  for (Task& task : state.tasks) {
    if (task.status != TaskStatus::kInProgress) continue;
    const std::uint64_t elapsed = std::min<std::uint64_t>(task.elapsed + ticks, task.duration);
    task.elapsed = static_cast<std::uint32_t>(elapsed);
    // What a finished task leaves behind follows from the state: a rebuild target that is no
    // longer being rebuilt is a full member, so the array reads optimal from now on.
    if (task.elapsed >= task.duration) task.status = TaskStatus::kCompleted;
  }
}

std::uint64_t ControllerTimeMs(const State& state) {
  const std::uint64_t since = state.clock - std::min(state.clock, state.controller.timestamp_clock);
  return state.controller.timestamp_ms + since * 1000;
}

std::uint8_t TaskPercent(const Task& task) {
  if (task.status != TaskStatus::kInProgress || task.duration == 0) return 100;
  return static_cast<std::uint8_t>(
      std::min<std::uint64_t>(99, std::uint64_t{task.elapsed} * 100 / task.duration));
}

}  // namespace emu
