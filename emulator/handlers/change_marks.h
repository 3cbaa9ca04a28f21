// The records a configuration change acts on: the array configuration it sends back (its length
// in bytes 10-13 of the command block), checked against the current one.
#pragma once

#include <vector>

#include "wire/byte_order.h"
#include "emulator/config_views.h"
#include "emulator/context.h"

namespace emu {

// kGood with at least one marked record; the refusal of ReadMarkedConfig, or
// kInvalidParameterList when nothing is marked.
inline Ioasc ReadChangeMarks(const Context& ctx, std::vector<MarkedRecord>* marks) {
  const Ioasc read =
      ReadMarkedConfig(ctx.state, ctx.Parameters(wire::GetBe32(ctx.cdb(), 10)), marks);
  if (read != kGood) return read;
  return marks->empty() ? kInvalidParameterList : kGood;
}

}  // namespace emu
