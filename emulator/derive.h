// Lookups in the state and the conditions the firmware derives from it: array health, volume
// capacity, the candidate bits of the array configuration, the device status bits. Every answer
// is computed from these on demand, so changing the state changes every view of it at once.
#pragma once

#include <array>
#include <cstdint>

#include "emulator/state.h"

namespace emu {

const Disk* FindDisk(const State& state, std::uint32_t handle);
Disk* FindDisk(State& state, std::uint32_t handle);
const Disk* FindDiskInSlot(const State& state, std::uint8_t slot);
const Array* FindArray(const State& state, std::uint16_t id);
Array* FindArray(State& state, std::uint16_t id);
// The active array whose volume has `handle`.
const Array* FindVolume(const State& state, std::uint32_t handle);
Array* FindVolume(State& state, std::uint32_t handle);
// The array that lists the disk as a member, or null.
const Array* ArrayOfDisk(const State& state, std::uint32_t handle);

inline bool IsActiveArray(const Array& array) { return array.id < wire::kFirstInactiveArrayId; }
// An active array whose volume the controller has brought up: until then neither the config
// table nor the array's record names a volume handle.
inline bool HasVolume(const State& state, const Array& array) {
  return IsActiveArray(array) && array.visible_at <= state.clock;
}

// Members whose data the array can do without (0 for RAID 0).
int FaultTolerance(const Array& array);
// Members that hold data rather than redundancy.
int DataMembers(const Array& array);
std::uint64_t VolumeBlocks(const Array& array);
// The block size of the array's members (512 when no member is known).
std::uint32_t VolumeBlockSize(const State& state, const Array& array);

enum class ArrayCondition { kOptimal, kDegraded, kRebuilding, kFailed };
ArrayCondition ConditionOf(const State& state, const Array& array);

// The task in progress on the array, or null.
const Task* RunningTask(const State& state, std::uint16_t array_id);
// True while a rebuild task runs onto the disk.
bool IsRebuildTarget(const State& state, std::uint32_t disk_handle);

// Active, in no array and no hot spare: free for a new array or as a spare.
bool IsFreeDisk(const State& state, const Disk& disk);
// The disk (free or a hot spare) can replace the missing member of the degraded array.
bool CanRebuildInto(const State& state, const Disk& disk, const Array& array);
bool IsRebuildCandidate(const State& state, const Disk& disk);
bool IsSpareProtected(const State& state, const Array& array);
bool IsResyncCandidate(const State& state, const Array& array);
bool IsStopCandidate(const State& state, const Array& array);
// A read-write protected disk outside every active array: its metadata may be cleared.
bool IsReclaimable(const State& state, const Disk& disk);

// The first three bytes of the device status answer (0xC2), which carry the state.
std::array<std::uint8_t, 3> DiskStatusBits(const State& state, const Disk& disk);
std::array<std::uint8_t, 3> VolumeStatusBits(const State& state, const Array& array);

// SAS (0, 4) and SATA (2, 6) interface codes describe two classes of disk.
bool IsSataInterface(Interface interface);

}  // namespace emu
