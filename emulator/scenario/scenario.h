// Scenarios: named starting states of an installation, written as JSON.
//
//   {
//     "description": "...",
//     "controllers": [
//       { "port": 0,
//         "controller": { ...fields of Controller..., "boot_array": 0 },
//         "enclosure": { ... },
//         "disks": [ { "slot": 0, "vendor": "...", ... } ],
//         "arrays": [ { "id": 0, "raid_code": "0xA0", "members": [0, 1],
//                       "partitions": [ { "type": "0x07", "blocks": 409600 } ] } ],
//         "tasks": [ { "command": "0xF6", "array_id": 0, "disk": 3, "elapsed": 40 } ],
//         "faults": [ ... ] } ] }
//
// Every key inside a controller is a field of the state (state.h), with these additions that
// speak in slots and array ids instead of handles: an array's "members" (slots), a task's
// "disk" (slot), the controller's "boot_array" (the array whose volume boots) and an array's
// "partitions" (a master boot record written to its first sector; each partition starts where
// the previous one ends, the first at block 2048). What a scenario leaves out takes the
// defaults of state.h or is derived (state_check.h).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/state.h"

namespace emu {

struct EmbeddedScenario {
  const char* name;
  const char* json;
};

// The scenarios built into the program (emulator/scenarios/*.json), by name.
std::span<const EmbeddedScenario> EmbeddedScenarios();

// One complete, checked state per controller, in the file's order.
bool ParseScenario(std::string_view json, std::vector<State>* states, std::string* error);

// `scenario` is the name of an embedded scenario, the path of a scenario file, or "none" (an
// installation without controllers).
bool LoadScenario(const std::string& scenario, std::vector<State>* states, std::string* error);

}  // namespace emu
