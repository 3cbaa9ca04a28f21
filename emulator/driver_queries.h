// The miniport driver's own answers to `DriverQuery` packets.
#pragma once

#include <cstdint>
#include <span>

#include "emulator/state.h"

namespace emu {

// Fills `data` (zeroed, exactly the opcode's data size) for a known opcode.
void AnswerDriverQuery(const State& state, std::uint8_t opcode, std::span<std::uint8_t> data);

}  // namespace emu
