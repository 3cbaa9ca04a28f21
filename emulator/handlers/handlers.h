// The command handlers, one small family per file. Each returns the adapter status of the
// command and answers through its Context.
#pragma once

#include "emulator/context.h"

namespace emu {

// inquiry.cpp: standard data and vital product data pages of every target.
Ioasc HandleInquiry(Context& ctx);
// test_unit_ready.cpp
Ioasc HandleTestUnitReady(Context& ctx);
// capacity.cpp: READ CAPACITY (10) and (16) of disks and volumes.
Ioasc HandleReadCapacity10(Context& ctx);
Ioasc HandleReadCapacity16(Context& ctx);
// mode_page.cpp: the controller's settings page 0x25.
Ioasc HandleModeSense6(Context& ctx);
Ioasc HandleModeSense10(Context& ctx);
Ioasc HandleModeSelect6(Context& ctx);
Ioasc HandleModeSelect10(Context& ctx);
// read_buffer.cpp: the BIOS and UEFI images.
Ioasc HandleReadBuffer(Context& ctx);
// timestamp.cpp
Ioasc HandleReportTimestamp(Context& ctx);
Ioasc HandleSetTimestamp(Context& ctx);
// diagnostics.cpp: the enclosure's SES pages.
Ioasc HandleReceiveDiagnostic(Context& ctx);
Ioasc HandleSendDiagnostic(Context& ctx);
// device_status.cpp
Ioasc HandleDeviceStatus(Context& ctx);
// config_views.cpp: query config table, query array config, query command status.
Ioasc HandleQueryConfigTable(Context& ctx);
Ioasc HandleQueryArrayConfig(Context& ctx);
Ioasc HandleQueryCommandStatus(Context& ctx);
// resource_slot.cpp
Ioasc HandleResourceSlotInfo(Context& ctx);
// cache_mode.cpp: 0xD2/0x14, and 0xD2/0x15 which is both the cache mode query (with data) and
// the disk state change (without).
Ioasc HandleChangeCacheParameters(Context& ctx);
Ioasc HandleCacheModeOrDiskState(Context& ctx);
// background_tasks.cpp
Ioasc HandleStopAllBackgroundTasks(Context& ctx);
// battery.cpp
Ioasc HandleBatteryInformation(Context& ctx);
// bad_blocks.cpp
Ioasc HandleQueryBadBlocks(Context& ctx);
// supported_devices.cpp
Ioasc HandleSetAllSupportedDevices(Context& ctx);
// start_array_protection.cpp: 0xF1, action 0 (create an array) and 1 (hot spares).
Ioasc HandleStartArrayProtection(Context& ctx);
// resync_array_protection.cpp: 0xF3.
Ioasc HandleResyncArrayProtection(Context& ctx);
// rebuild_device_data.cpp: 0xF6.
Ioasc HandleRebuildDeviceData(Context& ctx);
// change_array_identifier.cpp: 0xFC, name and order id.
Ioasc HandleChangeArrayIdentifier(Context& ctx);
// change_drive_state.cpp: 0xD2/0x1A, the reclaim of a disk.
Ioasc HandleChangeDriveState(Context& ctx);

// start_stop_unit.cpp
Ioasc HandleStartStopUnit(Context& ctx);
// volume_read.cpp: READ (10) and (16) of volumes.
Ioasc HandleRead10(Context& ctx);
Ioasc HandleRead16(Context& ctx);
// stop_array_protection.cpp: deleting arrays and removing hot spares.
Ioasc HandleStopArrayProtection(Context& ctx);
// write_buffer.cpp: microcode download (mode 7) to the controller or a disk.
Ioasc HandleWriteBuffer(Context& ctx);
// log_sense.cpp: a disk's supported pages and informational exceptions pages.
Ioasc HandleLogSense(Context& ctx);
// redundancy_info.cpp: 0xD2/0x13, a disk's ports with their link rates and SAS addresses.
Ioasc HandleRedundancyInfo(Context& ctx);
// ata_pass_through.cpp: ATA commands to SATA disks through the pipe.
Ioasc HandleAtaPassThrough16(Context& ctx);
// disk_media.cpp: READ and WRITE (10) and (16) of a disk through the pipe.
Ioasc HandleDiskRead10(Context& ctx);
Ioasc HandleDiskRead16(Context& ctx);
Ioasc HandleDiskWrite10(Context& ctx);
Ioasc HandleDiskWrite16(Context& ctx);
// volume_write.cpp: WRITE (10) and (16) of volumes.
Ioasc HandleWrite10(Context& ctx);
Ioasc HandleWrite16(Context& ctx);

}  // namespace emu
