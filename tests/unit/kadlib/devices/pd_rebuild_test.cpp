// Rebuilding onto a disk (index 21): the candidate joins the degraded array, the rebuild runs
// with the emulator's clock until the array is optimal; disks that are no candidates are refused
// with nothing sent.
#include <gtest/gtest.h>

#include "emulator/derive.h"
#include "tests/support/kadlib/disk_fixture.h"

namespace kadlib_test {
namespace {

constexpr std::uint8_t kRebuildDeviceData = 0xF6;

class PdRebuildTest : public DiskFixture {
 protected:
  static kad::StatusCode Rebuild(std::uint32_t compositePdId) {
    kad::DeviceIdRequest request{};
    request.deviceId = compositePdId;
    request.deviceType = kad::kDeviceTypePhysicalDisk;
    return Call(kad::kApiRebuildVdisk, &request);
  }
  static std::uint32_t VdState() {
    kad::DeviceIdRequest request{};
    kad::VdProps props{};
    EXPECT_EQ(Call(kad::kApiGetVdiskProps, &request, &props), kad::kStatusSuccess);
    return props.vdState;
  }
};

TEST_F(PdRebuildTest, CandidateIsRebuiltIntoTheDegradedArray) {
  Open("raid5-degraded");
  EXPECT_EQ(VdState(), kad::kVdStateDegraded);
  ASSERT_EQ(Rebuild(Slot(3)), kad::kStatusSuccess);
  EXPECT_TRUE(Logged("Calling ztv_ioctl for Rebuid device data"));
  EXPECT_EQ(IoaCount(kRebuildDeviceData), 1u);
  const emu::State state = State(0);
  EXPECT_EQ(state.arrays[0].members,
            (std::vector<std::uint32_t>{DiskHandle(0), DiskHandle(1), DiskHandle(3)}));
  ASSERT_EQ(state.tasks.size(), 1u);
  EXPECT_EQ(state.tasks[0].command, kRebuildDeviceData);
  EXPECT_EQ(state.tasks[0].handle, DiskHandle(3));
  EXPECT_EQ(VdState(), kad::kVdStateRebuilding);

  Tick(99);
  EXPECT_EQ(VdState(), kad::kVdStateRebuilding);
  Tick(1);
  EXPECT_EQ(VdState(), kad::kVdStateOptimal);
  EXPECT_EQ(State(0).tasks[0].status, emu::TaskStatus::kCompleted);
  // An optimal array needs no rebuild: the replaced disk is no candidate.
  EXPECT_EQ(Rebuild(Slot(2)), kad::kStatusNotRebuildCandidate);
}

TEST_F(PdRebuildTest, HotSpareStopsBeingOneWhenRebuiltOnto) {
  Open("raid5-degraded", [](emu::State& s) { s.disks[3].hot_spare = true; });
  ASSERT_EQ(Rebuild(Slot(3)), kad::kStatusSuccess);
  const emu::State state = State(0);
  EXPECT_FALSE(state.disks[3].hot_spare);
  EXPECT_EQ(emu::ArrayOfDisk(state, DiskHandle(3)), &state.arrays[0]);
}

TEST_F(PdRebuildTest, RefusalsSendNothingAndChangeNothing) {
  struct Case {
    const char* name;
    std::uint32_t compositePdId;
    kad::StatusCode status;
  } const cases[] = {
      {"array member", Slot(0), kad::kStatusNotRebuildCandidate},
      {"failed member", Slot(2), kad::kStatusNotRebuildCandidate},
      {"empty slot", Slot(6), kad::kStatusNotFound},
  };
  Open("raid5-degraded");
  const Configuration before = CurrentConfiguration();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rebuild(c.compositePdId), c.status);
  }
  EXPECT_TRUE(Logged("ERROR: Failed to get Pd Resource Handle"));
  EXPECT_EQ(IoaCount(kRebuildDeviceData), 0u);
  EXPECT_EQ(CurrentConfiguration(), before);
}

TEST_F(PdRebuildTest, FreeDiskWithoutADegradedArrayIsNoCandidate) {
  Open("default");
  EXPECT_EQ(Rebuild(Slot(1)), kad::kStatusNotRebuildCandidate);
  EXPECT_EQ(IoaCount(kRebuildDeviceData), 0u);
}

TEST_F(PdRebuildTest, ControllerRefusalAndFailedQuery) {
  Open("raid5-degraded");
  const Configuration before = CurrentConfiguration();
  AddFault(0, StatusFault(emu::FaultRequest::kIoa, kRebuildDeviceData, 0x04448200));
  EXPECT_EQ(Rebuild(Slot(3)), 0x04448200u);
  EXPECT_TRUE(Logged("--- Error in Device Rebuild"));
  AddFault(0, StatusFault(emu::FaultRequest::kIoa, 0xF0, 0x04448200));
  EXPECT_EQ(Rebuild(Slot(3)), 0x04448200u);
  EXPECT_TRUE(Logged("KadRebuildStart Failed."));
  EXPECT_EQ(CurrentConfiguration(), before);
}

}  // namespace
}  // namespace kadlib_test
