// In-process control of an installation's emulated ports: what `dravo-emu fault`, `tick`,
// `counters` and `show` do, for tests that drive the library in the same process. Every call
// names the installation by its directory and works through the same view of each port as the
// device backend (registry.h), so request counts not yet written are included.
//
// Each returns true, or false with `*error` set (no state file for the port, a state that cannot
// be read or written, a rule or an edit that is not consistent).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "emulator/state.h"

namespace emu {

// The ports with a state file, in ascending order.
std::vector<int> EmulatedPorts(const std::string& install_dir);

bool ReadState(const std::string& install_dir, int port, State* state, std::string* error);

// Applies `edit` to the port's state; the edited state is completed (state_check.h) and must be
// consistent, else nothing changes.
bool ModifyState(const std::string& install_dir, int port, const std::function<void(State&)>& edit,
                 std::string* error);

bool AddFault(const std::string& install_dir, int port, const FaultRule& rule, std::string* error);
bool ClearFaults(const std::string& install_dir, int port, std::string* error);

// Advances the clock of every emulated port by `ticks` seconds.
bool Tick(const std::string& install_dir, std::uint64_t ticks, std::string* error);

// The port's queued events with a sequence number above `after`, oldest first, and in `*newest`
// the sequence number of the newest event the device recorded (0: none yet).
bool ReadEvents(const std::string& install_dir, int port, std::uint32_t after,
                std::vector<ControllerEvent>* events, std::uint32_t* newest, std::string* error);

bool ReadCounters(const std::string& install_dir, int port, std::vector<Counter>* counters,
                  std::string* error);
bool ResetCounters(const std::string& install_dir, int port, std::string* error);

}  // namespace emu
