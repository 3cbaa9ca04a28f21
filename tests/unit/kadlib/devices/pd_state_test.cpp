// Setting a disk's state (index 36), scanning media (index 32) and the two mapping indices
// (53 and 54), which take no lock.
#include <gtest/gtest.h>

#include <thread>

#include "kadlib/controller_lock.h"
#include "tests/support/kadlib/disk_fixture.h"

namespace kadlib_test {
namespace {

constexpr std::uint8_t kServiceAction = 0xD2;
constexpr std::int16_t kSetDiskState = 0x15;

class PdStateTest : public DiskFixture {
 protected:
  static kad::StatusCode SetState(std::uint32_t compositePdId, std::uint32_t state) {
    kad::PdStateRequest request{};
    request.compositePdId = compositePdId;
    request.state = state;
    return Call(kad::kApiSetPdiskState, &request);
  }
  std::uint64_t Opens() const { return Count(0, emu::CounterKey(emu::CounterKind::kOpen)); }
};

TEST_F(PdStateTest, StateIsPassedToTheController) {
  Open("default");
  ASSERT_EQ(SetState(Slot(2), 1), kad::kStatusSuccess);
  EXPECT_TRUE(Logged("CDB[D2150100000000010002000000000000]"));
  EXPECT_EQ(State(0).disks[2].state, emu::DiskState::kFailed);
  ASSERT_EQ(SetState(Slot(2), 0), kad::kStatusSuccess);
  EXPECT_EQ(State(0).disks[2].state, emu::DiskState::kActive);
  EXPECT_EQ(IoaCount(kServiceAction, kSetDiskState), 2u);
}

TEST_F(PdStateTest, BadStateOrDiskIsRefused) {
  Open("default");
  EXPECT_EQ(SetState(Slot(2), 2), kad::kStatusInvalidInput);
  EXPECT_EQ(SetState(Slot(7), 1), kad::kStatusNotFound);
  EXPECT_EQ(Call(kad::kApiSetPdiskState, nullptr), kad::kStatusInvalidInput);
  EXPECT_EQ(IoaCount(kServiceAction, kSetDiskState), 0u);
  EXPECT_EQ(State(0).disks[2].state, emu::DiskState::kActive);
}

TEST_F(PdStateTest, MissingDiskIsRefusedByTheController) {
  Open("default", [](emu::State& s) { s.disks[2].state = emu::DiskState::kMissing; });
  EXPECT_EQ(SetState(Slot(2), 0), 0x04050000u);
  EXPECT_EQ(State(0).disks[2].state, emu::DiskState::kMissing);
}

TEST_F(PdStateTest, ScanMediaIsNotSupported) {
  Open("default");
  kad::DeviceIdRequest request{};
  request.deviceId = Slot(1);
  const std::uint64_t opens = Opens();
  const std::size_t mark = LogMark();
  EXPECT_EQ(Call(kad::kApiScanMedia, &request), kad::kStatusNotSupported);
  EXPECT_EQ(Opens(), opens + 1);
  const std::vector<std::string> lines = LogLines();
  for (std::size_t i = mark; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].rfind("CDB[", 0), std::string::npos) << "sent: " << lines[i];
  }
  request.ctlrId = 1;
  EXPECT_EQ(Call(kad::kApiScanMedia, &request), kad::kStatusInvalidInput);
  EXPECT_EQ(Call(kad::kApiScanMedia, nullptr), kad::kStatusInvalidInput);
}

TEST_F(PdStateTest, MappingIndicesWorkWhileAnotherHoldsTheLock) {
  Open("default");
  ASSERT_EQ(kad::KadWaitOnMutex(0), kad::kStatusSuccess);
  std::uint32_t compositePdId = 0;
  std::uint32_t handle = 0;
  kad::StatusCode toId = kad::kStatusUnknownError;
  kad::StatusCode toHandle = kad::kStatusUnknownError;
  const std::uint32_t diskHandle = DiskHandle(3);
  std::thread([&] {  // the lock is this thread's: a call that took it would wait forever
    kad::DeviceIdRequest byHandle{};
    byHandle.deviceId = diskHandle;
    toId = Call(kad::kApiGetCompositePdId, &byHandle, &compositePdId);
    kad::DeviceIdRequest bySlot{};
    bySlot.deviceId = Slot(3);
    bySlot.deviceType = kad::kDeviceTypePhysicalDisk;
    toHandle = Call(kad::kApiGetHandleFromDeviceId, &bySlot, &handle);
  })
      .join();
  kad::KadReleaseMutex(0);
  EXPECT_EQ(toId, kad::kStatusSuccess);
  EXPECT_EQ(compositePdId, Slot(3));
  EXPECT_EQ(toHandle, kad::kStatusSuccess);
  EXPECT_EQ(handle, diskHandle);
}

TEST_F(PdStateTest, MappingFailures) {
  Open("default");
  std::uint32_t out = 0x5A5A5A5A;
  kad::DeviceIdRequest request{};
  request.deviceId = Slot(3);
  request.deviceType = kad::kDeviceTypeVirtualDisk;
  const std::uint64_t opens = Opens();
  EXPECT_EQ(Call(kad::kApiGetHandleFromDeviceId, &request, &out), kad::kStatusNotSupported);
  EXPECT_EQ(Opens(), opens);  // refused before anything was opened
  request.deviceType = kad::kDeviceTypePhysicalDisk;
  request.deviceId = Slot(7);
  EXPECT_EQ(Call(kad::kApiGetHandleFromDeviceId, &request, &out), kad::kStatusNotFound);
  request.deviceId = 0x00ABCDEF;
  EXPECT_EQ(Call(kad::kApiGetCompositePdId, &request, &out), 0x05250000u);  // no such handle
  EXPECT_EQ(out, 0x5A5A5A5Au);
  EXPECT_EQ(Call(kad::kApiGetCompositePdId, &request, nullptr), kad::kStatusInvalidInput);
  request.ctlrId = 1;
  EXPECT_EQ(Call(kad::kApiGetHandleFromDeviceId, &request, &out), kad::kStatusInvalidInput);
}

}  // namespace
}  // namespace kadlib_test
