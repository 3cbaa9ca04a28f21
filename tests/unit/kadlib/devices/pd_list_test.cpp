// The disk lists (indices 26 and 29): record order, the limit of eight, disks without a slot.
#include <gtest/gtest.h>

#include "tests/support/kadlib/disk_fixture.h"

namespace kadlib_test {
namespace {

class PdListTest : public DiskFixture {
 protected:
  // Ten SAS disks in a 12-slot enclosure; `spares` of them (from slot 0) hot spares.
  void OpenTenDisks(std::size_t spares) {
    Open("default", [spares](emu::State& s) {
      s.enclosure.slots = 12;
      const emu::Disk model = s.disks[0];
      s.disks.clear();
      for (std::uint8_t slot = 0; slot < 10; ++slot) {
        emu::Disk disk = model;
        disk.slot = slot;
        disk.handle = 0;
        disk.sas_address[7] = slot;
        disk.wwn.clear();
        disk.hot_spare = slot < spares;
        s.disks.push_back(disk);
      }
    });
  }

  kad::PdList List(std::int32_t index, kad::StatusCode expected = kad::kStatusSuccess) {
    kad::CtlrIdRequest request{0};
    kad::PdList list{};
    list.pdCount = 77;
    EXPECT_EQ(Call(index, &request, &list), expected);
    return list;
  }
};

TEST_F(PdListTest, DisksInRecordOrder) {
  Open("default", [](emu::State& s) { s.disks[3].hot_spare = s.disks[5].hot_spare = true; });
  const kad::PdList all = List(kad::kApiGetPdiskList);
  ASSERT_EQ(all.pdCount, 6);
  for (std::uint8_t slot = 0; slot < 6; ++slot) EXPECT_EQ(all.compositePdId[slot], Slot(slot));
  const kad::PdList spares = List(kad::kApiGetHotSpareList);
  ASSERT_EQ(spares.pdCount, 2);
  EXPECT_EQ(spares.compositePdId[0], Slot(3));
  EXPECT_EQ(spares.compositePdId[1], Slot(5));
  EXPECT_FALSE(Logged("Supported limit reached for PDs"));
}

TEST_F(PdListTest, NoDisksGiveEmptyLists) {
  Open("empty");
  EXPECT_EQ(List(kad::kApiGetPdiskList).pdCount, 0);
  EXPECT_EQ(List(kad::kApiGetHotSpareList).pdCount, 0);
}

TEST_F(PdListTest, NineOrMoreDisksListTheFirstEight) {
  OpenTenDisks(0);
  const kad::PdList all = List(kad::kApiGetPdiskList);
  ASSERT_EQ(all.pdCount, 8);
  EXPECT_EQ(all.compositePdId[7], Slot(7));
  EXPECT_TRUE(Logged("Supported limit reached for PDs"));
}

TEST_F(PdListTest, HotSpareListStopsRightAfterTheEighthSpare) {
  OpenTenDisks(8);
  const kad::PdList spares = List(kad::kApiGetHotSpareList);
  ASSERT_EQ(spares.pdCount, 8);
  EXPECT_EQ(spares.compositePdId[7], Slot(7));
  EXPECT_TRUE(Logged("Supported limit reached for PDs"));
}

TEST_F(PdListTest, DiskWithoutASlotIsSkippedButASpareIsCounted) {
  Open("default", [](emu::State& s) {
    s.enclosure.present = false;
    s.disks[1].hot_spare = true;
  });
  EXPECT_EQ(List(kad::kApiGetPdiskList).pdCount, 0);
  EXPECT_TRUE(Logged("DEBUG: Failed to get SlotId for Pdisk <10000>"));
  const kad::PdList spares = List(kad::kApiGetHotSpareList);
  ASSERT_EQ(spares.pdCount, 1);
  EXPECT_EQ(spares.compositePdId[0], 0xFFFFFFFFu);  // no slot has that id
}

TEST_F(PdListTest, BadRequestsAndFailedQueries) {
  Open("default");
  kad::PdList list{};
  kad::CtlrIdRequest other{1};
  EXPECT_EQ(Call(kad::kApiGetPdiskList, &other, &list), kad::kStatusInvalidInput);
  EXPECT_EQ(Call(kad::kApiGetHotSpareList, nullptr, &list), kad::kStatusInvalidInput);
  kad::CtlrIdRequest request{0};
  EXPECT_EQ(Call(kad::kApiGetPdiskList, &request, nullptr), kad::kStatusInvalidInput);
  AddFault(0, StatusFault(emu::FaultRequest::kIoa, 0xF0, 0x04448200));
  EXPECT_EQ(List(kad::kApiGetPdiskList, 0x04448200).pdCount, 0);
}

}  // namespace
}  // namespace kadlib_test
