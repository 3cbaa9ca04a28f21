// A virtual disk's bad blocks (index 24), a device's state (55) and its flags byte (56).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "emulator/ioasc.h"
#include "tests/support/kadlib/emulated_library.h"

namespace kadlib_controller_test {
namespace {

using DeviceQueriesTest = EmulatedLibrary;

constexpr std::uint32_t kVd = kad::kDeviceTypeVirtualDisk;
constexpr std::uint32_t kPd = kad::kDeviceTypePhysicalDisk;

// The helpers below all go through here. The output is filled with 0xAB before the call, so a zero
// found after a refusal was written by the library and not left by the test. The size must be that
// of the whole output object, since it bounds the fill.
kad::StatusCode Query(std::int32_t index, std::uint32_t deviceType, std::uint32_t deviceId,
                      void* out, std::size_t size) {
  // The request is for controller 0. It holds the id before the type, the reverse of this
  // function's parameters, and the empty braces zero the field between controller and device id.
  kad::DeviceIdRequest request{0, {}, deviceId, deviceType};
  std::memset(out, 0xAB, size);
  return KadInvokeMethod(index, &request, out);
}

kad::StatusCode BadBlocks(std::uint32_t vdId, kad::BadBlockTable* table) {
  return Query(kad::kApiGetBadBlockEntries, kVd, vdId, table, sizeof(*table));
}

TEST_F(DeviceQueriesTest, BadBlocksOfAVirtualDisk) {
  Open("boot-and-partitions", [](emu::State& s) {
    s.arrays[1].order_id = 0x81;  // partially configured: found by its plain id
    s.arrays[1].bad_blocks = {{0x1000, 8}, {0x1234567, 1}};
  });
  kad::BadBlockTable table;
  ASSERT_EQ(BadBlocks(1, &table), kad::kStatusSuccess);
  // Entries beyond the second are zero in the expected table, so the comparison also requires the
  // library to clear the unused ones. FirstDifference gives -1 when the two are equal.
  kad::BadBlockTable expected{};
  expected.entryCount = 2;
  expected.entries[0] = {0x1000, 8};
  expected.entries[1] = {0x1234567, 1};
  EXPECT_EQ(FirstDifference(table, expected), -1);
  // The count is taken before the next query, so it shows that one query costs one such command.
  EXPECT_EQ(Count(0, IoaKey(0xD2, 0x17)), 1u);
  EXPECT_TRUE(Logged("bad Block entries recieved Successfully"));
  // Volume 0 was given no bad blocks. The helper refilled the table, so an entry count of 0 is a
  // fresh answer and not a leftover of the first query.
  ASSERT_EQ(BadBlocks(0, &table), kad::kStatusSuccess);
  EXPECT_EQ(table.entryCount, 0u);
}

TEST_F(DeviceQueriesTest, AtMost256BadBlockEntries) {
  Open("boot-and-partitions", [](emu::State& s) {
    // The 300 entries exceed the table's 256. Each start is its position times 16, so the last
    // kept entry must begin at 255 * 16 = 4080, which shows that the first 256 are kept in order.
    for (std::uint64_t i = 0; i < 300; ++i) s.arrays[2].bad_blocks.push_back({i * 16, 2});
  });
  kad::BadBlockTable table;
  ASSERT_EQ(BadBlocks(2, &table), kad::kStatusSuccess);
  EXPECT_EQ(table.entryCount, 256u);
  EXPECT_EQ(table.entries[255].startLba, 255u * 16);
}

TEST_F(DeviceQueriesTest, BadBlocksRefused) {
  Open("boot-and-partitions");
  kad::BadBlockTable table;
  EXPECT_EQ(BadBlocks(5, &table), kad::kStatusNotFound);
  EXPECT_TRUE(Logged("ERROR : Failed to get VD resource Handle."));
  // An unknown id must fail during the lookup, before any command is sent.
  EXPECT_EQ(Count(0, IoaKey(0xD2, 0x17)), 0u);
  AddFault(0, CommandFault(emu::FaultRequest::kIoa, 0xD2, 0x17, emu::kInvalidRequest));
  // The injected status comes back to the caller unchanged, and the table is left cleared.
  EXPECT_EQ(BadBlocks(1, &table), emu::kInvalidRequest);
  const kad::BadBlockTable zero{};
  EXPECT_EQ(FirstDifference(table, zero), -1);
  EXPECT_TRUE(Logged("ERROR : Query bad Block entries Failed"));
}

kad::StatusCode DevState(std::uint32_t deviceType, std::uint32_t deviceId, std::uint32_t* state) {
  return Query(kad::kApiGetDevState, deviceType, deviceId, state, sizeof(*state));
}

TEST_F(DeviceQueriesTest, DeviceStates) {
  struct Case {
    const char* scenario;
    // A null edit leaves the scenario as it is.
    StateEdit edit;
    std::uint32_t deviceType;
    std::uint32_t deviceId;
    std::uint32_t state;
  };
  // The same scenario gives different answers depending on the edit: the degraded array's volume
  // reads as degraded, but once disk 1 fails as well it reads as failed. In the same way disk 2
  // reads as failed until the edit makes it missing.
  const Case cases[] = {
      {"boot-and-partitions", nullptr, kVd, 1, kad::kVdStateOptimal},
      {"raid5-degraded", nullptr, kVd, 0, kad::kVdStateDegraded},
      {"rebuild-running", nullptr, kVd, 0, kad::kVdStateRebuilding},
      {"raid5-degraded", [](emu::State& s) { s.disks[1].state = emu::DiskState::kFailed; }, kVd, 0,
       kad::kVdStateFailed},
      {"raid5-degraded", nullptr, kPd, 0, kad::kPdStateActive},
      {"raid5-degraded", nullptr, kPd, 2, kad::kPdStateFailed},
      {"inactive-array", nullptr, kPd, 1, kad::kPdStateProtected},
      {"raid5-degraded", [](emu::State& s) { s.disks[2].state = emu::DiskState::kMissing; }, kPd, 2,
       kad::kPdStateMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scenario) + " device " + std::to_string(c.deviceId));
    // Each row opens its own library and closes it at the end of the pass, so one row's edits
    // cannot reach the next.
    Open(c.scenario, c.edit);
    std::uint32_t state;
    EXPECT_EQ(DevState(c.deviceType, c.deviceId, &state), kad::kStatusSuccess);
    EXPECT_EQ(state, c.state);
    CloseLibrary();
  }
}

TEST_F(DeviceQueriesTest, DeviceStateRefused) {
  Open("raid5-degraded");
  std::uint32_t state;
  EXPECT_EQ(DevState(5, 0, &state), kad::kStatusInvalidInput);
  EXPECT_TRUE(Logged("ERROR: Invalid Device type for GetDevState Command"));
  // Device type 5 is refused on the arguments alone, without a request.
  EXPECT_EQ(Requests(), 0u);
  EXPECT_EQ(DevState(kVd, 3, &state), kad::kStatusNotFound);
  EXPECT_TRUE(Logged("ERROR: VD Does not exist."));
  EXPECT_EQ(DevState(kPd, 9, &state), kad::kStatusNotFound);
  // The state must be zero after a failed lookup too, in place of the 0xAB pattern, so a caller
  // who overlooks the status does not read an old value.
  EXPECT_EQ(state, 0u);
  AddFault(0, CommandFault(emu::FaultRequest::kIoa, 0xC2, -1, emu::kInvalidRequest));
  EXPECT_EQ(DevState(kPd, 0, &state), emu::kInvalidRequest);
  EXPECT_EQ(state, 0u);
}

kad::StatusCode Flags(std::uint32_t deviceType, std::uint32_t deviceId, std::uint8_t* flags) {
  return Query(kad::kApiGetResourceFlags, deviceType, deviceId, flags, sizeof(*flags));
}

TEST_F(DeviceQueriesTest, FlagsOfDisksAndVirtualDisks) {
  struct Case {
    const char* name;
    const char* scenario;
    StateEdit edit;
    std::uint32_t deviceType;
    std::uint32_t deviceId;
    std::uint8_t flags;
  };
  // Flags combine, and each row gives the complete byte. Disk 3 of the degraded array is a
  // candidate for array, rebuild and spare at once, but while it is being rebuilt only the
  // rebuilding bit remains. Volumes 0 and 2 of the partition scenario differ in the partition bit
  // alone, and a degraded volume loses the resync bit.
  const Case cases[] = {
      {"free disk", "default", nullptr, kPd, 0,
       kad::kPdFlagArrayCandidate | kad::kPdFlagSpareCandidate},
      {"hot spare", "default", [](emu::State& s) { s.disks[1].hot_spare = true; }, kPd, 1,
       kad::kPdFlagSpareRemovable},
      {"disk that may be rebuilt", "raid5-degraded", nullptr, kPd, 3,
       kad::kPdFlagArrayCandidate | kad::kPdFlagRebuildCandidate | kad::kPdFlagSpareCandidate},
      {"disk being rebuilt", "rebuild-running", nullptr, kPd, 3, kad::kPdFlagRebuilding},
      {"array member", "rebuild-running", nullptr, kPd, 0, 0},
      {"disk of an inactive array", "inactive-array", nullptr, kPd, 0, kad::kPdFlagByte7Bit5},
      {"boot volume with partitions", "boot-and-partitions", nullptr, kVd, 0,
       kad::kVdFlagStopCandidate | kad::kVdFlagResyncCandidate | kad::kVdFlagHasPartitions},
      {"volume without partitions", "boot-and-partitions", nullptr, kVd, 2,
       kad::kVdFlagStopCandidate | kad::kVdFlagResyncCandidate},
      {"degraded volume", "raid5-degraded", nullptr, kVd, 0, kad::kVdFlagStopCandidate},
      {"volume being rebuilt", "rebuild-running", nullptr, kVd, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.scenario, c.edit);
    std::uint8_t flags;
    EXPECT_EQ(Flags(c.deviceType, c.deviceId, &flags), kad::kStatusSuccess);
    // The whole byte is compared, so an extra bit fails a row just as an absent one does.
    EXPECT_EQ(flags, c.flags);
    CloseLibrary();
  }
  // These lines come from rows in the middle of the table, so the log must still hold them after
  // later rows have reopened the library.
  EXPECT_TRUE(Logged("DEBUG_: Getting resource flags for Pdisk <0>-<3>"));
  EXPECT_TRUE(Logged("DEBUG_: Getting resource flags for Vdisk <2>"));
}

TEST_F(DeviceQueriesTest, FlagsRefused) {
  Open("raid5-degraded");
  std::uint8_t flags;
  EXPECT_EQ(Flags(5, 0, &flags), kad::kStatusInvalidInput);
  EXPECT_TRUE(Logged("ERROR: Invalid Device type for ResourceFalg Command"));
  EXPECT_EQ(Requests(), 0u);
  EXPECT_EQ(Flags(kVd, 4, &flags), kad::kStatusNotFound);
  EXPECT_EQ(Flags(kPd, 7, &flags), kad::kStatusNotFound);
  // The byte is zero although two lookups failed, which no caller can tell from a plain array
  // member; the status has to be checked first.
  EXPECT_EQ(flags, 0);
  AddFault(0, CommandFault(emu::FaultRequest::kIoa, 0xF0, -1, emu::kInvalidRequest));
  EXPECT_EQ(Flags(kPd, 3, &flags), emu::kInvalidRequest);
  EXPECT_TRUE(Logged("ERROR : Failed to get QAC for resource flags."));
  EXPECT_EQ(flags, 0);
  // These two calls bypass the helper, which fills the output before calling and therefore cannot
  // pass a null one, and which has no way to pass a null request.
  kad::DeviceIdRequest request{0, {}, 3, kPd};
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetResourceFlags, &request, nullptr),
            kad::kStatusInvalidInput);
  EXPECT_EQ(KadInvokeMethod(kad::kApiGetResourceFlags, nullptr, &flags), kad::kStatusInvalidInput);
}

}  // namespace
}  // namespace kadlib_controller_test
