// Starting a background task of an array.
#pragma once

#include <algorithm>
#include <cstdint>

#include "emulator/state.h"

namespace emu {

// Adds a task in progress. The array's tasks that have ended make way for it, as the firmware
// keeps only the last outcome of each array in its command status list.
inline void StartTask(State& state, std::uint8_t command, std::uint16_t array_id,
                      std::uint32_t handle, std::uint32_t duration) {
  std::erase_if(state.tasks, [&](const Task& t) {
    return t.array_id == array_id && t.status != TaskStatus::kInProgress;
  });
  Task task;
  task.command = command;
  task.array_id = array_id;
  task.handle = handle;
  task.duration = duration;
  state.tasks.push_back(task);
}

}  // namespace emu
