// Request counters: every request is counted under a key made of its kind, its opcode and its
// service action, so that tests and `dravo-emu counters` can see what a command sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/state.h"

namespace emu {

enum class CounterKind : std::uint8_t {
  kScsi = 0,  // request type 0
  kIoa = 1,   // request type 1
  kPd = 5,    // request type 5
  kDriverQuery = 0x10,
  kOpen = 0x20,      // device opens
  kRejected = 0x30,  // packets refused before a command was looked at
};

constexpr std::uint32_t CounterKey(CounterKind kind, std::uint8_t opcode = 0,
                                   std::int16_t service_action = -1) {
  return static_cast<std::uint32_t>(kind) << 24 | static_cast<std::uint32_t>(opcode) << 16 |
         (service_action < 0 ? 0xFFFFu : static_cast<std::uint32_t>(service_action));
}

// For example "scsi 0x12 INQUIRY" or "ioa 0xD2/0x19 QUERY RESOURCE SLOT INFO".
std::string CounterName(std::uint32_t key);

// Adds `n` to the counter `key`, keeping the list sorted by key.
void AddCount(std::vector<Counter>& counters, std::uint32_t key, std::uint64_t n);

std::uint64_t CountOf(const std::vector<Counter>& counters, std::uint32_t key);

}  // namespace emu
