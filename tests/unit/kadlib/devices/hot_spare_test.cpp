// Configuring and removing hot spares (indices 30 and 31): every disk check, each refusal with
// nothing sent and nothing changed, the controller's own refusals, and the wait after a removal.
#include <gtest/gtest.h>

#include <initializer_list>

#include "wire/ioa_packet.h"
#include "tests/support/kadlib/disk_fixture.h"

namespace kadlib_test {
namespace {

constexpr std::uint8_t kStartArrayProtection = 0xF1;
constexpr std::uint8_t kStopArrayProtection = 0xF2;

kad::HotSpareRequest SpareRequest(std::initializer_list<std::uint8_t> slots) {
  kad::HotSpareRequest request{};
  for (std::uint8_t slot : slots) request.compositePdId[request.pdCount++] = Slot(slot);
  return request;
}

class HotSpareTest : public DiskFixture {
 protected:
  static kad::StatusCode Create(kad::HotSpareRequest request) {
    return Call(kad::kApiCreateHotSpare, &request);
  }
  static kad::StatusCode Remove(kad::HotSpareRequest request) {
    return Call(kad::kApiDeleteHotSpare, &request);
  }
  bool IsSpare(std::uint8_t slot) const { return State(0).disks[slot].hot_spare; }
};

TEST_F(HotSpareTest, FreeDisksBecomeSparesAndGoBack) {
  Open("default");
  ASSERT_EQ(Create(SpareRequest({2, 4})), kad::kStatusSuccess);
  EXPECT_TRUE(Logged("ztv_ioctl Call for start array protection and action as Configure hotspare"));
  EXPECT_EQ(IoaCount(kStartArrayProtection), 1u);
  EXPECT_TRUE(IsSpare(2));
  EXPECT_TRUE(IsSpare(4));
  EXPECT_FALSE(IsSpare(3));
  EXPECT_FALSE(Slept(1000));

  ASSERT_EQ(Remove(SpareRequest({4})), kad::kStatusSuccess);
  EXPECT_EQ(IoaCount(kStopArrayProtection), 1u);
  EXPECT_EQ(Count(0, emu::CounterKey(emu::CounterKind::kDriverQuery, wire::kQueryRescan)), 1u);
  EXPECT_TRUE(IsSpare(2));
  EXPECT_FALSE(IsSpare(4));
  EXPECT_TRUE(Slept(1000));
}

struct Refusal {
  const char* name;
  const char* scenario;
  std::function<void(emu::State&)> edit;
  std::uint8_t slot;
  kad::StatusCode status;
  const char* log;
};

// Each refused disk is listed after a good one: the first failing disk ends the operation and
// the good one is not made a spare either.
TEST_F(HotSpareTest, IneligibleDisksAreRefusedBeforeAnythingIsSent) {
  const auto none = [](emu::State&) {};
  const Refusal cases[] = {
      {"inactive array member", "inactive-array", none, 1, kad::kStatusPdInInactiveVd,
       "ERROR : Pd is part of Inactive Volume "},
      {"failed member", "raid5-degraded", none, 2, kad::kStatusInvalidInput,
       "ERROR : Pd is not Active "},
      {"missing disk", "default",
       [](emu::State& s) { s.disks[1].state = emu::DiskState::kMissing; }, 1,
       kad::kStatusInvalidInput, "ERROR : Pd is not Active "},
      {"array member", "raid5-degraded", none, 1, kad::kStatusInvalidInput,
       "ERROR : Pd is Already Configured "},
      {"hot spare", "default", [](emu::State& s) { s.disks[1].hot_spare = true; }, 1,
       kad::kStatusInvalidInput, "ERROR : Pd is Already Configured "},
      {"slot without a disk", "default", none, 7, kad::kStatusNotFound,
       "ERROR : Failed to get Pd resource Handle for <0>-<7>"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.scenario, [&](emu::State& s) {
      c.edit(s);
      if (s.disks.size() > 3) s.disks[3].hot_spare = false;
    });
    const Configuration before = CurrentConfiguration();
    const std::size_t mark = LogMark();
    EXPECT_EQ(Create(SpareRequest({3, c.slot})), c.status);
    EXPECT_TRUE(LoggedSince(mark, c.log));
    EXPECT_EQ(IoaCount(kStartArrayProtection), 0u);
    EXPECT_EQ(CurrentConfiguration(), before);
    CloseLibrary();
  }
}

TEST_F(HotSpareTest, UnreadableDiskStateIsRefused) {
  Open("default");
  AddFault(0, StatusFault(emu::FaultRequest::kIoa, 0xC2, 0x04448200));
  EXPECT_EQ(Create(SpareRequest({1})), kad::kStatusInvalidInput);
  EXPECT_TRUE(Logged("ERROR : Failed to get PD State"));
  EXPECT_EQ(IoaCount(kStartArrayProtection), 0u);
  EXPECT_FALSE(IsSpare(1));
}

TEST_F(HotSpareTest, RequestsWithoutDisksOrWithTooManyAreRefused) {
  Open("default");
  EXPECT_EQ(Call(kad::kApiCreateHotSpare, nullptr), kad::kStatusInvalidInput);
  EXPECT_EQ(Create(SpareRequest({})), kad::kStatusInvalidInput);
  kad::HotSpareRequest nine = SpareRequest({0, 1, 2, 3, 4, 5, 0, 1});
  nine.pdCount = 9;
  EXPECT_EQ(Create(nine), kad::kStatusInvalidInput);
  EXPECT_EQ(Remove(nine), kad::kStatusInvalidInput);
  kad::HotSpareRequest otherController = SpareRequest({1});
  otherController.ctlrId = 1;
  EXPECT_EQ(Remove(otherController), kad::kStatusInvalidInput);
  EXPECT_EQ(Count(0, emu::CounterKey(emu::CounterKind::kOpen)), 1u);  // discovery's only
  EXPECT_FALSE(Slept(1000));
}

TEST_F(HotSpareTest, ControllerRefusalChangesNothing) {
  Open("default");
  AddFault(0, StatusFault(emu::FaultRequest::kIoa, kStartArrayProtection, 0x05260200));
  EXPECT_EQ(Create(SpareRequest({1})), 0x05260200u);
  EXPECT_TRUE(Logged("ERROR: Hot Spare Creation Failed"));
  EXPECT_FALSE(IsSpare(1));
}

TEST_F(HotSpareTest, RemovingWhatIsNoSpareIsRefusedAtOnce) {
  Open("default", [](emu::State& s) { s.disks[2].hot_spare = true; });
  const Configuration before = CurrentConfiguration();
  EXPECT_EQ(Remove(SpareRequest({2, 1})), kad::kStatusInvalidInput);
  EXPECT_TRUE(Logged("ERROR: Device is not a Hot spare."));
  EXPECT_EQ(IoaCount(kStopArrayProtection), 0u);
  EXPECT_EQ(CurrentConfiguration(), before);
  EXPECT_FALSE(Slept(1000));
}

// A spare the controller keeps is not marked removable: the library refuses it without asking.
TEST_F(HotSpareTest, SpareTheControllerKeepsIsRefused) {
  Open("default", [](emu::State& s) {
    s.disks[2].hot_spare = true;
    s.disks[2].pinned_spare = true;
  });
  EXPECT_EQ(Remove(SpareRequest({2})), kad::kStatusInvalidInput);
  EXPECT_TRUE(Logged("ERROR : Spare cannot be removed "));
  EXPECT_EQ(IoaCount(kStopArrayProtection), 0u);
  EXPECT_TRUE(IsSpare(2));
}

TEST_F(HotSpareTest, RemovalFailuresStillWait) {
  Open("default", [](emu::State& s) { s.disks[2].hot_spare = true; });
  EXPECT_EQ(Remove(SpareRequest({7})), kad::kStatusNotFound);
  EXPECT_TRUE(Logged("ERROR : Failed to get Pd resource Handle for <0>-<7>"));
  EXPECT_TRUE(Slept(1000));

  ClearSleeps();
  AddFault(0, StatusFault(emu::FaultRequest::kIoa, kStopArrayProtection, 0x052C0000));
  EXPECT_EQ(Remove(SpareRequest({2})), 0x052C0000u);
  EXPECT_TRUE(Logged("--- Error in Unconfigure Array Protection"));
  EXPECT_TRUE(IsSpare(2));
  EXPECT_TRUE(Slept(1000));

  ClearSleeps();
  emu::FaultRule refuseOpen;
  refuseOpen.request = emu::FaultRequest::kOpen;
  refuseOpen.kind = emu::FaultKind::kDriver;
  refuseOpen.value = 5;
  AddFault(0, refuseOpen);
  EXPECT_EQ(Remove(SpareRequest({2})), kad::kStatusRequestFailed);
  EXPECT_TRUE(Slept(1000));
}

}  // namespace
}  // namespace kadlib_test
