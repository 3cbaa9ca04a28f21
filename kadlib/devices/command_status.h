// The controller's command status list: its long-running commands (rebuilds, resyncs, array
// builds) with their progress. Little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kadlib/kadlib.h"

namespace kad {

#pragma pack(push, 1)

inline constexpr std::size_t kCommandStatusListSize = 2052;
inline constexpr std::size_t kMaxCommandStatusEntries = 64;
inline constexpr std::size_t kCommandStatusEntriesOffset = 4;
inline constexpr std::uint8_t kCommandCompleted = 0;
inline constexpr std::uint8_t kCommandInProgress = 2;
inline constexpr std::uint8_t kCommandFailed = 4;
inline constexpr std::uint16_t kSingleDiskTask = 0xFFFF;

struct CommandStatusEntry {
  std::uint8_t reserved0[4];     // 0
  std::uint16_t arrayId;         // 4: 0xFFFF for a task on a single disk
  std::uint8_t commandCode;      // 6
  std::uint8_t reserved7;        // 7
  std::uint8_t status;           // 8: 0 completed, 2 in progress, 4 failed
  std::uint8_t percentComplete;  // 9
  std::uint8_t reserved10[6];    // 10
  std::uint32_t rebuildHandle;   // 16: read by the rebuild check
  std::uint8_t reserved20[8];    // 20
  std::uint32_t taskHandle;      // 28: read by the task queries
};
static_assert(offsetof(CommandStatusEntry, arrayId) == 4);
static_assert(offsetof(CommandStatusEntry, commandCode) == 6);
static_assert(offsetof(CommandStatusEntry, status) == 8);
static_assert(offsetof(CommandStatusEntry, percentComplete) == 9);
static_assert(offsetof(CommandStatusEntry, rebuildHandle) == 16);
static_assert(offsetof(CommandStatusEntry, taskHandle) == 28);
static_assert(sizeof(CommandStatusEntry) == 32);
static_assert(kCommandStatusEntriesOffset + kMaxCommandStatusEntries * sizeof(CommandStatusEntry) ==
              kCommandStatusListSize);

struct CommandStatusList {
  std::uint8_t reserved0[3];                             // 0
  std::uint8_t entryCount;                               // 3
  CommandStatusEntry entries[kMaxCommandStatusEntries];  // 4
};
static_assert(offsetof(CommandStatusList, entryCount) == 3);
static_assert(offsetof(CommandStatusList, entries) == kCommandStatusEntriesOffset);
static_assert(sizeof(CommandStatusList) == kCommandStatusListSize);

#pragma pack(pop)

// Reads the list into `list` (zeroed first).
StatusCode KadGetCommandStatusList(std::uint8_t ctlrId, CommandStatusList* list);

// The entries the list holds, never more than fit in it.
inline std::span<const CommandStatusEntry> CommandStatusEntries(const CommandStatusList& list) {
  const std::size_t count =
      list.entryCount < kMaxCommandStatusEntries ? list.entryCount : kMaxCommandStatusEntries;
  return {list.entries, count};
}

}  // namespace kad
