// What a command status list entry is about: the object kind and the task kind the task records
// report, from the command code of the request that started the task and whether it runs on an
// array or on a single disk (array_id 0xFFFF).
#pragma once

#include <cstdint>

#include "kadlib/devices/command_status.h"
#include "kadlib/kadlib.h"
#include "wire/opcodes.h"

namespace kad {

struct TaskKinds {
  std::uint32_t
      objectKind;          // kDeviceTypeVirtualDisk, kDeviceTypePhysicalDisk or kDeviceTypeUnknown
  std::uint32_t taskKind;  // kTaskKindNone for a command the library does not know
};

namespace task_kinds_detail {

// Command codes that only ever appear in the command status list: the library never sends them.
inline constexpr std::uint8_t kOpFormatUnit = 0x04;
inline constexpr std::uint8_t kOpMigrate = 0xEF;
inline constexpr std::uint8_t kOpResyncVariant = 0xF4;

struct Row {
  std::uint8_t command;
  TaskKinds singleDisk;
  TaskKinds array;
};

inline constexpr Row kRows[] = {
    {kOpFormatUnit,
     {kDeviceTypePhysicalDisk, kTaskKindFormat},
     {kDeviceTypePhysicalDisk, kTaskKindFormat}},
    {kOpMigrate,
     {kDeviceTypeVirtualDisk, kTaskKindMigrate},
     {kDeviceTypeVirtualDisk, kTaskKindMigrate}},
    {wire::kOpStartArrayProtection,
     {kDeviceTypePhysicalDisk, kTaskKindDiskProtect},
     {kDeviceTypeVirtualDisk, kTaskKindArrayProtect}},
    {wire::kOpStopArrayProtection,
     {kDeviceTypePhysicalDisk, kTaskKindDiskUnprotect},
     {kDeviceTypeVirtualDisk, kTaskKindArrayUnprotect}},
    {wire::kOpResyncArrayProtection,
     {kDeviceTypeVirtualDisk, kTaskKindResync},
     {kDeviceTypeVirtualDisk, kTaskKindResync}},
    {kOpResyncVariant,
     {kDeviceTypeVirtualDisk, kTaskKindResync},
     {kDeviceTypeVirtualDisk, kTaskKindResync}},
    {wire::kOpRebuildDeviceData,
     {kDeviceTypeVirtualDisk, kTaskKindRebuild},
     {kDeviceTypeVirtualDisk, kTaskKindRebuild}},
};

}  // namespace task_kinds_detail

constexpr TaskKinds TaskKindsOf(std::uint8_t command, std::uint16_t arrayId) {
  for (const task_kinds_detail::Row& row : task_kinds_detail::kRows) {
    if (row.command == command) return arrayId == kSingleDiskTask ? row.singleDisk : row.array;
  }
  return {kDeviceTypeUnknown, kTaskKindNone};
}

}  // namespace kad
