// Virtual disk creation: what the controller ends up with, the quick initialization's zeroed
// ranges, every refusal in its order (each before anything is sent), and the wait for the new
// volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "emulator/control.h"
#include "emulator/derive.h"
#include "wire/ioa_packet.h"
#include "platform/clock.h"
#include "tests/support/event_sink.h"
#include "tests/support/kadlib/create_fixture.h"

namespace kadlib_create_test {
namespace {

using emu::CounterKind;

// The library writes this span in chunks of 208 blocks: 78 * 208 = 16224, and a final chunk of 160
// brings it to 16384, which makes 79 writes at each end of the volume.
constexpr std::uint32_t kZeroedBlocks512 = 16384;  // 8 MiB of 512-byte blocks

// Builds a create request for controller 0. The defaults describe the ordinary case:
// initialization mode 0, which zeroes both ends of the new volume, and a 128 KB stripe. Mode 1
// skips the zeroing, and any other mode serves as a bad value.
kad::VdCreateRequest Request(std::uint32_t raidLevel, std::initializer_list<std::uint32_t> disks,
                             std::uint32_t initMode = 0, const char* name = "NewDisk",
                             std::uint16_t stripeSize = 128) {
  // Value-initialization matters here: pdCount must start at 0 because it is the write index
  // below, and ctlrId and partiallyConfigured keep 0 unless a test sets them.
  kad::VdCreateRequest request{};
  request.raidLevel = raidLevel;
  request.stripeSize = stripeSize;
  // snprintf cuts a name that does not fit without any error. The refusal of a 17-character name
  // therefore depends on vdName having room for 17 characters and the terminator, otherwise the
  // library would see a shorter name.
  std::snprintf(request.vdName, sizeof(request.vdName), "%s", name);
  // pdCount is both the next free index and the final count, so three ids leave it at 3. There is
  // no bound check, so a list must fit compositePdId; a count beyond the ids listed is made with
  // WithPdCount instead.
  for (std::uint32_t id : disks) request.compositePdId[request.pdCount++] = id;
  request.initMode = initMode;
  return request;
}

// The defaulted comparison lets whole vectors of ranges be compared in one EXPECT_EQ, so an extra,
// missing or misplaced write fails the test.
struct Range {
  std::uint64_t lba;
  std::uint64_t blocks;
  bool operator==(const Range&) const = default;
};

// The written ranges of the volume; every one of them must hold zeros.
std::vector<Range> ZeroedRanges(const emu::Array& array) {
  std::vector<Range> ranges;
  // An extent with empty data stands for zeroed blocks, so its position and length are enough to
  // describe it. The ranges keep the order in which the emulator holds them.
  for (const emu::Extent& e : array.sectors) {
    EXPECT_TRUE(e.data.empty()) << "data written at " << e.lba;
    ranges.push_back({e.lba, e.blocks});
  }
  return ranges;
}

// The emulated controller's clock follows the library's 2-second waits, so that a new volume
// that takes a while to come up appears during the wait.
std::mutex gClockMutex;
// The installation whose emulated clock is advanced. It is a global, like gWaits, because the
// sleep hook is a plain function without access to the fixture; gClockMutex guards both.
std::string gClockInstall;
std::vector<std::uint32_t> gWaits;

// Runs in place of a real sleep: it records the wait and moves the emulated clock on by the same
// time, so a wait of 2000 ms ticks the emulator by 2 seconds while the test itself does not sit
// through it.
void AdvanceEmulatorClock(std::uint32_t ms) {
  dravo_test::EventSink::PaceSender(ms);
  const std::lock_guard<std::mutex> lock(gClockMutex);
  gWaits.push_back(ms);
  std::string error;
  // The emulator's clock is moved in whole seconds. A shorter wait is recorded but moves nothing,
  // and a remainder is dropped, so 1500 ms would count as 1 second.
  if (ms >= 1000) {
    EXPECT_TRUE(emu::Tick(gClockInstall, ms / 1000, &error)) << error;
  }
}

class VdCreateTest : public CreateFixture {
 protected:
  void TearDown() override {
    // The hook would outlive the test and go on ticking this test's installation, so it is removed
    // before the base class takes its own things down.
    platform::SetSleepHookForTesting(nullptr);
    CreateFixture::TearDown();
  }

