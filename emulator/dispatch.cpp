/*
 * Maps a request to its handler through one constant table, searched from top to bottom. A command
 * block is first reduced to its opcode and service action, then compared with each row together
 * with the request type, and the target is tested last. This order lets a lookup tell an unknown
 * command from a known one sent to the wrong kind of target. The counters use the same matching to
 * print names, but without a target. The data direction is only recorded in the rows; the lookup
 * does not enforce it.
 */
#include "emulator/dispatch.h"

#include "emulator/handlers/handlers.h"
#include "wire/opcodes.h"

namespace emu {
namespace {

// Rows with this mask use the same handler for both request types, so the handler must cope with
// either route.
constexpr std::uint8_t kDirect = kViaScsi | kViaPd;  // SCSI commands a disk also takes by pipe

// The first row that fits wins. An opcode may appear more than once when its rows differ in
// service action, request type or target, as READ (10) does for volumes and disks. A row with
// kNoServiceAction accepts whatever service action the block yields, so placing one above a
// specific row for the same opcode, route and target would hide the specific one.
constexpr Command kCommands[] = {
    // SCSI commands.
    {wire::kOpTestUnitReady, kNoServiceAction, kDirect, kToAny, DataFlow::kNone,
     HandleTestUnitReady, "TEST UNIT READY"},
    {wire::kOpInquiry, kNoServiceAction, kDirect, kToAny, DataFlow::kIn, HandleInquiry, "INQUIRY"},
    {wire::kOpModeSelect6, kNoServiceAction, kViaScsi, kToController, DataFlow::kOut,
     HandleModeSelect6, "MODE SELECT (6)"},
    {wire::kOpModeSense6, kNoServiceAction, kViaScsi, kToController, DataFlow::kIn,
     HandleModeSense6, "MODE SENSE (6)"},
    {wire::kOpStartStopUnit, kNoServiceAction, kViaScsi, kToVolume, DataFlow::kNone,
     HandleStartStopUnit, "START STOP UNIT"},
    {wire::kOpReceiveDiagnostic, kNoServiceAction, kViaScsi, kToEnclosure, DataFlow::kIn,
     HandleReceiveDiagnostic, "RECEIVE DIAGNOSTIC RESULTS"},
    {wire::kOpSendDiagnostic, kNoServiceAction, kViaScsi, kToEnclosure, DataFlow::kOut,
     HandleSendDiagnostic, "SEND DIAGNOSTIC"},
    {wire::kOpReadCapacity10, kNoServiceAction, kDirect, kToDisk | kToVolume, DataFlow::kIn,
     HandleReadCapacity10, "READ CAPACITY (10)"},
    {wire::kOpRead10, kNoServiceAction, kViaScsi, kToVolume, DataFlow::kIn, HandleRead10,
     "READ (10)"},
    {wire::kOpWrite10, kNoServiceAction, kViaScsi, kToVolume, DataFlow::kOut, HandleWrite10,
     "WRITE (10)"},
    {wire::kOpRead10, kNoServiceAction, kViaPd, kToDisk, DataFlow::kIn, HandleDiskRead10,
     "READ (10)"},
    {wire::kOpWrite10, kNoServiceAction, kViaPd, kToDisk, DataFlow::kOut, HandleDiskWrite10,
     "WRITE (10)"},
    {wire::kOpWriteBuffer, kNoServiceAction, kViaScsi, kToController | kToDisk, DataFlow::kOut,
     HandleWriteBuffer, "WRITE BUFFER"},
    {wire::kOpReadBuffer, kNoServiceAction, kViaScsi, kToController, DataFlow::kIn,
     HandleReadBuffer, "READ BUFFER"},
    {wire::kOpLogSense, kNoServiceAction, kDirect, kToDisk, DataFlow::kIn, HandleLogSense,
     "LOG SENSE"},
    {wire::kOpModeSelect10, kNoServiceAction, kViaScsi, kToController, DataFlow::kOut,
     HandleModeSelect10, "MODE SELECT (10)"},
    {wire::kOpModeSense10, kNoServiceAction, kViaScsi, kToController, DataFlow::kIn,
     HandleModeSense10, "MODE SENSE (10)"},
    {wire::kOpAtaPassThrough16, kNoServiceAction, kViaPd, kToDisk, DataFlow::kAny,
     HandleAtaPassThrough16, "ATA PASS-THROUGH (16)"},
    {wire::kOpRead16, kNoServiceAction, kViaScsi, kToVolume, DataFlow::kIn, HandleRead16,
     "READ (16)"},
    {wire::kOpWrite16, kNoServiceAction, kViaScsi, kToVolume, DataFlow::kOut, HandleWrite16,
     "WRITE (16)"},
    {wire::kOpRead16, kNoServiceAction, kViaPd, kToDisk, DataFlow::kIn, HandleDiskRead16,
     "READ (16)"},
    {wire::kOpWrite16, kNoServiceAction, kViaPd, kToDisk, DataFlow::kOut, HandleDiskWrite16,
     "WRITE (16)"},
    {wire::kOpServiceActionIn16, wire::kActionReadCapacity16, kDirect, kToDisk | kToVolume,
     DataFlow::kIn, HandleReadCapacity16, "READ CAPACITY (16)"},
    {wire::kOpMaintenanceIn, wire::kActionTimestamp, kViaScsi, kToController, DataFlow::kIn,
     HandleReportTimestamp, "REPORT TIMESTAMP"},
    {wire::kOpMaintenanceOut, wire::kActionTimestamp, kViaScsi, kToController, DataFlow::kOut,
     HandleSetTimestamp, "SET TIMESTAMP"},
    // Controller (IOA) commands.
    {wire::kOpDeviceStatus, kNoServiceAction, kViaIoa, kToAny, DataFlow::kIn, HandleDeviceStatus,
     "DEVICE STATUS"},
    {wire::kOpQueryConfigTable, kNoServiceAction, kViaIoa, kToController, DataFlow::kIn,
     HandleQueryConfigTable, "QUERY CONFIG TABLE"},
    {wire::kOpQueryCommandStatus, kNoServiceAction, kViaIoa, kToController, DataFlow::kIn,
     HandleQueryCommandStatus, "QUERY COMMAND STATUS"},
    {wire::kOpServiceAction, wire::kActionQueryRedundancyInfo, kViaIoa, kToController,
     DataFlow::kIn, HandleRedundancyInfo, "QUERY REDUNDANCY INFO"},
    {wire::kOpServiceAction, wire::kActionChangeCacheParameters, kViaIoa, kToController,
     DataFlow::kNone, HandleChangeCacheParameters, "CHANGE CACHE PARAMETERS"},
    {wire::kOpServiceAction, wire::kActionQueryCacheMode, kViaIoa, kToController, DataFlow::kAny,
     HandleCacheModeOrDiskState, "QUERY CACHE MODE / SET DISK STATE"},
    {wire::kOpServiceAction, wire::kActionStopAllTasks, kViaIoa, kToController, DataFlow::kNone,
     HandleStopAllBackgroundTasks, "STOP ALL BACKGROUND TASKS"},
    {wire::kOpServiceAction, wire::kActionQueryBadBlocks, kViaIoa, kToVolume, DataFlow::kIn,
     HandleQueryBadBlocks, "QUERY BAD BLOCKS"},
    {wire::kOpServiceAction, wire::kActionBatteryInformation, kViaIoa, kToController, DataFlow::kIn,
     HandleBatteryInformation, "BATTERY INFORMATION"},
    {wire::kOpServiceAction, wire::kActionQueryResourceSlotInfo, kViaIoa, kToController,
     DataFlow::kIn, HandleResourceSlotInfo, "QUERY RESOURCE SLOT INFO"},
    {wire::kOpServiceAction, wire::kActionChangeDriveState, kViaIoa, kToController, DataFlow::kNone,
     HandleChangeDriveState, "CHANGE DRIVE STATE"},
    {wire::kOpQueryArrayConfig, kNoServiceAction, kViaIoa, kToController, DataFlow::kIn,
     HandleQueryArrayConfig, "QUERY ARRAY CONFIG"},
    {wire::kOpStartArrayProtection, kNoServiceAction, kViaIoa, kToController, DataFlow::kOut,
     HandleStartArrayProtection, "START ARRAY PROTECTION"},
    {wire::kOpStopArrayProtection, kNoServiceAction, kViaIoa, kToController, DataFlow::kOut,
     HandleStopArrayProtection, "STOP ARRAY PROTECTION"},
    {wire::kOpResyncArrayProtection, kNoServiceAction, kViaIoa, kToController, DataFlow::kOut,
     HandleResyncArrayProtection, "RESYNC ARRAY PROTECTION"},
    {wire::kOpRebuildDeviceData, kNoServiceAction, kViaIoa, kToController, DataFlow::kOut,
     HandleRebuildDeviceData, "REBUILD DEVICE DATA"},
    {wire::kOpSetAllSupportedDevices, kNoServiceAction, kViaIoa, kToController, DataFlow::kNone,
     HandleSetAllSupportedDevices, "SET ALL SUPPORTED DEVICES"},
    {wire::kOpChangeArrayIdentifier, kNoServiceAction, kViaIoa, kToController, DataFlow::kNone,
     HandleChangeArrayIdentifier, "CHANGE ARRAY IDENTIFIER"},
};

// The type is used as a shift count, so it must be below 32, the width of the shifted value. The
// via mask has eight bits, so types from 8 upwards match no row. For type 5 the bit tested is 1 <<
// 5 = 0x20.
bool Matches(const Command& c, std::uint8_t type, std::uint8_t opcode, std::int16_t sa) {
  return c.opcode == opcode && (c.service_action == kNoServiceAction || c.service_action == sa) &&
         (c.via & (1u << type)) != 0;
}

}  // namespace

// The block must hold at least one byte, and two for the opcodes that carry a service action,
// because the length is not checked here.
std::int16_t ServiceActionOf(std::span<const std::uint8_t> cdb) {
  switch (cdb[0]) {
    case wire::kOpServiceAction:
      // This opcode uses the whole second byte. The result is 0 to 255 and cannot be mistaken for
      // kNoServiceAction, which is -1.
      return cdb[1];
    case wire::kOpServiceActionIn16:
    case wire::kOpServiceActionOut16:
    case wire::kOpMaintenanceIn:
    case wire::kOpMaintenanceOut:
      // The SCSI opcodes share this byte with other bits, so it is masked; otherwise a stray bit
      // would make the row comparison miss.
      return static_cast<std::int16_t>(cdb[1] & wire::kScsiServiceActionMask);
    default:
      return kNoServiceAction;
  }
}

// On success the command points at a row of the constant table, which lives as long as the
// program. On the other two results it is left untouched, so callers must look at the result
// first.
Lookup FindCommand(std::uint8_t type, std::span<const std::uint8_t> cdb, TargetKind kind,
                   const Command** command) {
  const std::int16_t sa = ServiceActionOf(cdb);
  // Remembers that a row fitted in everything but the target, which decides between the two
  // failure results.
  bool known = false;
  for (const Command& c : kCommands) {
    if (!Matches(c, type, cdb[0], sa)) continue;
    known = true;
    // A row with the wrong target does not end the search, since a later row may serve the same
    // command for this target. TargetKind values act as mask bits here.
    if ((c.targets & static_cast<std::uint8_t>(kind)) != 0) {
      *command = &c;
      return Lookup::kFound;
    }
  }
  // READ (10) sent as a SCSI request to a disk fits the volume row but not its target, and the
  // disk row wants the other request type, so the answer is kWrongTarget. A MAINTENANCE IN block
  // with a service action that has no row gives kUnknownCommand.
  return known ? Lookup::kWrongTarget : Lookup::kUnknownCommand;
}

// Targets are ignored, so when several rows fit, the name of the first is returned. An opcode
// whose rows all need a service action yields null when called with kNoServiceAction.
const char* CommandName(std::uint8_t type, std::uint8_t opcode, std::int16_t service_action) {
  for (const Command& c : kCommands) {
    // The type can come from a counter key rather than a real request, so it is bounded before
    // Matches shifts by it. A type of 8 or more could not fit the eight-bit mask anyway.
    if (type < 8 && Matches(c, type, opcode, service_action)) return c.name;
  }
  return nullptr;
}

}  // namespace emu
