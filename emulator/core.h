// The emulated controller and its miniport driver: one control request against one state,
// answered in place in the request's own buffer.
//
// `IoaRequest` packets (control code 0x0F000000) are checked as the driver would, dispatched by
// request type, target resource handle and command block (dispatch.h), and answered with the
// status block and, for reads, the data. `DriverQuery` packets (0x0D000000 + opcode) are answered
// by the driver with the opcode's data size. A packet too short for its status block is refused
// by the driver with a system error; anything else the controller does not know gets an
// Illegal Request adapter status. Nothing is read or written outside the buffer.
#pragma once

#include <cstdint>
#include <span>

#include "emulator/state.h"
#include "platform/sys_error.h"

namespace emu {

struct Outcome {
  platform::SysError error = platform::kErrorNone;  // what the device I/O call reports
  std::uint32_t counter_key = 0;                    // the request's counter (counters.h)
  bool changed = false;                             // the state must be written back
};

// One control request. On success the whole buffer counts as returned.
Outcome Execute(State& state, std::uint32_t control_code, std::span<std::uint8_t> buffer);

// A device open: refused with the system error of a matching open fault rule, if any.
Outcome Open(State& state);

}  // namespace emu
