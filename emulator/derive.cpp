/*
 * Answers questions about disks, arrays and tasks by searching the state anew on each call and
 * storing nothing. Lookups by handle, slot or id feed the member counts, these decide an array's
 * condition, and the condition in turn drives the rebuild and resync checks and the volume status
 * bytes. A change to how a lost member is judged therefore reaches all of those answers.
 */
#include "emulator/derive.h"
#include "wire/opcodes.h"

#include <algorithm>

namespace emu {
namespace {

// The return type follows the constness of the list, so one template serves both the const and the
// mutable lookups. The result points into the state's own list, so adding or removing items there
// can leave it dangling.
template <class S, class Pred>
auto FindIn(S& items, Pred pred) -> decltype(&items[0]) {
  const auto it = std::find_if(items.begin(), items.end(), pred);
  return it == items.end() ? nullptr : &*it;
}

// A member handle that no disk carries counts as lost, just like a disk in any state other than
// active.
bool IsMemberLost(const State& state, std::uint32_t handle) {
  const Disk* disk = FindDisk(state, handle);
  return disk == nullptr || disk->state != DiskState::kActive;
}

int LostMembers(const State& state, const Array& array) {
  return static_cast<int>(std::count_if(array.members.begin(), array.members.end(),
                                        [&](std::uint32_t h) { return IsMemberLost(state, h); }));
}

}  // namespace

const Disk* FindDisk(const State& state, std::uint32_t handle) {
  return FindIn(state.disks, [&](const Disk& d) { return d.handle == handle; });
}
Disk* FindDisk(State& state, std::uint32_t handle) {
  return FindIn(state.disks, [&](const Disk& d) { return d.handle == handle; });
}
const Disk* FindDiskInSlot(const State& state, std::uint8_t slot) {
  return FindIn(state.disks, [&](const Disk& d) { return d.slot == slot; });
}
const Array* FindArray(const State& state, std::uint16_t id) {
  return FindIn(state.arrays, [&](const Array& a) { return a.id == id; });
}
Array* FindArray(State& state, std::uint16_t id) {
  return FindIn(state.arrays, [&](const Array& a) { return a.id == id; });
}
// An inactive array is passed over even when its handle matches. The clock is not consulted here;
// HasVolume is the test for whether the volume is up.
const Array* FindVolume(const State& state, std::uint32_t handle) {
  return FindIn(state.arrays,
                [&](const Array& a) { return IsActiveArray(a) && a.handle == handle; });
}
Array* FindVolume(State& state, std::uint32_t handle) {
  return FindIn(state.arrays,
                [&](const Array& a) { return IsActiveArray(a) && a.handle == handle; });
}
// Inactive arrays are searched too, so a disk listed by one of them is not free.
const Array* ArrayOfDisk(const State& state, std::uint32_t handle) {
  return FindIn(state.arrays, [&](const Array& a) {
    return std::find(a.members.begin(), a.members.end(), handle) != a.members.end();
  });
}

int FaultTolerance(const Array& array) {
  switch (array.raid_code) {
    case 0x00:
      return 0;
    case 0x60:
      return 2;
    default:
      // Codes not listed above also end up here, while DataMembers gives them 0 and so a capacity
      // of 0 blocks.
      return 1;  // RAID 1, 10 and 5
  }
}

int DataMembers(const Array& array) {
  const int n = static_cast<int>(array.members.size());
  switch (array.raid_code) {
    case 0x00:
      return n;
    case 0x50:
      // The floor of 0 matters for an empty member list: a negative count would become a huge
      // number in the unsigned conversion in VolumeBlocks.
      return std::max(n - 1, 0);
    case 0x60:
      return std::max(n - 2, 0);
    case 0xA0:
      // Half the members hold data, rounded down: 2 members give 1, 4 give 2.
      return n == 2 ? 1 : n / 2;
    default:
      return 0;
  }
}

std::uint64_t VolumeBlocks(const Array& array) {
  // With code 0x50, four members of 1000 blocks give 3 * 1000 = 3000.
  return static_cast<std::uint64_t>(DataMembers(array)) * array.member_blocks;
}

std::uint32_t VolumeBlockSize(const State& state, const Array& array) {
  for (std::uint32_t handle : array.members) {
    // The disk's state is not checked, so a failed member that is still listed can supply the
    // size.
    if (const Disk* disk = FindDisk(state, handle)) return disk->block_size;
  }
  return 512;
}

const Task* RunningTask(const State& state, std::uint16_t array_id) {
  return FindIn(state.tasks, [&](const Task& t) {
    return t.array_id == array_id && t.status == TaskStatus::kInProgress;
  });
}

bool IsRebuildTarget(const State& state, std::uint32_t disk_handle) {
  return std::any_of(state.tasks.begin(), state.tasks.end(), [&](const Task& t) {
    return t.command == wire::kOpRebuildDeviceData && t.handle == disk_handle &&
           t.status == TaskStatus::kInProgress;
  });
}

// The order of the tests decides the answer: failed comes before rebuilding, and rebuilding before
// degraded. With code 0x50 one lost member is within the tolerance of 1 and two mean failed; with
// code 0x00 the first loss is already a failure.
ArrayCondition ConditionOf(const State& state, const Array& array) {
  const int lost = LostMembers(state, array);
  if (lost > FaultTolerance(array)) return ArrayCondition::kFailed;
  // The rebuild is found through the member list, so the disk being rebuilt must already be a
  // member. It may be active by then, which is why this test does not depend on the number of lost
  // members.
  const bool rebuilding = std::any_of(array.members.begin(), array.members.end(),
                                      [&](std::uint32_t h) { return IsRebuildTarget(state, h); });
  if (rebuilding) return ArrayCondition::kRebuilding;
  return lost > 0 ? ArrayCondition::kDegraded : ArrayCondition::kOptimal;
}

bool IsFreeDisk(const State& state, const Disk& disk) {
  return disk.state == DiskState::kActive && !disk.hot_spare &&
         ArrayOfDisk(state, disk.handle) == nullptr;
}

bool IsSataInterface(Interface interface) {
  return interface == Interface::kSata || interface == Interface::kSataAlt;
}

bool CanRebuildInto(const State& state, const Disk& disk, const Array& array) {
  // A hot spare is accepted here, unlike in IsFreeDisk, as long as no array lists it.
  if (disk.state != DiskState::kActive || ArrayOfDisk(state, disk.handle) != nullptr) return false;
  // An array that is already rebuilding does not count as degraded, so it takes no further disk
  // until that task ends.
  if (!IsActiveArray(array) || ConditionOf(state, array) != ArrayCondition::kDegraded) return false;
  if (disk.blocks < array.member_blocks) return false;
  // The replacement must match the surviving members in media, interface class and block size.
  for (std::uint32_t handle : array.members) {
    const Disk* member = FindDisk(state, handle);
    // Lost members set no requirements; the new disk is compared with the active ones alone.
    if (member == nullptr || member->state != DiskState::kActive) continue;
    if (member->media != disk.media || member->block_size != disk.block_size ||
        IsSataInterface(member->interface) != IsSataInterface(disk.interface))
      return false;
  }
  return true;
}

bool IsRebuildCandidate(const State& state, const Disk& disk) {
  return std::any_of(state.arrays.begin(), state.arrays.end(),
                     [&](const Array& a) { return CanRebuildInto(state, disk, a); });
}

bool IsSpareProtected(const State& state, const Array& array) {
  // Without redundancy there is nothing to rebuild from, so a spare cannot protect such an array.
  if (!IsActiveArray(array) || FaultTolerance(array) == 0) return false;
  return std::any_of(state.disks.begin(), state.disks.end(), [&](const Disk& d) {
    return d.hot_spare && d.state == DiskState::kActive && d.blocks >= array.member_blocks;
  });
}

bool IsResyncCandidate(const State& state, const Array& array) {
  // Redundancy can be resynced only while all members are present and no other task is using the
  // array.
  return IsActiveArray(array) && FaultTolerance(array) > 0 &&
         ConditionOf(state, array) == ArrayCondition::kOptimal &&
         RunningTask(state, array.id) == nullptr;
}

bool IsStopCandidate(const State& state, const Array& array) {
  return RunningTask(state, array.id) == nullptr;
}

bool IsReclaimable(const State& state, const Disk& disk) {
  const Array* array = ArrayOfDisk(state, disk.handle);
  // The array test keeps a protected disk from being offered while an active array still lists it.
  return disk.state == DiskState::kRwProtected && (array == nullptr || !IsActiveArray(*array));
}

std::array<std::uint8_t, 3> DiskStatusBits(const State&, const Disk& disk) {
  switch (disk.state) {
    case DiskState::kFailed:
      return {0x04, 0x00, 0x00};
    case DiskState::kMissing:
      return {0x08, 0x00, 0x00};
    case DiskState::kRwProtected:
      return {0x00, 0x80, 0x00};
    case DiskState::kActive:
      break;
  }
  return {0x00, 0x00, 0x00};
}

// The condition is worked out on each call, so these bytes agree with ConditionOf at that moment.
// The rebuilding value 0x30 contains the 0x10 bit of the degraded answer.
std::array<std::uint8_t, 3> VolumeStatusBits(const State& state, const Array& array) {
  switch (ConditionOf(state, array)) {
    case ArrayCondition::kFailed:
      return {0x10, 0x00, 0x00};
    case ArrayCondition::kRebuilding:
      return {0x00, 0x00, 0x30};
    case ArrayCondition::kDegraded:
      return {0x00, 0x00, 0x10};
    case ArrayCondition::kOptimal:
      break;
  }
  return {0x00, 0x00, 0x00};
}

}  // namespace emu
