#include "emulator/faults.h"

namespace emu {
namespace {

bool Compares(std::int64_t wanted, std::int64_t actual) { return wanted < 0 || wanted == actual; }

// Opcode, service action and page are single bytes of the request; -1 stands for any.
bool IsByteOrAny(std::int32_t value) { return value >= -1 && value <= 0xFF; }

bool IsStatusKind(FaultKind kind) {
  return kind == FaultKind::kStatus || kind == FaultKind::kStatusWithData;
}

// A rule for any request takes every request it can act on: driver queries have no status block,
// and device opens are only ever named on their own.
bool AppliesTo(const FaultRule& rule, FaultRequest request) {
  if (rule.request != FaultRequest::kAny) return rule.request == request;
  if (request == FaultRequest::kOpen) return false;
  return request != FaultRequest::kDriverQuery || !IsStatusKind(rule.kind);
}

bool Matches(const FaultRule& rule, const FaultProbe& probe) {
  if (!AppliesTo(rule, probe.request)) return false;
  if (probe.request == FaultRequest::kOpen) return true;
  return Compares(rule.opcode, probe.opcode) &&
         Compares(rule.service_action, probe.service_action) && Compares(rule.page, probe.page) &&
         Compares(rule.handle, probe.handle);
}

// A rule with a limited number of faults stops counting once they were all given, so that a
// spent rule no longer changes the state.
bool IsSpent(const FaultRule& rule) {
  return rule.times != 0 && rule.seen >= rule.skip + rule.times;
}

}  // namespace

const FaultRule* MatchFault(State& state, const FaultProbe& probe, bool* changed) {
  const FaultRule* fired = nullptr;
  for (FaultRule& rule : state.faults) {
    if (IsSpent(rule) || !Matches(rule, probe)) continue;
    ++rule.seen;
    *changed = true;
    if (fired == nullptr && rule.seen > rule.skip) fired = &rule;
  }
  return fired;
}

bool CheckFaultRule(const FaultRule& rule, const char** reason) {
  const bool status = IsStatusKind(rule.kind);
  if (status && rule.value == 0) {
    *reason = "a status fault needs a non-zero adapter status";
  } else if (rule.kind == FaultKind::kDriver && rule.value == 0) {
    *reason = "a driver fault needs a non-zero system error";
  } else if (rule.request == FaultRequest::kOpen && rule.kind != FaultKind::kDriver) {
    *reason = "a device open can only fail with a system error";
  } else if (rule.request == FaultRequest::kDriverQuery && status) {
    *reason = "a driver query has no status block; use a driver or transfer fault";
  } else if (!IsByteOrAny(rule.opcode)) {
    *reason = "the opcode is one byte (0 to 255, or -1 for any)";
  } else if (!IsByteOrAny(rule.service_action)) {
    *reason = "the service action is one byte (0 to 255, or -1 for any)";
  } else if (!IsByteOrAny(rule.page)) {
    *reason = "the page is one byte (0 to 255, or -1 for any)";
  } else {
    return true;
  }
  return false;
}

}  // namespace emu
