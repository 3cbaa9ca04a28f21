// The emulated controller's own checks of the configuration requests, sent as the library's
// builders send them but with marks and values the library's checks would never let through:
// each refusal leaves the configuration as it was.
#include <gtest/gtest.h>

#include <memory>

#include "emulator/derive.h"
#include "kadlib/transport/array_config_walker.h"
#include "kadlib/devices/vd_lookup.h"
#include "kadlib/global_config.h"
#include "wire/byte_order.h"
#include "kadlib/transport/command_set.h"
#include "kadlib/transport/configuration.h"
#include "kadlib/transport/transport.h"
#include "kadlib/zeroed_buffer.h"
#include "tests/support/kadlib/open_controller_fixture.h"

namespace kadlib_test {
namespace {

// An answer packs sense key, code and qualifier into its top three bytes: 0x05260200 is key 5,
// code 0x26, qualifier 2. Key 5 counts as a failure in the transport, so these values come back as
// the return status and can be compared with it directly.
constexpr kad::StatusCode kInvalidRequest = 0x05240000;
constexpr kad::StatusCode kInvalidHandle = 0x05250000;
constexpr kad::StatusCode kNotAllowed = 0x05258000;
constexpr kad::StatusCode kInvalidParameterList = 0x05260000;
constexpr kad::StatusCode kParameterValueInvalid = 0x05260200;
constexpr kad::StatusCode kStaleCopy = 0x052C0000;

class ControllerRequestsTest : public OpenControllerFixture {
 protected:
  // Fetches a new copy on each call. A copy goes stale once the configuration changes, so a
  // request meant to be accepted needs one read after the last change.
  std::unique_ptr<wire::ArrayConfigData> Read() {
    auto data = kad::MakeZeroed<wire::ArrayConfigData>();
    const std::uint8_t ctlrId = 0;
    EXPECT_EQ(kad::kadGetArrayQueryData(&ctlrId, data.get()), kad::kStatusSuccess);
    return data;
  }
  // Sets `flags` on the device records of `slots`.
  std::unique_ptr<wire::ArrayConfigData> MarkDisks(std::initializer_list<std::uint8_t> slots,
                                                   std::uint8_t flags) {
    auto data = Read();
    const emu::State state = State(0);
    // Each slot must hold a disk in the open scenario, because the lookup result is dereferenced
    // at once.
    for (std::uint8_t slot : slots) {
      wire::DeviceRecord* device =
          kad::FindDeviceRecord(*data, emu::FindDiskInSlot(state, slot)->handle);
      EXPECT_NE(device, nullptr);
      // The flags are added with OR, so marks already on the record stay.
      if (device != nullptr) device->hdr.cmd_flags |= flags;
    }
    return data;
  }
  static kad::StatusCode Send(std::uint8_t opcode, std::uint8_t action,
                              wire::ArrayConfigData* data) {
    wire::IoaStatus status{};
    return kad::SendArrayConfig(0, opcode, action, data, &status);
  }
  // The configuration, apart from the request counts.
  emu::State Configuration() const {
    // Refused requests and plain reads can still move the counters. They are cleared here so that
    // two snapshots differ only when the configuration itself does.
    emu::State state = State(0);
    state.counters.clear();
    for (emu::Array& array : state.arrays) array.reads = array.writes = 0;
    return state;
  }
  static kad::StatusCode ChangeIdentifier(std::uint16_t arrayId, std::uint8_t change,
                                          std::uint8_t orderId) {
    kad::VdInfo info{};
    info.arrayId = arrayId;
    std::uint8_t block[kad::kArrayIdentifierBlockSize] = {};
    // Only byte 8, the order id, is filled in. The rest stays zero, so a change that also includes
    // the name writes an empty one.
    block[8] = orderId;
    return kad::KadChangeArrayIdntf(0, info, change, block);
  }
  static kad::StatusCode Reclaim(std::uint32_t handle) {
    kad::Cdb cdb{0xD2, 0x1A};
    // The request is addressed to the controller; the disk to reclaim is named only inside the
    // CDB, big-endian from byte 6.
    wire::PutBe32(cdb, 6, handle);
    wire::IoaStatus status{};
    return kad::ztv_ioctl(kad::ControllerDevice(0), wire::kControllerHandle, cdb, wire::kRequestIoa,
                          {}, kad::kNoData, &status);
  }
};

TEST_F(ControllerRequestsTest, HotSpareMarksAreChecked) {
  Open("raid5-degraded");
  const emu::State before = Configuration();
  auto unmarked = MarkDisks({3}, wire::kCmdIssue);  // without the spare mark
  EXPECT_EQ(Send(0xF1, 1, unmarked.get()), kInvalidParameterList);
  // Slot 3 alone is acceptable, as the later requests show, so the refusal comes from slot 0. The
  // comparison below also proves that slot 3 was not made a spare on the way.
  auto member = MarkDisks({3, 0}, wire::kCmdIssue | wire::kCmdSpareMark);
  EXPECT_EQ(Send(0xF1, 1, member.get()), kParameterValueInvalid);
  auto none = Read();
  EXPECT_EQ(Send(0xF1, 1, none.get()), kInvalidParameterList);
  auto good = MarkDisks({3}, wire::kCmdIssue | wire::kCmdSpareMark);
  // The marks are right here and only action 7 is wrong. This copy is kept and sent again at the
  // end, when it has become stale.
  EXPECT_EQ(Send(0xF1, 7, good.get()), kInvalidRequest);
  EXPECT_EQ(Configuration(), before);

  // A copy read before another change is stale, even when that change was undone since.
  auto first = MarkDisks({3}, wire::kCmdIssue | wire::kCmdSpareMark);
  ASSERT_EQ(Send(0xF1, 1, first.get()), kad::kStatusSuccess);
  EXPECT_TRUE(State(0).disks[3].hot_spare);
  // Adding the spare made the earlier copies stale, so the removal needs its own.
  auto removal = MarkDisks({3}, wire::kCmdIssue | wire::kCmdSpareMark);
  ASSERT_EQ(Send(0xF2, 1, removal.get()), kad::kStatusSuccess);
  // The baseline is taken again because two changes were accepted since the first one.
  const emu::State undone = Configuration();
  EXPECT_EQ(Send(0xF1, 1, good.get()), kStaleCopy);
  EXPECT_EQ(Configuration(), undone);
}

TEST_F(ControllerRequestsTest, RebuildAndResyncMarksAreChecked) {
  Open("raid5-degraded");
  const emu::State before = Configuration();
  // Slot 3 passes for neither reason alone: with two disks marked the list itself is refused,
  // while a single marked array member below is refused as not allowed.
  auto two = MarkDisks({3, 2}, wire::kCmdIssue);
  EXPECT_EQ(Send(0xF6, 0, two.get()), kInvalidParameterList);
  auto member = MarkDisks({1}, wire::kCmdIssue);
  EXPECT_EQ(Send(0xF6, 0, member.get()), kNotAllowed);
  // Opcode 0xF3 acts on an array record, so a mark on a disk record gives it no target.
  auto disk = MarkDisks({3}, wire::kCmdIssue);
  EXPECT_EQ(Send(0xF3, 0, disk.get()), kInvalidParameterList);
  auto degraded = Read();
  // Now the mark sits on the right kind of record, and the refusal comes from the state of the
  // array, which is degraded.
  kad::FindArrayRecord(*degraded, 0)->hdr.cmd_flags |= wire::kCmdIssue;
  EXPECT_EQ(Send(0xF3, 0, degraded.get()), kNotAllowed);
  EXPECT_EQ(Configuration(), before);
}

TEST_F(ControllerRequestsTest, ArrayIdentifierChecks) {
  Open("boot-and-partitions");
  const emu::State before = Configuration();
  EXPECT_EQ(ChangeIdentifier(2, kad::kChangeArrayOrderId, 0x01), kParameterValueInvalid);
  // 0x81 is 0x01 with the top bit set. The bit does not get a refused order id through.
  EXPECT_EQ(ChangeIdentifier(2, kad::kChangeArrayOrderId, 0x81), kParameterValueInvalid);
  // This change code and the array id 9 below are refused as a bad request, unlike the order ids
  // above, which travel in the parameter block and are refused as bad values.
  EXPECT_EQ(ChangeIdentifier(2, 0x20, 0x02), kInvalidRequest);
  EXPECT_EQ(ChangeIdentifier(9, kad::kChangeArrayOrderId, 0x09), kInvalidRequest);
  EXPECT_EQ(Configuration(), before);
  // The same order id again changes nothing, so copies of the configuration stay good.
  EXPECT_EQ(ChangeIdentifier(2, kad::kChangeArrayOrderId, 0x02), kad::kStatusSuccess);
  EXPECT_EQ(Configuration(), before);
  EXPECT_EQ(ChangeIdentifier(2, kad::kChangeArrayOrderId | kad::kChangeArrayName, 0x07),
            kad::kStatusSuccess);
  const emu::State after = State(0);
  EXPECT_EQ(emu::FindArray(after, 2)->order_id, 7);
  EXPECT_EQ(emu::FindArray(after, 2)->name, "");  // the block's name bytes were all zero
}

TEST_F(ControllerRequestsTest, ReclaimClearsAnInactiveArraysMembers) {
  Open("inactive-array");
  // Both handles are saved first, since the array's member list shrinks as the disks are
  // reclaimed.
  const std::uint32_t first = State(0).disks[0].handle;
  const std::uint32_t second = State(0).disks[1].handle;
  const emu::State before = Configuration();
  EXPECT_EQ(Reclaim(State(0).disks[2].handle), kNotAllowed);  // an active free disk
  EXPECT_EQ(Reclaim(0x00ABCDEF), kInvalidHandle);
  EXPECT_EQ(Configuration(), before);

  // Members leave one at a time: the array survives the first reclaim with only the second disk in
  // it, and disappears with the last one.
  ASSERT_EQ(Reclaim(first), kad::kStatusSuccess);
  emu::State state = State(0);
  EXPECT_EQ(state.disks[0].state, emu::DiskState::kActive);
  ASSERT_EQ(state.arrays.size(), 1u);
  EXPECT_EQ(state.arrays[0].members, std::vector<std::uint32_t>{second});
  ASSERT_EQ(Reclaim(second), kad::kStatusSuccess);
  state = State(0);
  EXPECT_TRUE(state.arrays.empty());
  EXPECT_TRUE(emu::IsFreeDisk(state, state.disks[1]));
}

}  // namespace
}  // namespace kadlib_test
