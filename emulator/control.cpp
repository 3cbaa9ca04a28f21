#include "emulator/control.h"

#include "emulator/clock.h"
#include "emulator/events.h"
#include "emulator/faults.h"
#include "emulator/paths.h"
#include "emulator/registry.h"
#include "emulator/state_check.h"

namespace emu {
namespace {

// The range check comes first, so HasStateFile is asked just about ports from 0 to kPortCount - 1.
bool HasPort(const std::string& dir, int port, std::string* error) {
  if (port >= 0 && port < kPortCount && HasStateFile(dir, port)) return true;
  *error = "no emulated controller at port " + std::to_string(port) + " in " + dir;
  return false;
}

// Reports whether the transaction went through, not what the action returned: an action that
// changes nothing still makes this true.
bool Run(const std::string& dir, int port, const PortState::Action& action, std::string* error) {
  return HasPort(dir, port, error) &&
         FilePort(dir, port)->Transact(action, error) == platform::kErrorNone;
}

}  // namespace

std::vector<int> EmulatedPorts(const std::string& install_dir) {
  std::vector<int> ports;
  for (int port = 0; port < kPortCount; ++port) {
    if (HasStateFile(install_dir, port)) ports.push_back(port);
  }
  return ports;
}

bool ReadState(const std::string& install_dir, int port, State* state, std::string* error) {
  return HasPort(install_dir, port, error) &&
         FilePort(install_dir, port)->Snapshot(state, error) == platform::kErrorNone;
}

bool ModifyState(const std::string& install_dir, int port, const std::function<void(State&)>& edit,
                 std::string* error) {
  bool consistent = true;
  const bool ran = Run(
      install_dir, port,
      [&](State& state) {
        State edited = state;
        edit(edited);
        CompleteState(edited);
        if (!CheckState(edited, error)) {
          consistent = false;
          return false;
        }
        state = std::move(edited);
        return true;
      },
      error);
  return ran && consistent;
}

bool ReadEvents(const std::string& install_dir, int port, std::uint32_t after,
                std::vector<ControllerEvent>* events, std::uint32_t* newest, std::string* error) {
  return Run(
      install_dir, port,
      [&](State& state) {
        *events = EventsAfter(state, after);
        *newest = state.event_sequence;
        return false;
      },
      error);
}

// The rule is checked before the port is looked up, so a bad rule is reported first even when the
// port does not exist.
bool AddFault(const std::string& install_dir, int port, const FaultRule& rule, std::string* error) {
  const char* reason = nullptr;
  if (!CheckFaultRule(rule, &reason)) {
    *error = reason;
    return false;
  }
  return Run(
      install_dir, port,
      [&](State& state) {
        state.faults.push_back(rule);
        return true;
      },
      error);
}

bool ClearFaults(const std::string& install_dir, int port, std::string* error) {
  return Run(
      install_dir, port,
      [](State& state) {
        // With no rules to clear, the action reports no change and the call still succeeds.
        const bool had = !state.faults.empty();
        state.faults.clear();
        return had;
      },
      error);
}

// Ports are advanced one by one in ascending order, each in its own transaction, and the first
// failure ends the loop. Ports handled before it have already moved on.
bool Tick(const std::string& install_dir, std::uint64_t ticks, std::string* error) {
  const std::vector<int> ports = EmulatedPorts(install_dir);
  if (ports.empty()) {
    *error = "no emulated controller in " + install_dir;
    return false;
  }
  for (int port : ports) {
    if (!Run(
            install_dir, port,
            [&](State& state) {
              AdvanceClock(state, ticks);
              // Zero ticks still visits each port but reports no change.
              return ticks != 0;
            },
            error))
      return false;
  }
  return true;
}

bool ReadCounters(const std::string& install_dir, int port, std::vector<Counter>* counters,
                  std::string* error) {
  State state;
  if (!ReadState(install_dir, port, &state, error)) return false;
  *counters = std::move(state.counters);
  return true;
}

bool ResetCounters(const std::string& install_dir, int port, std::string* error) {
  return HasPort(install_dir, port, error) &&
         FilePort(install_dir, port)->ResetCounters(error) == platform::kErrorNone;
}

}  // namespace emu