  // Call this after Start and before the call whose waits matter. It clears gWaits, so the counts
  // belong to the current test alone, and the waits are then found in gWaits.
  void FollowWaitsWithTheClock() {
    const std::lock_guard<std::mutex> lock(gClockMutex);
    gClockInstall = home_.path();
    gWaits.clear();
    platform::SetSleepHookForTesting(AdvanceEmulatorClock);
  }

  // Picks out the waits of one length, so that pauses of another length elsewhere in the library
  // do not disturb the count. As the values kept are equal, comparing the result with a vector of
  // n copies checks how many there were.
  static std::vector<std::uint32_t> WaitsOf(std::uint32_t ms,
                                            const std::vector<std::uint32_t>& all) {
    std::vector<std::uint32_t> waits;
    for (std::uint32_t w : all) {
      if (w == ms) waits.push_back(w);
    }
    return waits;
  }

  // Takes the request by value so that a temporary from Request can be passed while the library
  // still gets a writable record. The id is preset to 0xEE, so a 0 found afterwards must have been
  // written by the call.
  kad::StatusCode Create(kad::VdCreateRequest request, std::uint8_t* vdId) {
    *vdId = 0xEE;
    return KadInvokeMethod(kad::kApiCreateVdisk, &request, vdId);
  }
};

// Follows a plain creation to its end: the array in the controller, the started volume, the zeroed
// ranges, and then the commands that were sent on the way.
TEST_F(VdCreateTest, Raid1IsCreatedStartedAndZeroedAtBothEnds) {
  Start("default");
  std::uint8_t vdId = 0;
  ASSERT_EQ(Create(Request(1, {0, 1}), &vdId), kad::kStatusSuccess);
  EXPECT_EQ(vdId, 0);

  const emu::State state = State(0);
  ASSERT_EQ(state.arrays.size(), 1u);
  const emu::Array& array = state.arrays[0];
  // 0xA0 is the code the controller holds for this RAID 1 request. The same code with four disks
  // is read back as RAID 10, so the member count below is part of what makes it RAID 1.
  EXPECT_EQ(array.raid_code, 0xA0);
  EXPECT_EQ(array.stripe_kb, 128);
  EXPECT_EQ(array.order_id, 0);
  EXPECT_EQ(array.name, "NewDisk");
  // Members are stored as device handles, not slot ids, and must keep the order in which the
  // request lists the disks.
  EXPECT_EQ(array.members,
            (std::vector<std::uint32_t>{DiskInSlot(0).handle, DiskInSlot(1).handle}));
  EXPECT_TRUE(array.started);
  // With 512-byte blocks: 78 chunks of 208 blocks and one of 160 at each end.
  const std::uint64_t last = emu::VolumeBlocks(array) - 1;
  // The last LBA belongs to the second range: from last - 16383 up to and including last are 16384
  // blocks. Being off by one would leave the final block unwritten or run past the end.
  EXPECT_EQ(ZeroedRanges(array),
            (std::vector<Range>{{0, kZeroedBlocks512}, {last - 16383, kZeroedBlocks512}}));
  EXPECT_EQ(array.writes, 2u * 79);
  // 208 and 160 blocks in WRITE (10)'s count field.
  const std::vector<std::string> writes = CommandBlocks(0x2A);
  // The commands are hex strings, two characters to a byte. Offset 14 is thus byte 7, where WRITE
  // (10) keeps its two-byte big-endian count: 00D0 is 208 blocks and 00A0 is 160.
  ASSERT_EQ(writes.size(), 2u * 79);
  EXPECT_EQ(std::count_if(writes.begin(), writes.end(),
                          [](const std::string& w) { return w.substr(14, 4) == "00D0"; }),
            2 * 78);
  EXPECT_EQ(std::count_if(writes.begin(), writes.end(),
                          [](const std::string& w) { return w.substr(14, 4) == "00A0"; }),
            2);
  EXPECT_EQ(writes.front().substr(0, 4), "2A08");  // force unit access
  EXPECT_EQ(Requests(CounterKind::kDriverQuery, wire::kQueryRescan), 1u);
  // 0x1B is START STOP UNIT. The volume has to be started before it is written, and one such
  // command is enough.
  EXPECT_EQ(Requests(CounterKind::kScsi, 0x1B), 1u);
  EXPECT_TRUE(Logged("in Fast Create vd"));
  EXPECT_TRUE(Logged(" --- VD creation stripe size 128 = 7 RAIDlevel 1"));
}

// Mode 1 leaves the contents alone but the volume is still started. The name has exactly 16
// characters, the longest allowed, which makes this the accepted side of the limit that the
// 17-character refusal tests.
TEST_F(VdCreateTest, Raid5WithoutInitializationWritesNothing) {
  Start("default");
  std::uint8_t vdId = 0;
  ASSERT_EQ(Create(Request(5, {0, 1, 2}, 1, "Sixteen-chars-ok", 64), &vdId), kad::kStatusSuccess);
  const emu::State state = State(0);
  // The reference points into the local copy of the state, so that copy has to stay alive for the
  // checks. at(0) throws when the array is missing instead of reading past the end.
  const emu::Array& array = state.arrays.at(0);
  EXPECT_EQ(array.raid_code, 0x50);
  EXPECT_EQ(array.stripe_kb, 64);
  EXPECT_EQ(array.name, "Sixteen-chars-ok");
  EXPECT_EQ(array.members.size(), 3u);
  EXPECT_TRUE(array.started);
  EXPECT_TRUE(array.sectors.empty());
  // Both write commands are counted, 0x2A for WRITE (10) and 0x8A for WRITE (16), because the
  // library picks one according to the address.
  EXPECT_EQ(Requests(CounterKind::kScsi, 0x2A) + Requests(CounterKind::kScsi, 0x8A), 0u);
}

TEST_F(VdCreateTest, NextDiskTakesTheSmallestFreeIdAndMayBePartiallyConfigured) {
  Start("boot-and-partitions", [](emu::State& s) {
    // Removing the first array leaves a gap in front of ids 1 and 2 and frees disks 0 and 1. The
    // new disk must fill the gap with 0 instead of going on with 3.
    s.arrays.erase(s.arrays.begin());  // VD 0 goes, 1 and 2 stay
  });
  kad::VdCreateRequest request = Request(1, {0, 1}, 1);
  request.partiallyConfigured = 1;
  std::uint8_t vdId = 0xEE;
  ASSERT_EQ(KadInvokeMethod(kad::kApiCreateVdisk, &request, &vdId), kad::kStatusSuccess);
  EXPECT_EQ(vdId, 0);
  const emu::State state = State(0);
  const emu::Array* array = emu::FindVolume(state, 0x00020000);
  ASSERT_NE(array, nullptr);
  // A partially configured disk has bit 7 set in the controller's order id: 0x80 | 0 = 0x80. The
  // caller still gets the plain id 0, as checked above.
  EXPECT_EQ(array->order_id, 0x80);
}

TEST_F(VdCreateTest, VolumeBeyond32BitAddressesIsZeroedWithWrite16AtItsEnd) {
  // 7814037168 blocks are more than 2^32 = 4294967296, so the end of the volume lies beyond the
  // 32-bit LBA of WRITE (10) while its start does not.
  Start("default", [](emu::State& s) { s.disks[0].blocks = s.disks[1].blocks = 7814037168; });
  std::uint8_t vdId = 0;
  ASSERT_EQ(Create(Request(1, {0, 1}), &vdId), kad::kStatusSuccess);
  const emu::State state = State(0);
  const emu::Array& array = state.arrays.at(0);
  const std::uint64_t last = emu::VolumeBlocks(array) - 1;
  EXPECT_EQ(ZeroedRanges(array),
            (std::vector<Range>{{0, kZeroedBlocks512}, {last - 16383, kZeroedBlocks512}}));
  // The command is chosen by address and not once for the volume: 79 writes at the end use the
  // 16-byte form and 79 at the start keep the 10-byte form.
  EXPECT_EQ(Requests(CounterKind::kScsi, 0x8A), 79u);
  EXPECT_EQ(Requests(CounterKind::kScsi, 0x2A), 79u);
}

// One refused request: the request, the change to the emulated state that provokes the refusal,
// and the status and log line that show which check caught it.
struct Refusal {
  const char* what;
  kad::VdCreateRequest request;
  std::function<void(emu::State&)> edit;
  kad::StatusCode expected;
  const char* log;  // null: nothing particular
};

// Fills the controller to its limit of eight virtual disks. Two disks are added in slots 6 and 7,
// and then each of the eight disks gets a single-disk array of its own.
emu::State WithEightVirtualDisks(emu::State s) {
  for (std::uint8_t slot = 6; slot < 8; ++slot) {
    // The new disk starts as a copy of disk 0, so whatever identifies a disk (slot, serial, SAS
    // address, WWN) has to be changed, or two disks would pass for the same one.
    emu::Disk disk = s.disks[0];
    disk.slot = slot;
    disk.handle = 0;
    disk.serial = "HK1A0" + std::to_string(slot);
    disk.sas_address[7] = slot;
    disk.wwn.clear();
    s.disks.push_back(disk);
  }
  for (std::uint16_t id = 0; id < 8; ++id) {
    emu::Array array;
    array.id = id;
    array.order_id = static_cast<std::uint8_t>(id);
    array.raid_code = 0x00;
    array.members = {0x00010000u + id};
    s.arrays.push_back(array);
  }
  return s;
}

// Sets a count that does not match the ids listed, which Request cannot produce. With 9 the
// library must refuse on the count before it uses ids that were never filled in.
kad::VdCreateRequest WithPdCount(kad::VdCreateRequest r, std::uint8_t count) {
  r.pdCount = count;
  return r;
}

class VdCreateRefusalTest : public VdCreateTest, public ::testing::WithParamInterface<Refusal> {};

// Each refusal is checked from two sides: no 0xF1 request, the one that creates the array, reached
// the controller, and the number of arrays has not changed.
TEST_P(VdCreateRefusalTest, IsRefusedBeforeAnythingIsSent) {
  const Refusal& c = GetParam();
  Start("default", c.edit);
  // The count is taken after the edit because some cases add arrays themselves; comparing with
  // zero would fail for those.
  const std::size_t arrays = State(0).arrays.size();
  std::uint8_t vdId = 0xEE;
  // The parameter is const and the library takes a writable record, so the call gets a copy.
  kad::VdCreateRequest request = c.request;
  EXPECT_EQ(KadInvokeMethod(kad::kApiCreateVdisk, &request, &vdId), c.expected);
  if (c.log != nullptr) {
    EXPECT_TRUE(Logged(c.log)) << c.log;
  }
  EXPECT_EQ(Requests(CounterKind::kIoa, 0xF1), 0u);
  EXPECT_EQ(State(0).arrays.size(), arrays);
}

const auto kNoEdit = [](emu::State&) {};

// The order of the checks is part of what is tested, so some requests break more than one rule.
// NameBeforeDiskCount has a 17-character name and three disks for RAID 1, and must be refused for
// the name. EightVirtualDisksPresent asks for a disk 9 that its edit does not add, and must still
// be refused for the limit. A new case should break the earlier rules only on purpose.
INSTANTIATE_TEST_SUITE_P(InOrder, VdCreateRefusalTest,
                         ::testing::
                             Values(
                                 Refusal{"NineDisks", WithPdCount(Request(5, {0, 1, 2}), 9),
                                         kNoEdit, kad::kStatusInvalidInput, nullptr},
                                 Refusal{"NameOf17", Request(1, {0, 1}, 0, "Seventeen-chars-x"),
                                         kNoEdit, kad::kStatusInvalidInput,
                                         "ERROR : Improper VD name, Length <17> exceeds max limit "
                                         "<16>"},
                                 Refusal{"NameBeforeDiskCount",
                                         Request(1, {0, 1, 2}, 0, "Seventeen-chars-x"), kNoEdit,
                                         kad::kStatusInvalidInput,
                                         "ERROR : Improper VD name, Length <17> exceeds max limit "
                                         "<16>"},
                                 Refusal{"Raid1WithThreeDisks", Request(1, {0, 1, 2}), kNoEdit,
                                         kad::kStatusInvalidInput,
                                         "ERROR : Invalid Pd Count for RAID 1 Creation."},
                                 Refusal{"Raid6", Request(6, {0, 1, 2, 3}), kNoEdit,
                                         kad::kStatusInvalidInput, "ERROR : Invalid Raid Level"},
                                 Refusal{"EightVirtualDisksPresent", Request(1, {6, 9}),
                                         [](emu::State& s) { s = WithEightVirtualDisks(s); },
                                         kad::kStatusRequestFailed, "ERROR: Max Vd Limit reached"},
                                 Refusal{"DiskWithoutHandle", Request(1, {0, 7}), kNoEdit,
                                         kad::kStatusInvalidInput,
                                         "ERROR : Failed to get the resource handle for <0>-<7> "},
                                 Refusal{"Raid5WithTwoDisks", Request(5, {0, 1}), kNoEdit,
                                         kad::kStatusInvalidInput,
                                         "ERROR : Number of Pd provided is not appropriate for the "
                                         "RAID Level"},
                                 Refusal{"DiskOfAnInactiveArray", Request(1, {0, 1}),
                                         [](emu::State& s) {
                                           // One disk shared with another array is enough for the
                                           // refusal. This status has its own value, unlike the
                                           // invalid-input status of the neighbouring cases, so no
                                           // log line is needed to tell it apart.
                                           emu::Array foreign;
                                           foreign.id = 70;
                                           foreign.members = {0x00010001, 0x00010002};
                                           s.arrays.push_back(foreign);
                                         },
                                         kad::kStatusPdInInactiveVd, nullptr},
                                 Refusal{"FailedDisk", Request(1, {0, 1}),
                                         [](emu::State& s) {
                                           s.disks[0].state = emu::DiskState::kFailed;
                                         },
                                         kad::kStatusInvalidInput, "ERROR : Pd is not Active "},
                                 Refusal{"HotSpare", Request(1, {0, 1}),
                                         [](emu::State& s) { s.disks[1].hot_spare = true; },
                                         kad::kStatusInvalidInput,
                                         "ERROR :  Pd is already configured"},
                                 Refusal{"SsdWithHdd", Request(1, {0, 4}),
                                         kNoEdit, kad::kStatusInvalidInput,
                                         "ERROR :  PD types mismatch ."},
                                 Refusal{"DiskListedTwice", Request(1, {0, 0}),
                                         kNoEdit, kad::kStatusInvalidInput,
                                         "ERROR : Failed to match all Pds"},
                                 Refusal{"InitModeTwo", Request(1, {0, 1}, 2),
                                         kNoEdit, kad::kStatusInvalidInput,
                                         "Invalid init mode Supplied"},
                                 Refusal{"Raid5NotOffered", Request(5, {0, 1, 2}),
                                         [](emu::State& s) {
                                           // The controller now offers just the code of RAID 1.
                                           // Three disks are a proper count for RAID 5, so the
                                           // request passes the count checks and fails on what the
                                           // controller supports.
                                           s.controller.raid_levels = {{0xA0, 2, 2}};
                                         },
                                         kad::kStatusInvalidInput,
                                         "ERROR :  Raid Level Not Supported ."},
                                 Refusal{"StripeSize48", Request(1, {0, 1}, 0, "x", 48), kNoEdit,
                                         kad::kStatusInvalidInput,
                                         "ERROR :  Stripe Size Not Supported ."},
                                 Refusal{"StripeSizeNotOffered", Request(1, {0, 1}, 0, "x", 1024),
                                         kNoEdit, kad::kStatusInvalidInput,
                                         "ERROR :  Stripe Size Not Supported ."}),
                         [](const ::testing::TestParamInfo<Refusal>& tested) {
                           // GoogleTest builds the test name from this text, so each one must be
                           // unique and hold nothing but letters, digits and underscores.
                           return std::string(tested.param.what);
                         });

TEST_F(VdCreateTest, MissingRecordsAndAnUnknownControllerAreRefused) {
  Start("default");
  kad::VdCreateRequest request = Request(1, {0, 1});
  std::uint8_t vdId = 0;
  EXPECT_EQ(KadInvokeMethod(kad::kApiCreateVdisk, nullptr, &vdId), kad::kStatusInvalidInput);
  EXPECT_EQ(KadInvokeMethod(kad::kApiCreateVdisk, &request, nullptr), kad::kStatusInvalidInput);
  // The request was valid for controller 0, so the controller index alone causes this refusal.
  request.ctlrId = 1;
  EXPECT_EQ(KadInvokeMethod(kad::kApiCreateVdisk, &request, &vdId), kad::kStatusInvalidInput);
  EXPECT_EQ(Requests(CounterKind::kIoa, 0xF1), 0u);
}

TEST_F(VdCreateTest, DeviceStatusAndConfigEntryFailuresRefuseTheDisk) {
  Start("default");
  AddFault(0, kadlib_test::StatusFault(emu::FaultRequest::kIoa, 0xC2, 0x04448300));
  std::uint8_t vdId = 0;
  // The status of the failed device status read reaches the caller unchanged, whereas the failed
  // configuration read below is turned into kStatusNotFound.
  EXPECT_EQ(Create(Request(1, {0, 1}), &vdId), 0x04448300u);
  EXPECT_TRUE(Logged("ERROR : Failed to get device status "));

  // The configuration table is read for the new id, for each disk's handle, then for the first
  // disk's entry.
  emu::FaultRule entry = kadlib_test::StatusFault(emu::FaultRequest::kIoa, 0xC5, 0x04448300);
  // Three reads pass: one for the new id and one for the handle of each of the two disks. The
  // fourth, for the first disk's entry, fails. Another disk in the request or another table read
  // would shift this number.
  entry.skip = 3;
  AddFault(0, entry);
  EXPECT_EQ(Create(Request(1, {0, 1}), &vdId), kad::kStatusNotFound);
  EXPECT_TRUE(Logged("ERROR :  Failed to get PD Config Entry"));
  EXPECT_EQ(Requests(CounterKind::kIoa, 0xF1), 0u);
}

TEST_F(VdCreateTest, ControllerRefusalIsReturned) {
  Start("default");
  AddFault(0, kadlib_test::StatusFault(emu::FaultRequest::kIoa, 0xF1, 0x05260200));
  std::uint8_t vdId = 0xEE;
  EXPECT_EQ(Create(Request(1, {0, 1}), &vdId), 0x05260200u);
  // The id is overwritten even though the creation failed, and 0 is also a valid id. Whether a
  // disk was created can be told from the status alone.
  EXPECT_EQ(vdId, 0);
  EXPECT_TRUE(Logged("--- Error in VD Creation"));
  EXPECT_TRUE(State(0).arrays.empty());
}

TEST_F(VdCreateTest, VolumeThatComesUpDuringTheWaitIsFound) {
  // The volume appears 6 seconds after the creation. With the clock following, three waits of 2
  // seconds reach that point, which is the count expected below.
  Start("default", [](emu::State& s) { s.controller.new_volume_delay = 6; });
  FollowWaitsWithTheClock();
  std::uint8_t vdId = 0xEE;
  ASSERT_EQ(Create(Request(1, {0, 1}, 1), &vdId), kad::kStatusSuccess);
  EXPECT_EQ(vdId, 0);
  EXPECT_EQ(WaitsOf(2000, gWaits), std::vector<std::uint32_t>(3, 2000));
  EXPECT_TRUE(Logged("Vd Handle found"));
}

TEST_F(VdCreateTest, VolumeThatDoesNotComeUpEndsTheWaitAfter15Tries) {
  // An hour is far beyond the 15 * 2 = 30 seconds the library waits. The emulated clock is not
  // made to follow, so the waits are read from the fixture's own record.
  Start("default", [](emu::State& s) { s.controller.new_volume_delay = 3600; });
  std::uint8_t vdId = 0xEE;
  EXPECT_EQ(Create(Request(1, {0, 1}), &vdId), kad::kStatusTimeout);
  EXPECT_EQ(vdId, 0);
  EXPECT_EQ(WaitsOf(2000, Sleeps()), std::vector<std::uint32_t>(15, 2000));
  EXPECT_TRUE(Logged(" Vd Create Wait Timeout"));
  EXPECT_TRUE(Logged("ERROR : Failed to Acquire VD resource Handle"));
  // The log gives the status in decimal; 268435465 is 0x10000009.
  EXPECT_TRUE(Logged("Vd Create Failed. KAD_errorCode :268435465"));
  // The controller took the request: the array is there, its volume neither started nor written.
  const emu::State state = State(0);
  ASSERT_EQ(state.arrays.size(), 1u);
  EXPECT_FALSE(state.arrays[0].started);
  EXPECT_TRUE(state.arrays[0].sectors.empty());
  // The rescan belongs to the steps after the volume has been found, so a timeout leaves it out
  // along with the start and the zeroing.
  EXPECT_EQ(Requests(CounterKind::kDriverQuery, wire::kQueryRescan), 0u);
}

TEST_F(VdCreateTest, FailedStartOrZeroingDoesNotFailTheCreation) {
  Start("default");
  // Once the array exists, a failing start or write does not turn the result into an error. A
  // caller that depends on zeroed ends cannot rely on the success status for that.
  AddFault(0, kadlib_test::StatusFault(emu::FaultRequest::kScsi, 0x1B, 0x04448300));
  std::uint8_t vdId = 0xEE;
  EXPECT_EQ(Create(Request(1, {0, 1}), &vdId), kad::kStatusSuccess);
  EXPECT_EQ(vdId, 0);
  EXPECT_EQ(Requests(CounterKind::kScsi, 0x2A), 0u);  // not started: not initialized

  AddFault(0, kadlib_test::StatusFault(emu::FaultRequest::kScsi, 0x2A, 0x03110B00));
  // Disks 0 and 1 now belong to the first array, so the second creation uses 2 and 3 and gets id
  // 1. Its volume does start, otherwise no write would be counted below.
  EXPECT_EQ(Create(Request(1, {2, 3}), &vdId), kad::kStatusSuccess);
  EXPECT_EQ(vdId, 1);
  // One write in total for both creations: the remaining 78 at the start and the whole end range
  // are given up after the first failure.
  EXPECT_EQ(Requests(CounterKind::kScsi, 0x2A), 1u);  // the first failing write ends it
}

}  // namespace
}  // namespace kadlib_create_test
