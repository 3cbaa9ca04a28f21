// What a command status list entry is about: the object kind and the task kind the task records
// report, from the command code of the request that started the task and whether it runs on an
// array or on a single disk (array_id 0xFFFF).
#pragma once

#include <cstdint>

#include "kadlib/devices/command_status.h"
#include "kadlib/kadlib.h"

namespace kad {

struct TaskKinds {
  std::uint32_t
      objectKind;          // kDeviceTypeVirtualDisk, kDeviceTypePhysicalDisk or kDeviceTypeUnknown
  std::uint32_t taskKind;  // 0 for a command the library does not know
};

namespace task_kinds_detail {

struct Row {
  std::uint8_t command;
  TaskKinds singleDisk;
  TaskKinds array;
};

inline constexpr Row kRows[] = {
    {0x04, {kDeviceTypePhysicalDisk, 1}, {kDeviceTypePhysicalDisk, 1}},  // format
    {0xEF, {kDeviceTypeVirtualDisk, 7}, {kDeviceTypeVirtualDisk, 7}},
    {0xF1, {kDeviceTypePhysicalDisk, 8}, {kDeviceTypeVirtualDisk, 2}},  // start array protection
    {0xF2, {kDeviceTypePhysicalDisk, 9}, {kDeviceTypeVirtualDisk, 3}},  // stop array protection
    {0xF3, {kDeviceTypeVirtualDisk, 4}, {kDeviceTypeVirtualDisk, 4}},   // resync
    {0xF4, {kDeviceTypeVirtualDisk, 4}, {kDeviceTypeVirtualDisk, 4}},
    {0xF6, {kDeviceTypeVirtualDisk, 6}, {kDeviceTypeVirtualDisk, 6}},  // rebuild
};

}  // namespace task_kinds_detail

constexpr TaskKinds TaskKindsOf(std::uint8_t command, std::uint16_t arrayId) {
  for (const task_kinds_detail::Row& row : task_kinds_detail::kRows) {
    if (row.command == command) return arrayId == kSingleDiskTask ? row.singleDisk : row.array;
  }
  return {kDeviceTypeUnknown, 0};
}

}  // namespace kad
