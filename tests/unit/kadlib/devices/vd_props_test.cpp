// The virtual disk list and properties (indices 14, 15 and 16): every field from the emulated
// state, the partially configured retry, RAID 1 for two-disk RAID 10, capacities beyond
// READ CAPACITY (10), and the reads that may fail without failing the call.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "emulator/derive.h"
#include "kadlib/controller_lock.h"
#include "tests/support/kadlib/disk_fixture.h"

namespace kadlib_test {
namespace {

// Strictly the opcode of SERVICE ACTION IN (16), under which READ CAPACITY (16) is sent; the fault
// rule matches on the opcode.
constexpr std::uint8_t kReadCapacity16 = 0x9E;

// Adds an array over the disks in `slots` (whose VD id is `orderId`'s low bits).
void AddArray(emu::State& s, std::uint16_t id, std::uint8_t orderId, std::uint8_t raidCode,
              std::initializer_list<std::uint8_t> slots) {
  emu::Array array;
  array.id = id;
  array.order_id = orderId;
  array.raid_code = raidCode;
  array.name = "Vd" + std::to_string(id);
  // The members follow the order of the slots given. The lookup result is not checked, so each
  // slot must hold a disk in the scenario.
  for (std::uint8_t slot : slots) array.members.push_back(emu::FindDiskInSlot(s, slot)->handle);
  s.arrays.push_back(array);
}

class VdPropsTest : public DiskFixture {
 protected:
  // This overload hands back the status and suits calls that are meant to fail. The one below
  // expects success and returns the record, so a failure is reported there and the test goes on
  // with what the record holds.
  static kad::StatusCode Props(std::uint32_t vdId, kad::VdProps* props) {
    kad::DeviceIdRequest request{};
    request.deviceId = vdId;
    request.deviceType = kad::kDeviceTypeVirtualDisk;
    return Call(kad::kApiGetVdiskProps, &request, props);
  }
  static kad::VdProps Props(std::uint32_t vdId) {
    kad::VdProps props{};
    EXPECT_EQ(Props(vdId, &props), kad::kStatusSuccess);
    return props;
  }
  // Covers the all-disks call when it is meant to succeed; tests of its failures use Call
  // directly.
  static kad::AllVdProps AllProps() {
    kad::CtlrIdRequest request{0};
    kad::AllVdProps all{};
    EXPECT_EQ(Call(kad::kApiGetAllVdiskProps, &request, &all), kad::kStatusSuccess);
    return all;
  }
  static kad::VdList List() {
    kad::CtlrIdRequest request{0};
    kad::VdList list{};
    EXPECT_EQ(Call(kad::kApiGetVdiskList, &request, &list), kad::kStatusSuccess);
    return list;
  }
};

// Copies the bytes because a byte array in a record need not be aligned for a 64-bit read. The
// value is taken in the host's byte order, so the result is right on a little-endian host.
std::uint64_t Le64(const std::uint8_t* bytes) {
  std::uint64_t value;
  std::memcpy(&value, bytes, sizeof(value));
  return value;
}

TEST_F(VdPropsTest, EveryFieldOfADegradedRaid5) {
  Open("raid5-degraded", [](emu::State& s) {
    // The two counters get different values so that mixing them up would show.
    s.arrays[0].reads = 7;
    s.arrays[0].writes = 9;
    // A spare outside the array is what makes spareProtected 1 below.
    s.disks[3].hot_spare = true;
  });
  const emu::State state = State(0);
  const emu::Array& array = state.arrays[0];
  const kad::VdProps props = Props(0);
  EXPECT_EQ(props.vdId, 0u);
  EXPECT_EQ(props.arrayId, 0);
  EXPECT_EQ(props.partiallyConfigured, 0u);
  ASSERT_EQ(props.pdCount, 3);
  for (std::uint8_t slot = 0; slot < 3; ++slot) EXPECT_EQ(props.compositePdId[slot], Slot(slot));
  EXPECT_EQ(props.spareProtected, 1u);
  EXPECT_EQ(props.bootVd, 0u);
  EXPECT_EQ(props.vdState, kad::kVdStateDegraded);
  EXPECT_EQ(props.raidLevel, 5u);
  EXPECT_EQ(props.resHandle, array.handle);
  EXPECT_EQ(props.stripeSize, 128);
  EXPECT_EQ(std::string(props.vdName, 5), "Data5");
  // The name is 5 characters long in a larger field, so the byte after it has to be zero.
  EXPECT_EQ(props.vdName[5], '\0');
  EXPECT_EQ(props.configEntryWord, 128);
  EXPECT_EQ(Le64(props.arrayRecordBytes28), emu::VolumeBlocks(array));
  EXPECT_EQ(0, std::memcmp(props.arrayRecordBytes36, array.volume_id.data(), 16));
  EXPECT_EQ(Le64(props.arrayRecordBytes52), array.member_blocks);
  EXPECT_EQ(props.driverStatFirst, 7u);
  EXPECT_EQ(props.driverStatSecond, 9u);
  // The capacity read gives the address of the last block, which is one less than the number of
  // blocks.
  EXPECT_EQ(props.maxLba, emu::VolumeBlocks(array) - 1);
  EXPECT_EQ(props.maxLbaCopy, props.maxLba);
  EXPECT_EQ(props.blockLength, 512u);
  EXPECT_TRUE(Logged("INFO : Looking for Vd < 0 >"));
}

// The controller's code alone does not settle the level: 0xA0 is RAID 1 with two disks and RAID 10
// with four. A code without a known level, such as 0x30, gives 255 and a log line but does not
// fail the call.
TEST_F(VdPropsTest, RaidLevelFromTheCodeAndTheDiskCount) {
  struct Case {
    std::uint8_t code;
    std::initializer_list<std::uint8_t> slots;
    std::uint32_t level;
  } const cases[] = {
      {0xA0, {0, 1}, 1},       {0xA0, {0, 1, 2, 3}, 10}, {0x00, {0, 1}, 0},
      {0x60, {0, 1, 2, 3}, 6}, {0x30, {0, 1}, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Open("default", [&](emu::State& s) { AddArray(s, 0, 0, c.code, c.slots); });
    const kad::VdProps props = Props(0);
    EXPECT_EQ(props.raidLevel, c.level);
    EXPECT_EQ(props.pdCount, c.slots.size());
    // The one-disk and all-disks calls must agree on the level, including the two-disk rule and
    // the 255.
    EXPECT_EQ(AllProps().vd[0].raidLevel, c.level);
    // The next round opens another state, so the library is closed first.
    CloseLibrary();
  }
  EXPECT_TRUE(Logged("ERROR : Invalid Raid Level"));
}

TEST_F(VdPropsTest, BootVolumeAndStates) {
  Open("boot-and-partitions");
  EXPECT_EQ(Props(0).bootVd, 1u);
  EXPECT_EQ(Props(1).bootVd, 0u);
  // Virtual disk 1 lies on disks 2 and 3. The state is changed while the library is open, so the
  // properties must be read from the controller anew with each call.
  Modify(0, [](emu::State& s) { s.disks[2].state = emu::DiskState::kFailed; });
  EXPECT_EQ(Props(1).vdState, kad::kVdStateDegraded);
  // This adds to the failure above: with both members gone, the state moves from degraded to
  // failed.
  Modify(0, [](emu::State& s) { s.disks[3].state = emu::DiskState::kMissing; });
  EXPECT_EQ(Props(1).vdState, kad::kVdStateFailed);
  CloseLibrary();
  Open("rebuild-running");
  EXPECT_EQ(Props(0).vdState, kad::kVdStateRebuilding);
}

TEST_F(VdPropsTest, CapacityBeyondReadCapacity10) {
  Open("large-disk");
  const emu::State state = State(0);
  const std::uint64_t blocks = emu::VolumeBlocks(state.arrays[0]);
  // Guards the scenario itself: with fewer blocks the 10-byte read would be enough and the rest of
  // the test would prove nothing.
  ASSERT_GT(blocks, 0x100000000u);
  kad::VdProps props = Props(0);
  EXPECT_EQ(props.maxLba, blocks - 1);
  EXPECT_EQ(props.maxLbaCopy, blocks - 1);
  EXPECT_EQ(props.blockLength, 512u);

  // The 10-byte read answers 0xFFFFFFFF when the last LBA does not fit, which leads to the 16-byte
  // read. If that one fails, the call still succeeds and maxLba keeps 0xFFFFFFFF, which is then
  // not the real size.
  AddFault(0, StatusFault(emu::FaultRequest::kScsi, kReadCapacity16, 0x04448200));
  props = Props(0);
  EXPECT_EQ(props.maxLba, 0xFFFFFFFFu);  // the 10-byte answer is kept
  EXPECT_EQ(props.blockLength, 512u);
  EXPECT_TRUE(Logged("DEBUG__: Read Capacity 16 on the Volume Failed, returning ReadCap 10 data"));
}

TEST_F(VdPropsTest, FailedDetailReadsLeaveTheirFieldsZero) {
  // A count of 7 reads is set so that the 0 found below can come only from the failed statistics
  // read.
  Open("raid5-degraded", [](emu::State& s) { s.arrays[0].reads = 7; });
  AddFault(0, StatusFault(emu::FaultRequest::kScsi, 0x25, 0x04448200));
  AddFault(0, StatusFault(emu::FaultRequest::kIoa, 0xC2, 0x04448200));
  // This fault comes from the driver and not from the controller, unlike the two above, so both
  // kinds of failure are covered.
  emu::FaultRule statistics;
  statistics.request = emu::FaultRequest::kDriverQuery;
  statistics.opcode = 3;
  statistics.kind = emu::FaultKind::kDriver;
  statistics.value = 31;
  AddFault(0, statistics);
  const kad::VdProps props = Props(0);
  EXPECT_EQ(props.maxLba, 0u);
  EXPECT_EQ(props.blockLength, 0u);
  // The array is degraded, yet without the device status the record says optimal. A caller cannot
  // tell this apart from a healthy disk by the record.
  EXPECT_EQ(props.vdState, kad::kVdStateOptimal);
  EXPECT_EQ(props.driverStatFirst, 0u);
  // The level and disk count do not depend on the three failed reads, so they are still filled in.
  EXPECT_EQ(props.raidLevel, 5u);
  EXPECT_EQ(props.pdCount, 3);
}

TEST_F(VdPropsTest, PartiallyConfiguredVdIsFoundByItsPlainId) {
  // 0x81 is id 1 with bit 7 set. All three calls must give the plain 1; the two that return
  // properties report the bit separately as partiallyConfigured.
  Open("boot-and-partitions", [](emu::State& s) { s.arrays[1].order_id = 0x81; });
  const kad::VdProps props = Props(1);
  EXPECT_EQ(props.vdId, 1u);
  EXPECT_EQ(props.partiallyConfigured, 1u);
  EXPECT_EQ(props.arrayId, 1);
  EXPECT_TRUE(Logged("DEBUG : Vset is an Array!!"));
  const kad::VdList list = List();
  ASSERT_EQ(list.vdCount, 3);
  EXPECT_EQ(list.vdId[1], 1u);
  const kad::AllVdProps all = AllProps();
  EXPECT_EQ(all.vd[1].vdId, 1u);
  EXPECT_EQ(all.vd[1].partiallyConfigured, 1u);
}

TEST_F(VdPropsTest, UnknownVdIsNotFound) {
  Open("boot-and-partitions");
  kad::VdProps props{};
  // A leftover value shows whether the record is cleared even when the disk is not found.
  props.vdId = 99;
  EXPECT_EQ(Props(5, &props), kad::kStatusNotFound);
  EXPECT_TRUE(Logged("KadGetVdInfoFromOrderId Failed"));
  EXPECT_EQ(props.vdId, 0u);                             // cleared
  // Bit 7 belongs to the controller's order id and is not part of the ids callers use.
  EXPECT_EQ(Props(0x80, &props), kad::kStatusNotFound);  // no VD id has bit 7
  EXPECT_EQ(Props(0, nullptr), kad::kStatusInvalidInput);
}

// Every entry of the all-VD record is what the one-VD call gives for that VD.
TEST_F(VdPropsTest, AllVdsMatchEachVd) {
  Open("boot-and-partitions", [](emu::State& s) {
    // Id 5 at position 2 makes the ids uneven, so code that takes the position in the record for
    // the id would fail here.
    s.arrays[2].order_id = 5;
    s.arrays[0].reads = 3;
  });
  const kad::AllVdProps all = AllProps();
  ASSERT_EQ(all.vdCount, 3);
  for (std::size_t i = 0; i < all.vdCount; ++i) {
    SCOPED_TRACE(i);
    const kad::VdProps one = Props(all.vd[i].vdId);
    // Compares the raw bytes of the two records, so a field added later is covered without a
    // change here.
    EXPECT_EQ(0, std::memcmp(&one, &all.vd[i], sizeof(one)));
  }
  EXPECT_EQ(all.vd[2].vdId, 5u);
  EXPECT_EQ(all.vd[0].bootVd, 1u);
  EXPECT_EQ(all.vd[0].driverStatFirst, 3u);
}

TEST_F(VdPropsTest, InactiveArrayIsMaskedFromTheAllVdRecord) {
  Open("inactive-array");
  const kad::AllVdProps all = AllProps();
  EXPECT_EQ(all.vdCount, 0);
  EXPECT_TRUE(Logged("DEBUG : Aww.. we have a invalid Vset here. Masking ... "));
  EXPECT_TRUE(Logged("DEBUG: a Pd with invalid config detected. Better reclaim now"));
  // The plain list leaves the inactive array out too, so both calls give the same number of disks.
  EXPECT_EQ(List().vdCount, 0);
}

// An active array whose volume the controller has not brought up yet has a record without a
// volume handle: the all-VD walk ends there, and the VD is not listed.
TEST_F(VdPropsTest, ActiveArrayWithoutVolumeHandle) {
  Open("default", [](emu::State& s) {
    AddArray(s, 0, 0, 0xA0, {0, 1});
    // The volume becomes visible at 10 on the emulated clock, which this test does not advance, so
    // it has no handle throughout.
    s.arrays[0].visible_at = 10;
  });
  kad::CtlrIdRequest request{0};
  kad::AllVdProps all{};
  // The three calls treat the same state differently: the all-disks call fails as a whole, the
  // list succeeds with no entry, and the single lookup finds nothing.
  EXPECT_EQ(Call(kad::kApiGetAllVdiskProps, &request, &all), kad::kStatusPdInInactiveVd);
  EXPECT_TRUE(Logged("ERROR : Invalid VD resource handle"));
  EXPECT_EQ(List().vdCount, 0);
  kad::VdProps one{};
  EXPECT_EQ(Props(0, &one), kad::kStatusNotFound);
}

// Member disks of an array record not in use open no VD in front of the VDs counted.
TEST_F(VdPropsTest, MembersOfAnArrayRecordNotInUseTakeNoEntry) {
  Open("default", [](emu::State& s) {
    AddArray(s, 0, 0, 0xFF, {0, 1});  // a record not in use
    AddArray(s, 1, 1, 0x00, {2, 3});
  });
  const kad::AllVdProps all = AllProps();
  // The second array must land in entry 0. If the members of the unused record opened an entry,
  // the count would be 2 or the array would sit in entry 1.
  ASSERT_EQ(all.vdCount, 1);
  EXPECT_EQ(all.vd[0].arrayId, 1);
  EXPECT_EQ(all.vd[0].vdId, 1u);
  EXPECT_EQ(all.vd[0].pdCount, 2);
  const kad::VdProps cleared{};
  // The entry after the last one counted must be untouched, so nothing of the skipped record may
  // be left there.
  EXPECT_EQ(0, std::memcmp(&all.vd[1], &cleared, sizeof(cleared)));
}

TEST_F(VdPropsTest, NineVolumesListEight) {
  Open("default", [](emu::State& s) {
    // Three more disks go into slots 6 to 8, so that each of nine single-disk arrays has a disk of
    // its own.
    s.enclosure.slots = 12;
    const emu::Disk model = s.disks[0];
    for (std::uint8_t slot = 6; slot < 9; ++slot) {
      emu::Disk disk = model;
      disk.slot = slot;
      // The arrays are added before the emulator sees this state and copy the handles, so each new
      // disk needs a distinct one now: slot 6 gets the handle of disk 0 plus 6.
      disk.handle = s.disks[0].handle + slot;  // taken by the arrays below
      disk.sas_address[7] = slot;
      disk.wwn.clear();
      s.disks.push_back(disk);
    }
    for (std::uint8_t id = 0; id < 9; ++id) AddArray(s, id, id, 0x00, {id});
  });
  const kad::VdList list = List();
  // Both records stop at eight entries without an error. The ninth disk, id 8, is left out of them
  // but can still be asked for by its id.
  ASSERT_EQ(list.vdCount, 8);
  EXPECT_EQ(list.vdId[7], 7u);
  const kad::AllVdProps all = AllProps();
  EXPECT_EQ(all.vdCount, 8);
  EXPECT_EQ(Props(8).vdId, 8u);
  EXPECT_EQ(Props(8).driverStatFirst, 0u);  // the statistics hold eight VD ids
}

TEST_F(VdPropsTest, ListTakesNoLockAndNeedsNoVolumes) {
  Open("empty");
  // The lock is held here until the other thread has finished, so a list call that needed it could
  // not succeed.
  ASSERT_EQ(kad::KadWaitOnMutex(0), kad::kStatusSuccess);
  kad::VdList list{};
  // The stale count must be replaced by 0, which shows that the record is written even when there
  // is nothing to list.
  list.vdCount = 9;
  kad::StatusCode status = kad::kStatusUnknownError;
  // A separate thread makes the call because the lock might not hold back the thread that already
  // owns it. Joining before the release is what proves that the call did not wait.
  std::thread([&] {
    kad::CtlrIdRequest request{0};
    status = Call(kad::kApiGetVdiskList, &request, &list);
  }).join();
  kad::KadReleaseMutex(0);
  EXPECT_EQ(status, kad::kStatusSuccess);
  EXPECT_EQ(list.vdCount, 0);
  kad::CtlrIdRequest other{1};
  EXPECT_EQ(Call(kad::kApiGetVdiskList, &other, &list), kad::kStatusInvalidInput);
  kad::AllVdProps all{};
  EXPECT_EQ(Call(kad::kApiGetAllVdiskProps, &other, &all), kad::kStatusInvalidInput);
}

}  // namespace
}  // namespace kadlib_test
