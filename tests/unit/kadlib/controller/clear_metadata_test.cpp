// Reclaiming a physical disk by clearing its metadata (index 37).
#include <gtest/gtest.h>

#include <vector>

#include "emulator/ioasc.h"
#include "tests/support/event_sink.h"
#include "tests/support/kadlib/emulated_library.h"

namespace kadlib_controller_test {
namespace {

using ClearMetadataTest = EmulatedLibrary;

// Covers taking a protected disk back into use, with one change-state request to the controller.
// Reclaim builds the request from a composite disk id and a controller id. The tests then compare
// the status with the disk's state, the membership of its array, the log and the event. The
// refusal cases also count requests, since a disk that does not qualify must be turned down before
// anything is sent.
constexpr std::uint32_t kChangeDriveState = IoaKey(0xD2, 0x1A);

kad::StatusCode Reclaim(std::uint32_t compositePdId, std::uint8_t ctlrId = 0) {
  kad::DeviceIdRequest request{ctlrId, {}, compositePdId, kad::kDeviceTypePhysicalDisk};
  return KadInvokeMethod(kad::kApiClearMetadata, &request, nullptr);
}

TEST_F(ClearMetadataTest, DiskOfAnInactiveArrayIsReclaimed) {
  Open("inactive-array");
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  ASSERT_EQ(Reclaim(kad::MakeCompositePdId(0, 1)), kad::kStatusSuccess);
  EXPECT_EQ(Count(0, kChangeDriveState), 1u);
  const emu::State s = State(0);
  EXPECT_EQ(s.disks[1].state, emu::DiskState::kActive);
  ASSERT_EQ(s.arrays.size(), 1u);
  // The reclaimed disk leaves its array, but the array itself stays, with the disk of slot 0 as
  // its remaining member.
  EXPECT_EQ(s.arrays[0].members, std::vector<std::uint32_t>{s.disks[0].handle});
  EXPECT_TRUE(Logged("DEBUG : Command on Pdisk <0>-<1> "));

  const std::vector<kad::AenEventRecord> events = WaitForEvents(sink, 1);
  ASSERT_EQ(events.size(), 1u);
  ExpectSettingEvent(events[0], kad::kEventDevicePhysicalDisk, 9132,
                     "Physical disk 0-1 succesfully reclaimed");
  EXPECT_EQ(DetailWord(events[0], 0), 22u);
}

TEST_F(ClearMetadataTest, ProtectedDiskInNoArrayIsReclaimedWithoutTheEventService) {
  // The disk belongs to no array, and no event sink is open. Neither keeps it from being
  // reclaimed; the undelivered event only leaves a line in the log.
  Open("default", [](emu::State& s) { s.disks[2].state = emu::DiskState::kRwProtected; });
  ASSERT_EQ(Reclaim(kad::MakeCompositePdId(0, 2)), kad::kStatusSuccess);
  EXPECT_EQ(State(0).disks[2].state, emu::DiskState::kActive);
  EXPECT_TRUE(Logged("ERROR: Failed to open main even  after retry."));
}

TEST_F(ClearMetadataTest, DisksThatMayNotBeReclaimed) {
  struct Case {
    const char* name;
    const char* scenario;
    StateEdit edit;
    std::uint32_t slot;
    kad::StatusCode status;
    const char* logged;
  };
  // The disk's state and its array decide together. A protected disk is refused while its array is
  // active, and a failed one is refused even when it is in no array. An empty slot gives a
  // different status, because the disk's properties cannot be read at all.
  const Case cases[] = {
      {"an active disk of virtual disk 0", "boot-and-partitions", nullptr, 0,
       kad::kStatusInvalidPdState, "ERROR : Command not valid for the Pdisk"},
      {"a protected disk of an active array", "boot-and-partitions",
       [](emu::State& s) { s.disks[0].state = emu::DiskState::kRwProtected; }, 0,
       kad::kStatusInvalidPdState, "ERROR : Command not valid for the Pdisk"},
      {"a free failed disk", "default",
       [](emu::State& s) { s.disks[1].state = emu::DiskState::kFailed; }, 1,
       kad::kStatusInvalidPdState, "ERROR : Command not valid for the Pdisk"},
      {"an empty slot", "default", nullptr, 7, kad::kStatusNotFound,
       "ERROR : Failed to get the Pdisk Properties. ClearMetadata can not continue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.scenario, c.edit);
    // The copy is taken after the case's edit has been applied, so the comparison below shows only
    // what the call itself changed.
    const emu::State before = State(0);
    // The bare slot number serves as the composite id here, since these disks are on controller 0.
    EXPECT_EQ(Reclaim(c.slot), c.status);
    EXPECT_TRUE(Logged(c.logged));
    EXPECT_EQ(Count(0, kChangeDriveState), 0u) << "nothing sent";
    EXPECT_EQ(State(0).disks, before.disks);
    // The next case opens another scenario, so the library is closed first.
    CloseLibrary();
  }
}

TEST_F(ClearMetadataTest, RefusedChangeSendsNoEvent) {
  Open("inactive-array");
  // The disk qualifies, so the request is really sent and the controller refuses it. This differs
  // from the cases above, where the library itself says no.
  AddFault(0, CommandFault(emu::FaultRequest::kIoa, 0xD2, 0x1A, emu::kNotAllowedToHandle));
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  EXPECT_EQ(Reclaim(kad::MakeCompositePdId(0, 0)), emu::kNotAllowedToHandle);
  EXPECT_TRUE(Logged("ERROR : IOA Service action change Drive State Failed"));
  // The state changes only when the controller accepts the request, so the disk is still protected
  // and a later call can try again.
  EXPECT_EQ(State(0).disks[0].state, emu::DiskState::kRwProtected);
  EXPECT_TRUE(sink.Requests().empty());
  EXPECT_EQ(Reclaim(0, 1), kad::kStatusInvalidInput);
  EXPECT_EQ(KadInvokeMethod(kad::kApiClearMetadata, nullptr, nullptr), kad::kStatusInvalidInput);
}

}  // namespace
}  // namespace kadlib_controller_test
