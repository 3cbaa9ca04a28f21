// The operation codes of the command blocks the controller takes, and the service actions that
// select among the commands sharing one opcode (byte 1 of the command block).
#pragma once

#include <cstdint>

namespace wire {

// SCSI commands, through the controller or straight to a disk.
inline constexpr std::uint8_t kOpTestUnitReady = 0x00;
inline constexpr std::uint8_t kOpInquiry = 0x12;
inline constexpr std::uint8_t kOpModeSelect6 = 0x15;
inline constexpr std::uint8_t kOpModeSense6 = 0x1A;
inline constexpr std::uint8_t kOpStartStopUnit = 0x1B;
inline constexpr std::uint8_t kOpReceiveDiagnostic = 0x1C;
inline constexpr std::uint8_t kOpSendDiagnostic = 0x1D;
inline constexpr std::uint8_t kOpReadCapacity10 = 0x25;
inline constexpr std::uint8_t kOpRead10 = 0x28;
inline constexpr std::uint8_t kOpWrite10 = 0x2A;
inline constexpr std::uint8_t kOpWriteBuffer = 0x3B;
inline constexpr std::uint8_t kOpReadBuffer = 0x3C;
inline constexpr std::uint8_t kOpLogSense = 0x4D;
inline constexpr std::uint8_t kOpModeSelect10 = 0x55;
inline constexpr std::uint8_t kOpModeSense10 = 0x5A;
inline constexpr std::uint8_t kOpAtaPassThrough16 = 0x85;
inline constexpr std::uint8_t kOpRead16 = 0x88;
inline constexpr std::uint8_t kOpWrite16 = 0x8A;
inline constexpr std::uint8_t kOpServiceActionIn16 = 0x9E;
inline constexpr std::uint8_t kOpServiceActionOut16 = 0x9F;
inline constexpr std::uint8_t kOpMaintenanceIn = 0xA3;
inline constexpr std::uint8_t kOpMaintenanceOut = 0xA4;

// Service actions of the SCSI opcodes above (the low five bits of byte 1).
inline constexpr std::uint8_t kActionReadCapacity16 = 0x10;  // of kOpServiceActionIn16
inline constexpr std::uint8_t kActionTimestamp = 0x0F;       // of kOpMaintenanceIn/Out
inline constexpr std::uint8_t kScsiServiceActionMask = 0x1F;

// Controller (IOA) commands.
inline constexpr std::uint8_t kOpDeviceStatus = 0xC2;
inline constexpr std::uint8_t kOpQueryConfigTable = 0xC5;
inline constexpr std::uint8_t kOpQueryCommandStatus = 0xCB;
inline constexpr std::uint8_t kOpServiceAction = 0xD2;
inline constexpr std::uint8_t kOpQueryArrayConfig = 0xF0;
inline constexpr std::uint8_t kOpStartArrayProtection = 0xF1;
inline constexpr std::uint8_t kOpStopArrayProtection = 0xF2;
inline constexpr std::uint8_t kOpResyncArrayProtection = 0xF3;
inline constexpr std::uint8_t kOpRebuildDeviceData = 0xF6;
inline constexpr std::uint8_t kOpSetAllSupportedDevices = 0xFB;
inline constexpr std::uint8_t kOpChangeArrayIdentifier = 0xFC;

// Service actions of kOpServiceAction.
inline constexpr std::uint8_t kActionQueryRedundancyInfo = 0x13;
inline constexpr std::uint8_t kActionChangeCacheParameters = 0x14;
// 0x15 is one service action with two commands: with data in it answers the cache mode, without
// data it sets the state of the disk it addresses.
inline constexpr std::uint8_t kActionQueryCacheMode = 0x15;
inline constexpr std::uint8_t kActionSetDiskState = 0x15;
inline constexpr std::uint8_t kActionStopAllTasks = 0x16;
inline constexpr std::uint8_t kActionQueryBadBlocks = 0x17;
inline constexpr std::uint8_t kActionBatteryInformation = 0x18;
inline constexpr std::uint8_t kActionQueryResourceSlotInfo = 0x19;
inline constexpr std::uint8_t kActionChangeDriveState = 0x1A;

// Service actions of kOpStartArrayProtection.
inline constexpr std::uint8_t kActionCreateArray = 0x00;
inline constexpr std::uint8_t kActionConfigureSpares = 0x01;

}  // namespace wire
