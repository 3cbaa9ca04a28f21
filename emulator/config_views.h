// The controller's descriptions of itself, built from the state on every query: the
// configuration table, the array configuration data and the command status list.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "emulator/ioasc.h"
#include "emulator/state.h"

namespace emu {

// The configuration table (4176 bytes): the controller's own entry first (type 1, handle
// 0xFFFFFFFF), the enclosure (type 1), one entry per disk (type 0), one per volume (type 2).
Bytes BuildConfigTable(const State& state);

// The array configuration data: a header, the capability record, one device record per disk and
// one array record per array, every flag derived from the state. Header byte 2 carries the
// low byte of the configuration sequence, so a copy taken before a change differs from the
// current data even when the change was undone.
Bytes BuildArrayConfig(const State& state);

// A record of a returned array configuration that carries the issue_cmd mark.
struct MarkedRecord {
  std::uint16_t type = 0;
  std::uint8_t cmd_flags = 0;
  std::uint32_t handle = 0;  // res_handle of the record
  std::uint16_t array_id = 0;
};

// Checks the array configuration a change request sends back: it must equal the current data
// byte for byte, except the cmd_flags of array and device records. kGood with the records that
// carry issue_cmd, kInvalidParameterList for a malformed block, kCommandSequenceError for a copy
// of an older configuration.
Ioasc ReadMarkedConfig(const State& state, std::span<const std::uint8_t> sent,
                       std::vector<MarkedRecord>* marked);

// The command status list (2052 bytes): one 32-byte entry per background task.
Bytes BuildCommandStatus(const State& state);

}  // namespace emu
