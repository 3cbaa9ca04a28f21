// Stop Array Protection as the controller takes it: hot spares removed with action 1, and the
// refusals that leave the configuration as it was.
#include <gtest/gtest.h>

#include <memory>

#include "emulator/derive.h"
#include "kadlib/transport/array_config_walker.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/zeroed_buffer.h"
#include "tests/support/kadlib/open_controller_fixture.h"

namespace kadlib_test {
namespace {

class UnconfigureTest : public OpenControllerFixture {
 protected:
  // The current array configuration with issue_cmd (and `extra`) on the device record of
  // `handle`.
  std::unique_ptr<wire::ArrayConfigData> MarkDisk(std::uint32_t handle, std::uint8_t extra) {
    auto data = kad::MakeZeroed<wire::ArrayConfigData>();
    const std::uint8_t ctlrId = 0;
    EXPECT_EQ(kad::kadGetArrayQueryData(&ctlrId, data.get()), kad::kStatusSuccess);
    for (kad::ArrayConfigRecord record : kad::ArrayConfigRecords(*data)) {
      // Not every record describes a device, so device() has to be checked before its handle is
      // compared.
      if (record.device() != nullptr && record.device()->res_handle == handle) {
        // If no record has the handle, nothing is marked and the copy is returned as it was read.
        record.MarkCmdFlags(wire::kCmdIssue | extra);
      }
    }
    return data;
  }
};

TEST_F(UnconfigureTest, MarkedHotSpareBecomesAFreeDisk) {
  // The spare is set up before the controller opens, so the copy read later already contains it.
  Open("default", [](emu::State& s) { s.disks[5].hot_spare = true; });
  const std::uint32_t spare = State(0).disks[5].handle;
  auto data = MarkDisk(spare, wire::kCmdSpareMark);
  wire::IoaStatus status{};
  ASSERT_EQ(kad::KadPerformUnconfigureArray(0, data.get(), kad::kUnconfigureSpares, &status),
            kad::kStatusSuccess);
  EXPECT_FALSE(State(0).disks[5].hot_spare);
}

TEST_F(UnconfigureTest, DiskThatIsNoSpareIsRefused) {
  Open("default", [](emu::State& s) { s.disks[5].hot_spare = true; });
  const emu::State before = State(0);
  // The marks are the same as in the accepted request. Only the disk differs: 4 is not a spare,
  // and the refusal must leave the real spare, 5, in place.
  auto data = MarkDisk(before.disks[4].handle, wire::kCmdSpareMark);
  wire::IoaStatus status{};
  EXPECT_EQ(kad::KadPerformUnconfigureArray(0, data.get(), kad::kUnconfigureSpares, &status),
            0x05260200u);
  // The code appears in the status block as well as in the return value.
  EXPECT_EQ(status.ioasc, 0x05260200u);
  EXPECT_TRUE(State(0).disks[5].hot_spare);
}

TEST_F(UnconfigureTest, StaleCopyIsRefused) {
  Open("default", [](emu::State& s) { s.disks[5].hot_spare = true; });
  auto data = MarkDisk(State(0).disks[5].handle, wire::kCmdSpareMark);
  // This has to come after the copy is read. Made earlier, the change would be part of the copy
  // and the request would be accepted. Disk 5 is still a spare, so only the age of the copy
  // explains the refusal.
  Modify(0, [](emu::State& s) { s.disks[4].hot_spare = true; });  // changed meanwhile
  wire::IoaStatus status{};
  EXPECT_EQ(kad::KadPerformUnconfigureArray(0, data.get(), kad::kUnconfigureSpares, &status),
            0x052C0000u);
  EXPECT_TRUE(State(0).disks[5].hot_spare);
}

TEST_F(UnconfigureTest, RunningVolumeGoesWithItsArray) {
  Open("boot-and-partitions");
  auto data = kad::MakeZeroed<wire::ArrayConfigData>();
  const std::uint8_t ctlrId = 0;
  ASSERT_EQ(kad::kadGetArrayQueryData(&ctlrId, data.get()), kad::kStatusSuccess);
  // The record points into the buffer that is sent, so setting its flag marks the request itself.
  // MarkDisk is of no use here because it marks device records only.
  wire::ArrayRecord* array = kad::FindArrayRecord(*data, 2);
  ASSERT_NE(array, nullptr);
  array->hdr.cmd_flags |= wire::kCmdIssue;
  wire::IoaStatus status{};
  // No stop is sent to the volume first, yet the controller accepts the request.
  EXPECT_EQ(kad::KadPerformUnconfigureArray(0, data.get(), kad::kUnconfigureArray, &status),
            kad::kStatusSuccess);
  const emu::State state = State(0);
  EXPECT_EQ(emu::FindArray(state, 2), nullptr);
  // Only the marked array goes; its neighbour stays.
  EXPECT_NE(emu::FindArray(state, 1), nullptr);
}

}  // namespace
}  // namespace kadlib_test
