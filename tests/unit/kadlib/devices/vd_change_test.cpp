// Changing virtual disks (indices 17, 19, 20 and 23): rename and activate/deactivate with their
// events (sent only on a change), delete and resync with their protections; refusals send
// nothing and change nothing; without an event service every change still succeeds.
#include <gtest/gtest.h>

#include <cstring>

#include "emulator/derive.h"
#include "wire/ioa_packet.h"
#include "tests/support/event_sink.h"
#include "tests/support/kadlib/disk_fixture.h"

namespace kadlib_test {
namespace {

constexpr std::uint8_t kStopArrayProtection = 0xF2;
constexpr std::uint8_t kResyncArrayProtection = 0xF3;
constexpr std::uint8_t kChangeArrayIdentifier = 0xFC;

// The arrays of the scenario: 0 the boot volume with partitions, 1 with a partition, 2 without
// a partition table.
constexpr char kScenario[] = "boot-and-partitions";

std::uint32_t DetailWord(const kad::AenEventRecord& event, std::size_t index) {
  std::uint32_t value;
  std::memcpy(&value, event.detail + 4 * index, sizeof(value));
  return value;
}

// Type, device type, device id, severity and code of a virtual disk event.
void ExpectVdEvent(const kad::AenEventRecord& event, std::uint32_t vdId, std::uint32_t code,
                   const char* text) {
  EXPECT_EQ(event.ctlrId, 0);
  EXPECT_EQ(event.eventType, kad::kEventVirtualDiskChanged);
  EXPECT_EQ(event.deviceType, kad::kEventDeviceVirtualDisk);
  EXPECT_EQ(event.deviceId, vdId);
  EXPECT_EQ(event.severity, 2u);
  EXPECT_EQ(event.eventCode, code);
  EXPECT_STREQ(event.text, text);
}

class VdChangeTest : public DiskFixture {
 protected:
  static kad::StatusCode Rename(std::uint32_t vdId, const char* name, std::uint16_t* changed,
                                std::uint16_t setMask = kad::kVdSetName) {
    kad::VdSetRequest request{};
    request.vdId = vdId;
    request.setMask = setMask;
    std::strncpy(request.vdName, name, sizeof(request.vdName));
    return Call(kad::kApiSetVdiskProps, &request, changed);
  }
  static kad::StatusCode Activate(std::uint32_t vdId, std::uint32_t activate) {
    kad::VdActivateRequest request{};
    request.vdId = vdId;
    request.activate = activate;
    return Call(kad::kApiActivateVdisk, &request);
  }
  static kad::StatusCode OnVd(std::int32_t index, std::uint32_t vdId) {
    kad::DeviceIdRequest request{};
    request.deviceId = vdId;
    request.deviceType = kad::kDeviceTypeVirtualDisk;
    return Call(index, &request);
  }
  const emu::Array* Array(std::uint16_t id) {
    state_ = State(0);
    return emu::FindArray(state_, id);
  }

