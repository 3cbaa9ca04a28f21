// Virtual disk deletion: the protections (boot volume before partitions), the partition check,
// the stop, Stop Array Protection and the restart after a refused delete.
#include <gtest/gtest.h>

#include <algorithm>

#include "emulator/derive.h"
#include "kadlib/transport/configuration.h"
#include "tests/support/kadlib/open_controller_fixture.h"

namespace kadlib_test {
namespace {

using emu::CounterKey;
using emu::CounterKind;

// The arrays of the scenario: 0 the boot volume with partitions, 1 with a partition, 2 without
// a partition table.
constexpr char kScenario[] = "boot-and-partitions";
constexpr std::uint32_t kDataVolume = 0x00020001;  // the volume of array 1

class VdDeleteTest : public OpenControllerFixture {
 protected:
  std::uint64_t Stops() const { return Count(0, CounterKey(CounterKind::kScsi, 0x1B)); }
  std::uint64_t Unconfigures() const { return Count(0, CounterKey(CounterKind::kIoa, 0xF2)); }
  bool HasArray(std::uint16_t id) const {
    const emu::State state = State(0);
    return emu::FindArray(state, id) != nullptr;
  }
};

TEST_F(VdDeleteTest, BootVolumeIsRefusedBeforeItsPartitions) {
  Open(kScenario);
  EXPECT_EQ(kad::KadVdDeletePermitted(0, 0), kad::kStatusBootVolume);
  EXPECT_TRUE(Logged("DEBUG__ : Volume is set as Boot Volume"));
  wire::IoaStatus status{};
  EXPECT_EQ(kad::KadDeleteVdUtil(0, 0, &status), kad::kStatusBootVolume);
  EXPECT_TRUE(Logged("ERROR : Invalid Operation , Volume Delete not permitted"));
  EXPECT_EQ(Stops(), 0u);
  EXPECT_EQ(Unconfigures(), 0u);
  EXPECT_TRUE(HasArray(0));
}

TEST_F(VdDeleteTest, VolumeWithPartitionsIsRefused) {
  Open(kScenario);
  EXPECT_EQ(kad::KadVdDeletePermitted(0, 1), kad::kStatusPartitionFound);
  EXPECT_TRUE(Logged("DEBUG__: Partition type <83> , detected"));
  EXPECT_TRUE(Logged("DEBUG__ : Volume has valid MBR information"));
  wire::IoaStatus status{};
  EXPECT_EQ(kad::KadDeleteVdUtil(0, 1, &status), kad::kStatusPartitionFound);
  EXPECT_EQ(Unconfigures(), 0u);
  EXPECT_TRUE(HasArray(1));
}

TEST_F(VdDeleteTest, VolumeWithoutPartitionTableIsStoppedAndDeleted) {
  Open(kScenario);
  EXPECT_EQ(kad::KadVdDeletePermitted(0, 2), kad::kStatusSuccess);
  EXPECT_TRUE(Logged("DEBUG: No MBR information detected on Volume"));
  EXPECT_TRUE(Logged("DEBUG__: max LBA not exceeding read_cap 10 limit"));
  wire::IoaStatus status{};
  ASSERT_EQ(kad::KadDeleteVdUtil(0, 2, &status), kad::kStatusSuccess);
  EXPECT_TRUE(Logged("--- VD Index Matched, issue_cmd set"));
  EXPECT_TRUE(Logged("VD id : 0 -- index Did not match."));
  EXPECT_EQ(Stops(), 1u);
  EXPECT_EQ(Unconfigures(), 1u);
  EXPECT_EQ(Count(0, CounterKey(CounterKind::kDriverQuery, wire::kQueryRescan)), 1u);
  EXPECT_FALSE(HasArray(2));
  EXPECT_TRUE(HasArray(0));
  EXPECT_TRUE(HasArray(1));
}

TEST_F(VdDeleteTest, MasterBootRecordWithoutPartitionsPermitsTheDelete) {
  Open(kScenario, [](emu::State& s) {
    emu::Extent sector0;
    sector0.lba = 0;
    sector0.blocks = 1;
    sector0.data.assign(512, 0);
    sector0.data[510] = 0x55;
    sector0.data[511] = 0xAA;
    emu::FindArray(s, 2)->sectors = {sector0};
  });
  EXPECT_EQ(kad::KadVdDeletePermitted(0, 2), kad::kStatusSuccess);
  EXPECT_TRUE(Logged("DEBUG: No partition on VDisk."));
}

// A protection that cannot tell whether the volume is the boot volume or holds partitions
// refuses with the status that kept it from telling, and nothing is stopped or deleted.
TEST_F(VdDeleteTest, ProtectionThatCannotTellRefuses) {
  struct Case {
    const char* what;
    emu::FaultRule fault;
    kad::StatusCode expected;
    const char* logged;
  };
  emu::FaultRule firstBlock = StatusFault(emu::FaultRequest::kScsi, 0x28, 0x03110000);
  firstBlock.handle = kDataVolume;
  const Case cases[] = {
      {"capacity", StatusFault(emu::FaultRequest::kScsi, 0x25, 0x04440000), 0x04440000,
       "ERROR_: Read Capacity in KadQueryPartitionInfo failed"},
      {"first block", firstBlock, 0x03110000, "ERROR_: Failed to read MBR from the Volume <20001>"},
      {"boot volume", StatusFault(emu::FaultRequest::kScsi, 0x1A, 0x05240000), 0x05240000,
       "ERROR : Boot Volume could not be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(kScenario);
    AddFault(0, c.fault);
    wire::IoaStatus status{};
    EXPECT_EQ(kad::KadDeleteVdUtil(0, 1, &status), c.expected);
    EXPECT_TRUE(Logged(c.logged));
    EXPECT_EQ(Stops(), 0u);
    EXPECT_EQ(Unconfigures(), 0u);
    EXPECT_TRUE(HasArray(1));
    TearDown();
  }
}

// A stopped volume cannot be read: its partitions are unknown, so it stays.
TEST_F(VdDeleteTest, StoppedVolumeIsRefused) {
  Open(kScenario, [](emu::State& s) { emu::FindArray(s, 2)->started = false; });
  wire::IoaStatus status{};
  EXPECT_NE(kad::KadDeleteVdUtil(0, 2, &status), kad::kStatusSuccess);
  EXPECT_TRUE(Logged("ERROR : Partition information of the Volume could not be read"));
  EXPECT_EQ(Unconfigures(), 0u);
  EXPECT_TRUE(HasArray(2));
}

// The data of a failed volume cannot be reached by any host: it may go without its check.
TEST_F(VdDeleteTest, FailedVolumeIsDeletable) {
  Open(kScenario, [](emu::State& s) {
    for (emu::Disk& disk : s.disks) {
      if (disk.slot == 2 || disk.slot == 3) disk.state = emu::DiskState::kFailed;
    }
  });
  EXPECT_EQ(kad::KadVdDeletePermitted(0, 1), kad::kStatusSuccess);
  EXPECT_TRUE(Logged("DEBUG__ : Volume has failed, its partitions are not looked at"));
}

// With 4096-byte blocks the first block is read whole and its first 512 bytes looked at.
TEST_F(VdDeleteTest, FourKilobyteBlocksAreReadWhole) {
  struct Case {
    std::uint8_t partitionType;
    kad::StatusCode expected;
  };
  for (const Case& c : {Case{0x83, kad::kStatusPartitionFound}, Case{0, kad::kStatusSuccess}}) {
    Open(kScenario, [&](emu::State& s) {
      for (emu::Disk& disk : s.disks) {
        if (disk.slot == 2 || disk.slot == 3) {
          disk.block_size = 4096;
          disk.blocks /= 8;
        }
      }
      emu::Array& data = *emu::FindArray(s, 1);
      data.member_blocks = 0;
      emu::Extent block0{0, 1, emu::Bytes(4096, 0)};
      block0.data[446 + 4] = c.partitionType;
      block0.data[510] = 0x55;
      block0.data[511] = 0xAA;
      data.sectors = {block0};
    });
    EXPECT_EQ(kad::KadVdDeletePermitted(0, 1), c.expected);
    TearDown();
  }
}

TEST_F(VdDeleteTest, RefusedDeleteRestartsTheVolume) {
  Open(kScenario);
  AddFault(0, StatusFault(emu::FaultRequest::kIoa, 0xF2, 0x052C0000));
  wire::IoaStatus status{};
  EXPECT_EQ(kad::KadDeleteVdUtil(0, 2, &status), 0x052C0000u);
  EXPECT_TRUE(Logged("--- Error in Unconfigure Array Protection"));
  EXPECT_TRUE(Logged("DEBUG : Attempting to restart VD"));
  EXPECT_EQ(Stops(), 2u);  // stop, then start again
  const emu::State state = State(0);
  ASSERT_NE(emu::FindArray(state, 2), nullptr);
  EXPECT_TRUE(emu::FindArray(state, 2)->started);
  EXPECT_EQ(Count(0, CounterKey(CounterKind::kDriverQuery, wire::kQueryRescan)), 0u);
}

TEST_F(VdDeleteTest, InactiveArrayIsUnconfiguredWithoutAStop) {
  Open("inactive-array");
  wire::IoaStatus status{};
  ASSERT_EQ(kad::KadDeleteVdUtil(0, 64, &status), kad::kStatusSuccess);
  EXPECT_EQ(Stops(), 0u);
  EXPECT_EQ(Unconfigures(), 1u);
  EXPECT_FALSE(HasArray(64));
}

TEST_F(VdDeleteTest, ArrayThatCannotBeStoppedOrDoesNotExist) {
  Open("rebuild-running");
  const emu::State state = State(0);
  ASSERT_FALSE(state.tasks.empty());
  const std::uint16_t busy = state.tasks[0].array_id;
  wire::IoaStatus status{};
  EXPECT_EQ(kad::KadDeleteVdUtil(0, busy, &status), kad::kStatusInvalidInput);
  char line[64];
  std::snprintf(line, sizeof(line), "VD id : %d -- Is not a stop candidate.", busy);
  EXPECT_TRUE(Logged(line));
  // An array that does not exist has no volume to check.
  EXPECT_EQ(kad::KadDeleteVdUtil(0, 5, &status), kad::kStatusNotFound);
  EXPECT_EQ(Unconfigures(), 0u);
}

}  // namespace
}  // namespace kadlib_test
