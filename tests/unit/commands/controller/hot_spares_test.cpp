// assignspare and unassignspare through the handler frame: which disks go into the request, and
// what one controller's failure leaves of the output.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "commands/target_handlers.h"
#include "tests/support/commands/scripted_library.h"

namespace {

using namespace controller_test;

struct Disk {
  std::uint32_t hotSpare;
  std::int32_t vdIndex;
  std::uint32_t pdState;
};

class HotSpares : public ScriptedLibrary {
 protected:
  // Controllers with these disks (by CompositePdId); every spare request is recorded.
  void disks(std::vector<std::uint8_t> controllers, std::map<std::uint32_t, Disk> byId) {
    list_controllers(controllers);
    answer_per_controller<kad::PdList>(kad::kApiGetPdiskList,
                                       [byId](std::uint8_t, kad::PdList& list) {
                                         for (const auto& [id, disk] : byId) {
                                           list.compositePdId[list.pdCount++] = id;
                                         }
                                         return 0u;
                                       });
    answer(kad::kApiGetPdiskProps, [byId](void* in, void* out) {
      const auto* device = static_cast<const kad::DeviceIdRequest*>(in);
      auto* props = static_cast<kad::PdProps*>(out);
      const Disk& disk = byId.at(device->deviceId);
      props->hotSpare = disk.hotSpare;
      props->vdIndex = disk.vdIndex;
      props->pdState = disk.pdState;
      return 0u;
    });
    const auto record = [this](void* in, void*) {
      requests_.push_back(*static_cast<const kad::HotSpareRequest*>(in));
      return failing_ == static_cast<const kad::HotSpareRequest*>(in)->ctlrId ? 0x05260200u : 0u;
    };
    answer(kad::kApiCreateHotSpare, record);
    answer(kad::kApiDeleteHotSpare, record);
  }

  std::vector<std::uint32_t> requested(std::size_t index) const {
    const kad::HotSpareRequest& request = requests_.at(index);
    return {request.compositePdId, request.compositePdId + request.pdCount};
  }

  std::vector<kad::HotSpareRequest> requests_;
  int failing_ = -1;  // the controller whose spare requests fail
};

constexpr std::int32_t kFree = -1;

TEST_F(HotSpares, AssignTakesFreeActiveDisksThatAreNoSpare) {
  disks({0}, {{0x0, {0, kFree, kad::kPdStateActive}},
              {0x1, {1, kFree, kad::kPdStateActive}},  // a spare already
              {0x2, {0, 0, kad::kPdStateActive}},      // in virtual disk 0
              {0x3, {0, 64, kad::kPdStateActive}},     // in an inactive array
              {0x4, {0, kFree, kad::kPdStateFailed}},
              {0x5, {2, kFree, kad::kPdStateActive}}});
  ParsedCommand& assign = command({"assignspare", "ctlr0"});
  ASSERT_EQ(execute_controller(assign, gResultRecords), 0u);
  ASSERT_EQ(format_controller(assign, gResultRecords), 0u);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requested(0), (std::vector<std::uint32_t>{0x0, 0x5}));
}

TEST_F(HotSpares, UnassignTakesFreeActiveSpares) {
  disks({0}, {{0x0, {0, kFree, kad::kPdStateActive}},
              {0x1, {1, kFree, kad::kPdStateActive}},
              {0x2, {1, 0, kad::kPdStateActive}},
              {0x4, {1, kFree, kad::kPdStateFailed}},
              {0x5, {2, kFree, kad::kPdStateActive}}});
  ParsedCommand& unassign = command({"unassignspare", "ctlr0"});
  ASSERT_EQ(execute_controller(unassign, gResultRecords), 0u);
  ASSERT_EQ(format_controller(unassign, gResultRecords), 0u);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requested(0), (std::vector<std::uint32_t>{0x1, 0x5}));
}

// Nine texts that all name disk 0-1: the request holds it once and never more than it can.
TEST_F(HotSpares, OneDiskNamedManyTimesIsRequestedOnce) {
  disks({0}, {{0x1, {0, kFree, kad::kPdStateActive}}});
  ParsedCommand& assign = command(
      {"assignspare", "ctlr0", "pdlist=0-1,00-1,000-1,0-01,0-001,00-01,000-01,00-001,0000-1"});
  ASSERT_EQ(execute_controller(assign, gResultRecords), 0u);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requested(0), std::vector<std::uint32_t>{0x1});
  ASSERT_EQ(format_controller(assign, gResultRecords), 0u);
  EXPECT_EQ(gParsedCommand.resultCount, 1);
}

TEST_F(HotSpares, AFailedRequestDropsThatControllersDisks) {
  disks({0, 1}, {{0x2, {0, kFree, kad::kPdStateActive}}, {0x1, {0, kFree, kad::kPdStateActive}}});
  failing_ = 0;
  ParsedCommand& assign = command({"assignspare", "ctlr*"});
  const std::string shown = output_of([&] {
    ASSERT_EQ(execute_controller(assign, gResultRecords), 0u);
    ASSERT_EQ(format_controller(assign, gResultRecords), 0u);
  });
  EXPECT_EQ(shown, "0x05260200: \n");  // the scripted library has no texts
  EXPECT_EQ(printed_records(),
            "Global Hot Spare is assigned successfully for:\n"
            "==============================================\n"
            "Controller: 1: Physical Disk: 0-1\n\n"
            "Global Hot Spare is assigned successfully for:\n"
            "==============================================\n"
            "Controller: 1: Physical Disk: 0-2\n\n");
}

TEST_F(HotSpares, ABadListElementEndsTheCommandBeforeAnyCall) {
  disks({0, 1}, {{0x1, {0, kFree, kad::kPdStateActive}}});
  ParsedCommand& assign = command({"assignspare", "ctlr*", "pdlist=0-1,all"});
  EXPECT_EQ(execute_controller(assign, gResultRecords), fe::kInvalidTargetId);
  EXPECT_EQ(calls_of(kad::kApiGetPdiskList), 0);
  EXPECT_TRUE(requests_.empty());
}

}  // namespace