  emu::State state_;
};

TEST_F(VdChangeTest, RenameSendsTheNameAndItsEvent) {
  Open(kScenario);
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  std::uint16_t changed = 0xFFFF;
  ASSERT_EQ(Rename(2, "Sixteen-CharName", &changed), kad::kStatusSuccess);
  EXPECT_EQ(changed, kad::kVdSetName);
  EXPECT_EQ(Array(2)->name, "Sixteen-CharName");
  EXPECT_TRUE(Logged("CDB[FC400002000000000000000000000000]"));
  ASSERT_TRUE(sink.WaitForRequests(1));
  const std::vector<kad::AenEventRecord> events = sink.Events();
  ASSERT_EQ(events.size(), 1u);
  ExpectVdEvent(events[0], 2, 9125, "Virtual disk 2 name changed to Sixteen-CharName");
  std::uint8_t detail[kad::kEventDetailSize] = {14};
  std::memcpy(detail + 8, "Sixteen-CharName", 16);
  EXPECT_EQ(0, std::memcmp(events[0].detail, detail, sizeof(detail)));
}

TEST_F(VdChangeTest, RenameRefusalsChangeNothingAndSendNoEvent) {
  Open(kScenario);
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  const Configuration before = CurrentConfiguration();
  std::uint16_t changed = 0xFFFF;
  EXPECT_EQ(Rename(2, "SeventeenCharName", &changed), kad::kStatusInvalidInput);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(Rename(2, "Unasked", &changed, 0), kad::kStatusSuccess);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(IoaCount(kChangeArrayIdentifier), 0u);
  EXPECT_EQ(Rename(6, "Nobody", &changed), kad::kStatusNotFound);
  EXPECT_TRUE(Logged("ERROR : KadGetVdInfoFromOrderId Failed"));
  EXPECT_EQ(Call(kad::kApiSetVdiskProps, nullptr, &changed), kad::kStatusInvalidInput);

  AddFault(0, StatusFault(emu::FaultRequest::kIoa, kChangeArrayIdentifier, 0x05260200));
  changed = 0xFFFF;
  EXPECT_EQ(Rename(2, "Refused", &changed), 0x05260200u);  // the caller learns of the refusal
  EXPECT_EQ(changed, 0);
  EXPECT_TRUE(Logged("ERROR : Failed to change VD Order Id"));
  EXPECT_EQ(CurrentConfiguration(), before);
  EXPECT_TRUE(sink.Events().empty());
}

TEST_F(VdChangeTest, DeactivateAndActivateReportOnlyChanges) {
  Open(kScenario);
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  ASSERT_EQ(Activate(2, 0), kad::kStatusSuccess);
  EXPECT_TRUE(Logged("DEBUG_: Volume <2> will be Deactivated"));
  EXPECT_TRUE(Logged("CDB[FC800002000000000000000000000000]"));
  EXPECT_EQ(Array(2)->order_id, 0x82);
  ASSERT_EQ(Activate(2, 0), kad::kStatusSuccess);  // again: sent, not reported
  ASSERT_EQ(Activate(2, 1), kad::kStatusSuccess);
  EXPECT_TRUE(Logged("DEBUG_: Volume <2> will be Activated"));
  EXPECT_EQ(Array(2)->order_id, 0x02);
  ASSERT_EQ(Activate(2, 1), kad::kStatusSuccess);  // again: sent, not reported
  EXPECT_EQ(IoaCount(kChangeArrayIdentifier), 4u);

  ASSERT_TRUE(sink.WaitForRequests(2));
  const std::vector<kad::AenEventRecord> events = sink.Events();
  ASSERT_EQ(events.size(), 2u);
  ExpectVdEvent(events[0], 2, 9126,
                "Virtual disk 2 configuration status changed from configured to partially "
                "configured");
  ExpectVdEvent(events[1], 2, 9126,
                "Virtual disk 2 configuration status changed from partially configured to "
                "configured");
  const std::uint32_t deactivated[] = {17, 0, 1, 0};
  const std::uint32_t activated[] = {16, 0, 0, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(DetailWord(events[0], i), deactivated[i]);
    EXPECT_EQ(DetailWord(events[1], i), activated[i]);
  }
  for (std::size_t i = 4; i < 10; ++i) {
    EXPECT_EQ(DetailWord(events[0], i), 0u);
    EXPECT_EQ(DetailWord(events[1], i), 0u);
  }
}

TEST_F(VdChangeTest, DeactivationRefusals) {
  Open(kScenario);
  dravo_test::EventSink sink;
  ASSERT_TRUE(sink.ok());
  const Configuration before = CurrentConfiguration();
  EXPECT_EQ(Activate(0, 0), kad::kStatusBootVolume);
  EXPECT_TRUE(Logged("DEBUG__: Deactivate operation is not permitted."));
  EXPECT_EQ(Activate(0, 7), kad::kStatusBootVolume);  // any value but 1 deactivates
  EXPECT_EQ(Activate(1, 0), kad::kStatusPartitionFound);
  EXPECT_EQ(IoaCount(kChangeArrayIdentifier), 0u);
  EXPECT_EQ(CurrentConfiguration(), before);
  EXPECT_EQ(Activate(0, 1), kad::kStatusSuccess);  // activating the boot volume is allowed
  EXPECT_EQ(IoaCount(kChangeArrayIdentifier), 1u);
  EXPECT_EQ(Activate(4, 1), kad::kStatusNotFound);
  AddFault(0, StatusFault(emu::FaultRequest::kIoa, kChangeArrayIdentifier, 0x05260200));
  EXPECT_EQ(Activate(2, 0), 0x05260200u);
  EXPECT_EQ(Array(2)->order_id, 2);
  EXPECT_TRUE(sink.Events().empty());
}

TEST_F(VdChangeTest, ChangesSucceedWithoutAnEventService) {
  Open(kScenario);
  std::uint16_t changed = 0;
  EXPECT_EQ(Rename(2, "Alone", &changed), kad::kStatusSuccess);
  EXPECT_EQ(changed, kad::kVdSetName);
  EXPECT_EQ(Activate(2, 0), kad::kStatusSuccess);
  EXPECT_EQ(Activate(2, 1), kad::kStatusSuccess);
  EXPECT_EQ(Array(2)->name, "Alone");
  EXPECT_EQ(Array(2)->order_id, 2);
  EXPECT_TRUE(Logged("ERROR: Failed to open main even  after retry."));
}

TEST_F(VdChangeTest, DeleteRemovesTheArrayAndWaits) {
  Open(kScenario, [](emu::State& s) { s.arrays[2].order_id = 0x82; });
  ASSERT_EQ(OnVd(kad::kApiDeleteVdisk, 2), kad::kStatusSuccess);
  EXPECT_TRUE(Logged("DEBUG : Vset is an Array !!"));
  EXPECT_TRUE(Logged("Vd index of the VD to be deleted= <2>"));
  EXPECT_EQ(Array(2), nullptr);
  EXPECT_TRUE(Slept(1000));
}

TEST_F(VdChangeTest, DeleteRefusals) {
  Open(kScenario);
  const Configuration before = CurrentConfiguration();
  EXPECT_EQ(OnVd(kad::kApiDeleteVdisk, 0), kad::kStatusBootVolume);
  EXPECT_TRUE(Logged("ERROR : Failed to Delete VirualDisk ."));
  EXPECT_EQ(OnVd(kad::kApiDeleteVdisk, 1), kad::kStatusPartitionFound);
  EXPECT_EQ(OnVd(kad::kApiDeleteVdisk, 3), kad::kStatusNotFound);
  EXPECT_TRUE(Logged("ERROR : Failed to get The Vset Id."));
  EXPECT_EQ(IoaCount(kStopArrayProtection), 0u);
  EXPECT_EQ(CurrentConfiguration(), before);
  EXPECT_FALSE(Slept(1000));

  emu::FaultRule refuseOpen;
  refuseOpen.request = emu::FaultRequest::kOpen;
  refuseOpen.kind = emu::FaultKind::kDriver;
  refuseOpen.value = 5;
  refuseOpen.times = 2;
  AddFault(0, refuseOpen);
  EXPECT_EQ(OnVd(kad::kApiDeleteVdisk, 2), kad::kStatusRequestFailed);
  EXPECT_TRUE(Logged("FATAL_ERROR : Failed to open Controller Handle."));
  EXPECT_EQ(OnVd(kad::kApiResyncVdisk, 2), kad::kStatusRequestFailed);
  EXPECT_TRUE(Logged("FATAL_ERROR: Failed to open Controller Handle."));
}

TEST_F(VdChangeTest, ResyncStartsATaskThatRunsToItsEnd) {
  Open(kScenario);
  ASSERT_EQ(OnVd(kad::kApiResyncVdisk, 2), kad::kStatusSuccess);
  EXPECT_TRUE(Logged("Calling ztv_ioctl for Resync array protection"));
  ASSERT_EQ(State(0).tasks.size(), 1u);
  const emu::Task task = State(0).tasks[0];
  EXPECT_EQ(task.command, kResyncArrayProtection);
  EXPECT_EQ(task.array_id, 2);
  EXPECT_EQ(task.status, emu::TaskStatus::kInProgress);

  // While it runs the array is no resync candidate: refused, nothing sent.
  const Configuration running = CurrentConfiguration();
  EXPECT_EQ(OnVd(kad::kApiResyncVdisk, 2), kad::kStatusNotResyncCandidate);
  EXPECT_EQ(IoaCount(kResyncArrayProtection), 1u);
  EXPECT_EQ(CurrentConfiguration(), running);

  Tick(100);
  EXPECT_EQ(State(0).tasks[0].status, emu::TaskStatus::kCompleted);
  EXPECT_EQ(OnVd(kad::kApiResyncVdisk, 2), kad::kStatusSuccess);
  EXPECT_EQ(State(0).tasks.size(), 1u);  // the new task takes the ended one's place
}

TEST_F(VdChangeTest, ResyncRefusals) {
  Open("raid5-degraded");
  EXPECT_EQ(OnVd(kad::kApiResyncVdisk, 0), kad::kStatusNotResyncCandidate);
  EXPECT_EQ(OnVd(kad::kApiResyncVdisk, 1), kad::kStatusNotFound);
  EXPECT_TRUE(Logged("ERROR : Vd Could not be Found."));
  EXPECT_EQ(IoaCount(kResyncArrayProtection), 0u);
  CloseLibrary();

  Open(kScenario, [](emu::State& s) { s.arrays[2].order_id = 0x82; });
  AddFault(0, StatusFault(emu::FaultRequest::kIoa, kResyncArrayProtection, 0x04448200));
  EXPECT_EQ(OnVd(kad::kApiResyncVdisk, 2), 0x04448200u);
  EXPECT_TRUE(Logged("DEBUG : Virtual Disk is an Array !!"));
  EXPECT_TRUE(Logged("ERROR : VD Resync Failed"));
  EXPECT_TRUE(State(0).tasks.empty());
}

}  // namespace
}  // namespace kadlib_test
