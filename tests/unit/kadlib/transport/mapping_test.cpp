// The configuration table and the two mappings between CompositePdId and ResourceHandle.
#include <gtest/gtest.h>

#include "kadlib/transport/configuration.h"
#include "tests/support/kadlib/open_controller_fixture.h"

namespace kadlib_test {
namespace {

class MappingTest : public OpenControllerFixture {};

TEST_F(MappingTest, EverySlotMapsToItsDiskAndBack) {
  Open("default");
  const emu::State state = State(0);
  // An empty list would let the loop pass without checking anything, and back() below needs an
  // element.
  ASSERT_FALSE(state.disks.empty());
  for (const emu::Disk& disk : state.disks) {
    std::uint32_t handle = 0;
    ASSERT_EQ(kad::KadCompPdIdToResHandle(0, kad::MakeCompositePdId(0, disk.slot), &handle), 0u);
    EXPECT_EQ(handle, disk.handle);

    kad::CompPdIdResult result{};
    // The wrong value 9 is set beforehand so that the check for 0 proves the call wrote the field.
    result.enclosureIndex = 9;
    ASSERT_EQ(kad::KadResHandleToCompPdId(0, disk.handle, &result), 0u);
    EXPECT_EQ(result.slotId, disk.slot);
    EXPECT_EQ(result.enclosureIndex, 0);
    EXPECT_EQ(result.compositePdId, kad::MakeCompositePdId(0, disk.slot));
  }
  char line[96];
  // After the loop only the last disk's line is looked for; the numbers are built from the
  // scenario, not fixed here.
  std::snprintf(line, sizeof(line), "DEBUG : Slot Id <%d>  matched to PD : 0x%x",
                state.disks.back().slot, state.disks.back().handle);
  EXPECT_TRUE(Logged(line));
}

TEST_F(MappingTest, UnknownEnclosureOrSlotIsNotFound) {
  Open("default");
  // A marker value: the check further down shows that none of the failed lookups wrote to the
  // output.
  std::uint32_t handle = 0x1234;
  // The high half of the id is the enclosure and the low half the slot, so 0x00010003 asks for
  // slot 3 of enclosure 1 and fails before slots are compared.
  EXPECT_EQ(kad::KadCompPdIdToResHandle(0, 0x00010003, &handle), kad::kStatusNotFound);
  EXPECT_TRUE(Logged("ERROR: Failed to get Enclosure Handle"));
  // Enclosure 0 exists, so this lookup gets as far as the slots and fails there, with a different
  // log line.
  EXPECT_EQ(kad::KadCompPdIdToResHandle(0, kad::MakeCompositePdId(0, 7), &handle),
            kad::kStatusNotFound);
  EXPECT_TRUE(Logged("ERROR : Slot Id Could not be matched for any PD."));
  // Halves wider than a byte name no disk, not the disk of their low byte (disk 0-3 here).
  for (const std::uint32_t id :
       {kad::MakeCompositePdId(0, 0x100 + 3), kad::MakeCompositePdId(0x100, 3)}) {
    EXPECT_EQ(kad::KadCompPdIdToResHandle(0, id, &handle), kad::kStatusNotFound) << std::hex << id;
  }
  EXPECT_EQ(handle, 0x1234u);

  kad::CompPdIdResult result{};
  EXPECT_NE(kad::KadResHandleToCompPdId(0, 0x7777777, &result), kad::kStatusSuccess);
}

TEST_F(MappingTest, WithoutAnEnclosureNoDiskHasAnId) {
  Open("default", [](emu::State& s) { s.enclosure.present = false; });
  const emu::State state = State(0);
  std::uint32_t handle = 0;
  EXPECT_EQ(kad::KadCompPdIdToResHandle(0, 0, &handle), kad::kStatusNotFound);
  EXPECT_TRUE(Logged("ERROR: Failed to get Enclosure Handle"));
  kad::CompPdIdResult result{};
  // The handle belongs to a real disk, so only the absent enclosure can cause the refusal.
  EXPECT_EQ(kad::KadResHandleToCompPdId(0, state.disks[0].handle, &result), kad::kStatusNotFound);
  EXPECT_TRUE(Logged("ERROR: No Enclosures Detected"));
}

TEST_F(MappingTest, DiskWhoseSlotInfoFailsIsPassedOver) {
  Open("default");
  const emu::State state = State(0);
  emu::FaultRule rule = StatusFault(emu::FaultRequest::kIoa, 0xD2, 0x05250000);
  // Opcode 0xD2 carries several requests, told apart by the service action; without this the rule
  // would not be limited to the slot information.
  rule.service_action = 0x19;
  AddFault(0, rule);  // the first disk's slot information
  std::uint32_t handle = 0;
  // The second disk is asked for because the search has to get past the first one, whose slot
  // query fails.
  ASSERT_EQ(kad::KadCompPdIdToResHandle(0, kad::MakeCompositePdId(0, state.disks[1].slot), &handle),
            0u);
  EXPECT_EQ(handle, state.disks[1].handle);
  char line[128];
  std::snprintf(line, sizeof(line),
                "DEBUG : Failed to get the resource slot info for <0x%x>, moving to next device",
                state.disks[0].handle);
  EXPECT_TRUE(Logged(line));

  // In the other direction the fault hits the very disk asked about. There is no next device to
  // try, so its own status comes back instead of kStatusNotFound.
  rule.skip = 0;
  AddFault(0, rule);
  kad::CompPdIdResult result{};
  EXPECT_EQ(kad::KadResHandleToCompPdId(0, state.disks[0].handle, &result), 0x05250000u);
}

TEST_F(MappingTest, ConfigTableAndItsEntries) {
  Open("default");
  const emu::State state = State(0);
  wire::ConfigTable table;
  ASSERT_EQ(kad::KadGetConfigTbl(0, &table), 0u);
  char line[96];
  std::snprintf(line, sizeof(line), "---Num of attached devices(excluding controller)=%d",
                table.entryCount - 1);
  EXPECT_TRUE(Logged(line));
  EXPECT_EQ(kad::KadGetConfigTbl(0, nullptr), kad::kStatusInvalidInput);

  wire::ConfigEntry entry{};
  wire::IoaStatus status{};
  ASSERT_EQ(kad::KadGetConfigEntry(0, state.disks[2].handle, &entry, &status), 0u);
  EXPECT_EQ(entry.entryType, wire::kEntryPhysicalDisk);
  EXPECT_EQ(entry.resourceHandle, state.disks[2].handle);
  EXPECT_EQ(kad::KadGetConfigEntry(0, 0x0BADBAD, &entry, &status), kad::kStatusNotFound);
  // A missing buffer is reported as invalid input, not as the not-found status an unknown handle
  // gets.
  EXPECT_EQ(kad::KadGetConfigEntry(0, 1, nullptr, &status), kad::kStatusInvalidInput);
  EXPECT_TRUE(Logged("ERROR : Config entry buffer is UnAllocated"));
}

TEST_F(MappingTest, EnclosureListAlwaysExaminesTheFirstEntry) {
  Open("default");
  wire::ConfigTable table{};  // count 0
  kad::EnclosureList list{};
  kad::KadGetEnclosureList(0, table, &list);
  EXPECT_EQ(list.count, 0);  // entry 0 is zero: a physical disk

  // The entry is filled in but entryCount stays 0. Finding the enclosure anyway shows that entry 0
  // is examined whatever the count says.
  table.entries[0].entryType = wire::kEntryOtherDevice;
  table.entries[0].resourceHandle = State(0).enclosure.handle;
  kad::KadGetEnclosureList(0, table, &list);
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.handles[0], State(0).enclosure.handle);
}

}  // namespace
}  // namespace kadlib_test
