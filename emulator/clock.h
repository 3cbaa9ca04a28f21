// The emulator's clock: one tick is one second of controller time. It drives the background
// tasks and the controller's time stamp, and moves only when told to (`dravo-emu tick`), so that
// tests see the same progress every run.
#pragma once

#include <cstdint>

#include "emulator/state.h"

namespace emu {

void AdvanceClock(State& state, std::uint64_t ticks);

// The controller's time stamp in milliseconds.
std::uint64_t ControllerTimeMs(const State& state);

// Percent complete of a task (100 once it has ended).
std::uint8_t TaskPercent(const Task& task);

}  // namespace emu
