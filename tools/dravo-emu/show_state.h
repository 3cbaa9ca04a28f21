// The readable form of an emulated port's state that `dravo-emu show` prints.
#pragma once

#include <string>

#include "emulator/state.h"

namespace emu {

std::string DescribeState(const State& state);

// The request counts of one port, one line per command, then the total.
std::string DescribeCounters(const State& state);

}  // namespace emu
