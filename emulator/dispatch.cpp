#include "emulator/dispatch.h"

#include "emulator/handlers/handlers.h"

namespace emu {
namespace {

constexpr std::uint8_t kDirect = kViaScsi | kViaPd;  // SCSI commands a disk also takes by pipe

constexpr Command kCommands[] = {
    // SCSI commands.
    {0x00, kNoServiceAction, kDirect, kToAny, DataFlow::kNone, HandleTestUnitReady,
     "TEST UNIT READY"},
    {0x12, kNoServiceAction, kDirect, kToAny, DataFlow::kIn, HandleInquiry, "INQUIRY"},
    {0x15, kNoServiceAction, kViaScsi, kToController, DataFlow::kOut, HandleModeSelect6,
     "MODE SELECT (6)"},
    {0x1A, kNoServiceAction, kViaScsi, kToController, DataFlow::kIn, HandleModeSense6,
     "MODE SENSE (6)"},
    {0x1B, kNoServiceAction, kViaScsi, kToVolume, DataFlow::kNone, HandleStartStopUnit,
     "START STOP UNIT"},
    {0x1C, kNoServiceAction, kViaScsi, kToEnclosure, DataFlow::kIn, HandleReceiveDiagnostic,
     "RECEIVE DIAGNOSTIC RESULTS"},
    {0x1D, kNoServiceAction, kViaScsi, kToEnclosure, DataFlow::kOut, HandleSendDiagnostic,
     "SEND DIAGNOSTIC"},
    {0x25, kNoServiceAction, kDirect, kToDisk | kToVolume, DataFlow::kIn, HandleReadCapacity10,
     "READ CAPACITY (10)"},
    {0x28, kNoServiceAction, kViaScsi, kToVolume, DataFlow::kIn, HandleRead10, "READ (10)"},
    {0x2A, kNoServiceAction, kViaScsi, kToVolume, DataFlow::kOut, HandleWrite10, "WRITE (10)"},
    {0x28, kNoServiceAction, kViaPd, kToDisk, DataFlow::kIn, HandleDiskRead10, "READ (10)"},
    {0x2A, kNoServiceAction, kViaPd, kToDisk, DataFlow::kOut, HandleDiskWrite10, "WRITE (10)"},
    {0x3B, kNoServiceAction, kViaScsi, kToController | kToDisk, DataFlow::kOut, HandleWriteBuffer,
     "WRITE BUFFER"},
    {0x3C, kNoServiceAction, kViaScsi, kToController, DataFlow::kIn, HandleReadBuffer,
     "READ BUFFER"},
    {0x4D, kNoServiceAction, kDirect, kToDisk, DataFlow::kIn, HandleLogSense, "LOG SENSE"},
    {0x55, kNoServiceAction, kViaScsi, kToController, DataFlow::kOut, HandleModeSelect10,
     "MODE SELECT (10)"},
    {0x5A, kNoServiceAction, kViaScsi, kToController, DataFlow::kIn, HandleModeSense10,
     "MODE SENSE (10)"},
    {0x85, kNoServiceAction, kViaPd, kToDisk, DataFlow::kAny, HandleAtaPassThrough16,
     "ATA PASS-THROUGH (16)"},
    {0x88, kNoServiceAction, kViaScsi, kToVolume, DataFlow::kIn, HandleRead16, "READ (16)"},
    {0x8A, kNoServiceAction, kViaScsi, kToVolume, DataFlow::kOut, HandleWrite16, "WRITE (16)"},
    {0x88, kNoServiceAction, kViaPd, kToDisk, DataFlow::kIn, HandleDiskRead16, "READ (16)"},
    {0x8A, kNoServiceAction, kViaPd, kToDisk, DataFlow::kOut, HandleDiskWrite16, "WRITE (16)"},
    {0x9E, 0x10, kDirect, kToDisk | kToVolume, DataFlow::kIn, HandleReadCapacity16,
     "READ CAPACITY (16)"},
    {0xA3, 0x0F, kViaScsi, kToController, DataFlow::kIn, HandleReportTimestamp, "REPORT TIMESTAMP"},
    {0xA4, 0x0F, kViaScsi, kToController, DataFlow::kOut, HandleSetTimestamp, "SET TIMESTAMP"},
    // Controller (IOA) commands.
    {0xC2, kNoServiceAction, kViaIoa, kToAny, DataFlow::kIn, HandleDeviceStatus, "DEVICE STATUS"},
    {0xC5, kNoServiceAction, kViaIoa, kToController, DataFlow::kIn, HandleQueryConfigTable,
     "QUERY CONFIG TABLE"},
    {0xCB, kNoServiceAction, kViaIoa, kToController, DataFlow::kIn, HandleQueryCommandStatus,
     "QUERY COMMAND STATUS"},
    {0xD2, 0x13, kViaIoa, kToController, DataFlow::kIn, HandleRedundancyInfo,
     "QUERY REDUNDANCY INFO"},
    {0xD2, 0x14, kViaIoa, kToController, DataFlow::kNone, HandleChangeCacheParameters,
     "CHANGE CACHE PARAMETERS"},
    {0xD2, 0x15, kViaIoa, kToController, DataFlow::kAny, HandleCacheModeOrDiskState,
     "QUERY CACHE MODE / SET DISK STATE"},
    {0xD2, 0x16, kViaIoa, kToController, DataFlow::kNone, HandleStopAllBackgroundTasks,
     "STOP ALL BACKGROUND TASKS"},
    {0xD2, 0x17, kViaIoa, kToVolume, DataFlow::kIn, HandleQueryBadBlocks, "QUERY BAD BLOCKS"},
    {0xD2, 0x18, kViaIoa, kToController, DataFlow::kIn, HandleBatteryInformation,
     "BATTERY INFORMATION"},
    {0xD2, 0x19, kViaIoa, kToController, DataFlow::kIn, HandleResourceSlotInfo,
     "QUERY RESOURCE SLOT INFO"},
    {0xD2, 0x1A, kViaIoa, kToController, DataFlow::kNone, HandleChangeDriveState,
     "CHANGE DRIVE STATE"},
    {0xF0, kNoServiceAction, kViaIoa, kToController, DataFlow::kIn, HandleQueryArrayConfig,
     "QUERY ARRAY CONFIG"},
    {0xF1, kNoServiceAction, kViaIoa, kToController, DataFlow::kOut, HandleStartArrayProtection,
     "START ARRAY PROTECTION"},
    {0xF2, kNoServiceAction, kViaIoa, kToController, DataFlow::kOut, HandleStopArrayProtection,
     "STOP ARRAY PROTECTION"},
    {0xF3, kNoServiceAction, kViaIoa, kToController, DataFlow::kOut, HandleResyncArrayProtection,
     "RESYNC ARRAY PROTECTION"},
    {0xF6, kNoServiceAction, kViaIoa, kToController, DataFlow::kOut, HandleRebuildDeviceData,
     "REBUILD DEVICE DATA"},
    {0xFB, kNoServiceAction, kViaIoa, kToController, DataFlow::kNone, HandleSetAllSupportedDevices,
     "SET ALL SUPPORTED DEVICES"},
    {0xFC, kNoServiceAction, kViaIoa, kToController, DataFlow::kNone, HandleChangeArrayIdentifier,
     "CHANGE ARRAY IDENTIFIER"},
};

bool Matches(const Command& c, std::uint8_t type, std::uint8_t opcode, std::int16_t sa) {
  return c.opcode == opcode && (c.service_action == kNoServiceAction || c.service_action == sa) &&
         (c.via & (1u << type)) != 0;
}

}  // namespace

std::int16_t ServiceActionOf(std::span<const std::uint8_t> cdb) {
  switch (cdb[0]) {
    case 0xD2:
      return cdb[1];
    case 0x9E:
    case 0x9F:
    case 0xA3:
    case 0xA4:
      return static_cast<std::int16_t>(cdb[1] & 0x1F);
    default:
      return kNoServiceAction;
  }
}

Lookup FindCommand(std::uint8_t type, std::span<const std::uint8_t> cdb, TargetKind kind,
                   const Command** command) {
  const std::int16_t sa = ServiceActionOf(cdb);
  bool known = false;
  for (const Command& c : kCommands) {
    if (!Matches(c, type, cdb[0], sa)) continue;
    known = true;
    if ((c.targets & static_cast<std::uint8_t>(kind)) != 0) {
      *command = &c;
      return Lookup::kFound;
    }
  }
  return known ? Lookup::kWrongTarget : Lookup::kUnknownCommand;
}

const char* CommandName(std::uint8_t type, std::uint8_t opcode, std::int16_t service_action) {
  for (const Command& c : kCommands) {
    if (type < 8 && Matches(c, type, opcode, service_action)) return c.name;
  }
  return nullptr;
}

}  // namespace emu
