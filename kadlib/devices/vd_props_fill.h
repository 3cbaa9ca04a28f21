// Filling a VdProps record, shared by the properties of one virtual disk (index 15) and of all
// (index 16): what the array record gives, the member disks, the volume's capacity and state, and
// the last steps (driver statistics, RAID 1 for two-disk RAID 10, the boot volume).
#pragma once

#include <cstdint>

#include "wire/array_config_records.h"
#include "kadlib/kadlib.h"
#include "wire/config_table.h"
#include "kadlib/transport/driver_statistics.h"

namespace kad {

// resHandle, stripeSize, arrayId, raidLevel, spareProtected, vdName and the copies of the array
// record's bytes 28-59. 0x1000000A, with "ERROR : Invalid VD resource handle" in the log, for a
// record without a valid volume handle (nothing filled then).
StatusCode FillVdFromArrayRecord(const wire::ArrayRecord& array, VdProps* props);

// The word at offset 110: byte 13 of the volume's table entry times 256, plus byte 14.
std::uint16_t VdConfigEntryWord(const wire::ConfigEntry& entry);

// Appends the disk to the member list unless it already holds eight; a disk whose slot cannot be
// told is left out.
void AddVdMember(std::uint8_t ctlrId, std::uint32_t diskHandle, VdProps* props);

// maxLba (in both places), blockLength and vdState of the volume `props->resHandle`. Reads that
// fail leave the fields zero (state 0, optimal).
void FillVdVolumeDetails(std::uint8_t ctlrId, VdProps* props);

// The words of the driver statistics (when they were read and vdId is below eight), raidLevel 1
// for RAID 10 over two disks, and bootVd.
void FinishVdProps(const DriverStatistics* statistics, std::uint16_t bootArrayId, VdProps* props);

}  // namespace kad
