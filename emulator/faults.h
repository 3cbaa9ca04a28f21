// Fault rules: make matching requests fail on purpose, to drive the library's failure paths.
#pragma once

#include <cstdint>

#include "emulator/state.h"

namespace emu {

// What a rule compares a request with.
struct FaultProbe {
  FaultRequest request = FaultRequest::kAny;  // the request's own kind, never kAny
  int opcode = -1;
  int service_action = -1;
  int page = -1;
  std::int64_t handle = -1;
};

// Counts the request against every rule that matches it and returns the first rule that fires
// for it, or null. `*changed` is set when any rule counted (the counts are state).
const FaultRule* MatchFault(State& state, const FaultProbe& probe, bool* changed);

// False with a reason when the rule cannot work (a status rule without a status, ...).
bool CheckFaultRule(const FaultRule& rule, const char** reason);

}  // namespace emu
