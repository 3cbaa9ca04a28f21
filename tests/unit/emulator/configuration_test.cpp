// The configuration reads: config table, array configuration with its derived flags, resource
// slot information, device status, capacities and inquiries of disks and volumes, and the
// command status list.
#include <gtest/gtest.h>

#include "emulator/config_views.h"
#include "emulator/derive.h"
#include "emulator/ioasc.h"
#include "emulator/record_traits.h"
#include "wire/array_config_records.h"
#include "wire/config_table.h"
#include "tests/support/emulator/packets.h"

namespace emu::test {
namespace {

// Puts a State into a named scenario, sends it command packets and checks the reply at fixed byte
// offsets. Ask() does the sending for most tests, and helpers such as Entry() and ArrayConfig()
// cut a reply into its records. Many tests change the State between two requests, which works
// because flags and statuses are worked out from it for each request. Byte order matters when
// reading: the controller's own tables are little-endian, while command blocks and standard SCSI
// data are big-endian. The last test leaves packets aside and calls the configuration builder and
// its checker directly.
constexpr std::uint32_t kEnclosure = 0x00FF0000;
constexpr std::uint32_t kDisk = 0x00010000;    // + slot
constexpr std::uint32_t kVolume = 0x00020000;  // + array id

// Only delivery of the packet is checked here. A command the controller refuses still passes, with
// its status left in the packet, so callers that care must look at IoascOf().
Bytes Ask(State& state, std::uint8_t type, std::uint32_t handle, const Cdb& cdb,
          std::size_t length) {
  Bytes packet = IoaPacket(type, handle, cdb, length);
  EXPECT_EQ(Send(state, packet).error, platform::kErrorNone);
  return packet;
}

// The length goes big-endian into bytes 10 to 13, after the opcode and its parameters: 4176 is
// 0x1050 and is stored as 00 00 10 50. Head bytes from index 10 on would be overwritten.
Cdb WithLength(std::initializer_list<std::uint8_t> head, std::uint32_t length) {
  Cdb cdb = MakeCdb(head);
  wire::PutBe32(cdb, 10, length);
  return cdb;
}

// The table has a 16-byte header followed by 32-byte entries, so entry 6 starts at 16 + 192 = 208.
// The length of 4176 used below leaves room for 130 entries.
std::span<const std::uint8_t> Entry(std::span<const std::uint8_t> table, std::size_t i) {
  return table.subspan(16 + 32 * i, 32);
}

TEST(ConfigurationTest, ConfigTableListsControllerEnclosureDisksAndVolumes) {
  State state = ScenarioState("boot-and-partitions");
  const Bytes packet =
      Ask(state, wire::kRequestIoa, wire::kControllerHandle, WithLength({0xC5}, 4176), 4176);
  ASSERT_EQ(IoascOf(packet), kGood);
  const auto t = DataOf(packet);
  // One controller, one enclosure, six disks and three volumes, in that order. Disks therefore
  // start at entry 2 and volumes at entry 8, which the indexes below rely on.
  ASSERT_EQ(wire::GetLe16(t, 0), 1 + 1 + 6 + 3);
  EXPECT_EQ(Entry(t, 0)[0], wire::kEntryOtherDevice);
  EXPECT_EQ(wire::GetLe32(Entry(t, 0), 8), wire::kControllerHandle)
      << "the controller's own entry first";
  EXPECT_EQ(Entry(t, 1)[0], wire::kEntryOtherDevice);
  EXPECT_EQ(wire::GetLe32(Entry(t, 1), 8), kEnclosure);
  const auto sas = Entry(t, 2);
  EXPECT_EQ(sas[0], wire::kEntryPhysicalDisk);
  EXPECT_EQ(sas[1], 0) << "SAS";
  EXPECT_EQ(wire::GetLe16(sas, 2), 0) << "its array's id";
  // The media type sits in bits 4 to 6 of this byte, so it is shifted down and masked.
  EXPECT_EQ((sas[4] >> 4) & 7, 1) << "HDD";
  EXPECT_EQ(wire::GetLe32(sas, 8), kDisk + 0);
  // Entry 6 is the disk in slot 4, after the two leading entries.
  const auto sata = Entry(t, 6);
  EXPECT_EQ(sata[1], 2) << "SATA";
  EXPECT_EQ((sata[4] >> 4) & 7, 0) << "SSD";
  EXPECT_EQ(wire::GetLe16(sata, 2), 2);
  const auto volume = Entry(t, 9);
  EXPECT_EQ(volume[0], wire::kEntryVirtualDisk);
  EXPECT_EQ(wire::GetLe16(volume, 2), 1);
  EXPECT_EQ(volume[7], 1) << "order id";
  EXPECT_EQ(wire::GetLe32(volume, 8), kVolume + 1);
  EXPECT_EQ(Bytes(volume.begin() + 16, volume.end()), state.arrays[1].volume_id);

  State free = ScenarioState("default");
  const auto ft = AnswerOf(
      Ask(free, wire::kRequestIoa, wire::kControllerHandle, WithLength({0xC5}, 4176), 4176));
  EXPECT_EQ(wire::GetLe16(Entry(ft, 2), 2), wire::kNoArrayId) << "a disk in no array";

  State partial = ScenarioState("boot-and-partitions");
  // Array 2 is at entry 2 + 6 + 2 = 10, and its order id must come through unchanged.
  partial.arrays[2].order_id = 0x82;
  const auto pt = AnswerOf(
      Ask(partial, wire::kRequestIoa, wire::kControllerHandle, WithLength({0xC5}, 4176), 4176));
  EXPECT_EQ(Entry(pt, 10)[7], 0x82) << "partially configured";
}

TEST(ConfigurationTest, InactiveArraysHaveNoVolumeEntry) {
  State state = ScenarioState("inactive-array");
  const auto t = AnswerOf(
      Ask(state, wire::kRequestIoa, wire::kControllerHandle, WithLength({0xC5}, 4176), 4176));
  // The controller, the enclosure and four disks are listed, with nothing for the array itself. It
  // shows only through the array id in its members' entries.
  ASSERT_EQ(wire::GetLe16(t, 0), 1 + 1 + 4);
  EXPECT_EQ(wire::GetLe16(Entry(t, 2), 2), 64) << "the inactive array's id";
}

// The records of an array configuration answer, by type.
struct Records {
  // These are copies in the order of the answer, so they outlive the packet, and devices[i] can be
  // matched with state.disks[i].
  std::vector<Bytes> capability, arrays, devices;
};

// Walks the variable-length records: byte 3 holds their count, the first one starts at offset 4,
// and each gives its own length, which leads to the next.
Records ArrayConfig(State& state) {
  const Bytes packet =
      Ask(state, wire::kRequestIoa, wire::kControllerHandle, WithLength({0xF0}, 16388), 16388);
  EXPECT_EQ(IoascOf(packet), kGood);
  const auto data = DataOf(packet);
  Records r;
  std::size_t at = 4;
  for (std::size_t i = 0; i < data[3]; ++i) {
    const std::uint16_t type = wire::GetLe16(data, at);
    const std::uint16_t length = wire::GetLe16(data, at + 2);
    const Bytes record(data.begin() + static_cast<std::ptrdiff_t>(at),
                       data.begin() + static_cast<std::ptrdiff_t>(at + length));
    if (type == wire::kRecordCapability) r.capability.push_back(record);
    if (type == wire::kRecordArray) r.arrays.push_back(record);
    if (type == wire::kRecordDevice) r.devices.push_back(record);
    // Advances for each record, including one of a type not collected above, or the next header
    // would be read from the wrong place.
    at += length;
  }
  // Comparing the end of the walk with the stated total catches a wrong count as well as a wrong
  // record length.
  EXPECT_EQ(at, wire::GetLe16(data, 0)) << "total_length covers the records exactly";
  return r;
}

TEST(ConfigurationTest, CapabilityRecord) {
  State state = ScenarioState("default");
  const Records r = ArrayConfig(state);
  ASSERT_EQ(r.capability.size(), 1u);
  const Bytes& c = r.capability[0];
  ASSERT_EQ(wire::GetLe16(c, 4), 2) << "two RAID levels";
  // An 8-byte head and 24 bytes for each RAID level make 56, so the levels start at offsets 8 and
  // 32.
  ASSERT_EQ(c.size(), 8u + 2 * 24);
  EXPECT_EQ(c[8 + 0], wire::kRaidCode10);
  EXPECT_EQ(c[8 + 6], 2) << "RAID 1: at least 2 disks";
  EXPECT_EQ(c[8 + 5], 2) << "RAID 1: at most 2 disks";
  // Each bit is worth its own stripe size in KB: 16 + 32 + 64 + 128 + 256 = 496 = 0x01F0.
  EXPECT_EQ(wire::GetLe16(c, 8 + 10), 0x01F0) << "16 to 256 KB stripes";
  EXPECT_EQ(c[32 + 0], wire::kRaidCode5);
  EXPECT_EQ(c[32 + 6], 3);
  EXPECT_EQ(c[32 + 5], 8);
}

TEST(ConfigurationTest, DeviceRecordsOfFreeDisks) {
  State state = ScenarioState("default");
  const Records r = ArrayConfig(state);
  ASSERT_EQ(r.devices.size(), 6u);
  const Bytes& d = r.devices[0];
  EXPECT_EQ(d[6], 0) << "not in an array, not a spare";
  EXPECT_EQ(d[7], wire::kDevArrayCandidate);
  EXPECT_EQ(d[8], wire::kDevSpareCandidate);
  EXPECT_EQ(wire::GetLe16(d, 10), wire::kNoArrayId);
  EXPECT_EQ(wire::GetLe32(d, 12), kDisk);
  EXPECT_EQ(TextAt(d, 24, 8), "HALDENRK");
  // Text fields have a fixed width and are filled with spaces, which the comparison keeps: 11
  // characters and 5 spaces.
  EXPECT_EQ(TextAt(d, 32, 16), "HRS0600T10K     ");
  EXPECT_EQ(TextAt(d, 48, 8), "HK1A09QX");
  EXPECT_EQ(Bytes(d.begin() + 60, d.begin() + 68),
            (Bytes{0x53, 0xAD, 0x1E, 0x40, 0xA1, 0xB2, 0xC3, 0x00}))
      << "the WWN, one below the SAS address";
  EXPECT_TRUE(r.arrays.empty());
}

TEST(ConfigurationTest, FlagsFollowTheDisksAndArraysCondition) {
  State state = ScenarioState("raid5-degraded");
  const Records degraded = ArrayConfig(state);
  ASSERT_EQ(degraded.arrays.size(), 1u);
  const Bytes& a = degraded.arrays[0];
  EXPECT_EQ(a[10], wire::kRaidCode5);
  EXPECT_EQ(wire::GetLe16(a, 8), 128);
  EXPECT_EQ(wire::GetLe16(a, 14), 0);
  EXPECT_EQ(wire::GetLe32(a, 16), kVolume);
  EXPECT_EQ(TextAt(a, 68, 5), "Data5");
  EXPECT_EQ(a[7] & wire::kArrayStopCandidate, wire::kArrayStopCandidate);
  EXPECT_EQ(a[7] & wire::kArrayResyncCandidate, 0) << "a degraded array cannot be resynced";
  EXPECT_EQ(a[6] & wire::kArraySpareProtected, 0);
  // The failed disk still belongs to array 0, so its membership and array id stay while its
  // candidate flags go.
  const Bytes& failed = degraded.devices[2];
  EXPECT_EQ(failed[6], wire::kDevInArray);
  EXPECT_EQ(wire::GetLe16(failed, 10), 0);
  EXPECT_EQ(failed[7], 0) << "a failed member is no candidate for anything";
  // Disk 3 is in no array, so it is open both for a new array and for replacing the failed member.
  const Bytes& candidate = degraded.devices[3];
  EXPECT_EQ(candidate[7], wire::kDevArrayCandidate | wire::kDevRebuildCandidate);

  // Made a hot spare, the candidate protects the array and stays a rebuild candidate.
  state.disks[3].hot_spare = true;
  const Records spared = ArrayConfig(state);
  EXPECT_EQ(spared.devices[3][6], wire::kDevHotSpare);
  // An exact comparison: as a hot spare the disk is no longer a candidate for a new array.
  EXPECT_EQ(spared.devices[3][7], wire::kDevRebuildCandidate);
  EXPECT_EQ(spared.devices[3][8], wire::kDevSpareRemovable);
  EXPECT_EQ(spared.arrays[0][6] & wire::kArraySpareProtected, wire::kArraySpareProtected);

  // A disk of another media type does not qualify.
  state.disks[3].media = Media::kSsd;
  // Only the rebuild bit is looked at, as this step changes nothing but the media type.
  EXPECT_EQ(ArrayConfig(state).devices[3][7] & wire::kDevRebuildCandidate, 0);

  // Rebuilt (the member failed is replaced): optimal, resync candidate, nothing to rebuild.
  State healthy = ScenarioState("rebuild-running");
  // In this scenario it is the task alone that marks the array as rebuilding, so removing it
  // leaves an optimal array without touching a disk.
  healthy.tasks.clear();
  const Records optimal = ArrayConfig(healthy);
  EXPECT_EQ(optimal.arrays[0][7], wire::kArrayStopCandidate | wire::kArrayResyncCandidate);
  for (const auto& d : optimal.devices) EXPECT_EQ(d[7] & wire::kDevRebuildCandidate, 0);

  // While a task runs, the array can neither be stopped nor resynced.
  State running = ScenarioState("rebuild-running");
  // A fresh scenario is needed because the tasks of the other one were cleared.
  EXPECT_EQ(ArrayConfig(running).arrays[0][7], 0);
}

TEST(ConfigurationTest, InactiveArrayRecords) {
  State state = ScenarioState("inactive-array");
  const Records r = ArrayConfig(state);
  ASSERT_EQ(r.arrays.size(), 1u);
  EXPECT_EQ(wire::GetLe16(r.arrays[0], 14), 64);
  // An inactive array keeps its record and id but has no volume to address, hence the special
  // handle.
  EXPECT_EQ(wire::GetLe32(r.arrays[0], 16), kNoHandle);
  EXPECT_EQ(r.devices[0][6], wire::kDevInArray);
  EXPECT_EQ(wire::GetLe16(r.devices[0], 10), 64);
  EXPECT_EQ(r.devices[0][7], 0x20) << "read-write protected outside an active array: reclaimable";
  // Disk 2 is outside the array, so it can be used for a new one.
  EXPECT_EQ(r.devices[2][7], wire::kDevArrayCandidate);
}

TEST(ConfigurationTest, ResourceSlotInfo) {
  State state = ScenarioState("default");
  // The handle being asked about goes into bytes 6 to 9, just before the length that WithLength
  // has already placed. The packet itself is addressed to the controller.
  const auto slot = [&](std::uint32_t handle) {
    Cdb cdb = WithLength({0xD2, 0x19}, 520);
    wire::PutBe32(cdb, 6, handle);
    return Ask(state, wire::kRequestIoa, wire::kControllerHandle, cdb, 520);
  };
  const Bytes disk = slot(kDisk + 4);
  ASSERT_EQ(IoascOf(disk), kGood);
  EXPECT_EQ(DataOf(disk)[4], 1);
  EXPECT_EQ(wire::GetLe32(DataOf(disk), 8), kEnclosure);
  EXPECT_EQ(DataOf(disk)[12], 4);
  // An existing handle of the wrong kind and an unknown handle get different refusals.
  EXPECT_EQ(IoascOf(slot(kEnclosure)), kNotAllowedToHandle);
  EXPECT_EQ(IoascOf(slot(0x00ABCDEF)), kInvalidHandle);
  // The disk still answers without its enclosure; only the byte that was 1 above turns to 0.
  state.enclosure.present = false;
  EXPECT_EQ(AnswerOf(slot(kDisk + 4))[4], 0) << "a disk outside any enclosure";
}

TEST(ConfigurationTest, DeviceStatusDecodesToEachState) {
  State state = ScenarioState("raid5-degraded");
  const auto status = [&](std::uint32_t handle) {
    const Bytes packet = Ask(state, wire::kRequestIoa, handle, WithLength({0xC2}, 44), 44);
    EXPECT_EQ(IoascOf(packet), kGood);
    // The state is told apart by the first three status bytes, so the rest of the answer is
    // dropped.
    return Bytes(DataOf(packet).begin(), DataOf(packet).begin() + 3);
  };
  struct Case {
    DiskState state;
    Bytes bits;
  };
  // The states are tried on disk 3, which is not a member of the array, so the volume's condition
  // is not disturbed.
  const Case disks[] = {{DiskState::kActive, {0, 0, 0}},
                        {DiskState::kFailed, {0x04, 0, 0}},
                        {DiskState::kMissing, {0x08, 0, 0}},
                        {DiskState::kRwProtected, {0, 0x80, 0}}};
  for (const Case& c : disks) {
    state.disks[3].state = c.state;
    EXPECT_EQ(status(kDisk + 3), c.bits) << EnumToName(c.state);
  }
  state.disks[3].state = DiskState::kActive;
  EXPECT_EQ(status(kVolume), (Bytes{0, 0, 0x10})) << "degraded";
  // Disk 2 has already failed in this scenario, so this is the second loss, and RAID 5 survives
  // only one.
  state.disks[1].state = DiskState::kFailed;
  EXPECT_EQ(status(kVolume), (Bytes{0x10, 0, 0})) << "failed: two members lost";
  State rebuilding = ScenarioState("rebuild-running");
  // The scenario is assigned to the existing variable because the status lambda refers to it. A
  // separate State would never be asked.
  state = rebuilding;
  // 0x30 is the degraded bit 0x10 from above with 0x20 added, so a rebuilding volume still reports
  // itself as degraded.
  EXPECT_EQ(status(kVolume), (Bytes{0, 0, 0x30})) << "rebuilding";
  state.tasks.clear();
  EXPECT_EQ(status(kVolume), (Bytes{0, 0, 0})) << "optimal";
  EXPECT_EQ(status(wire::kControllerHandle), (Bytes{0, 0, 0}));
}

TEST(ConfigurationTest, CapacitiesOfDisksAndVolumes) {
  State state = ScenarioState("large-disk");
  // The first number is the address of the last block, one less than the block count; the second
  // is the block length.
  const auto capacity10 = [&](std::uint8_t type, std::uint32_t handle) {
    const Bytes p = Ask(state, type, handle, MakeCdb({0x25}), 8);
    EXPECT_EQ(IoascOf(p), kGood);
    return std::pair(wire::GetBe32(DataOf(p), 0), wire::GetBe32(DataOf(p), 4));
  };
  // The long form gives the address 64 bits, so the block length moves from offset 4 to offset 8.
  const auto capacity16 = [&](std::uint8_t type, std::uint32_t handle) {
    const Bytes p = Ask(state, type, handle, WithLength({0x9E, 0x10}, 32), 32);
    EXPECT_EQ(IoascOf(p), kGood);
    return std::pair(wire::GetBe64(DataOf(p), 0), wire::GetBe32(DataOf(p), 8));
  };
  for (const std::uint8_t type :
       std::initializer_list<std::uint8_t>{wire::kRequestScsi, wire::kRequestPdDirect}) {
    // The last block, 7814037167, does not fit in 32 bits. The short form then answers all ones,
    // which tells the host to use the long form.
    EXPECT_EQ(capacity10(type, kDisk + 2), std::pair(0xFFFFFFFFu, 512u)) << "beyond 32 bits";
    EXPECT_EQ(capacity16(type, kDisk + 2), std::pair(std::uint64_t{7814037167}, 512u));
    EXPECT_EQ(capacity10(type, kDisk + 3), std::pair(1953506645u, 4096u)) << "4096-byte blocks";
  }
  // RAID 1 of two 4 TB disks: one member's whole stripes.
  const std::uint64_t member = 7814037168ull / 512 * 512;
  EXPECT_EQ(capacity10(wire::kRequestScsi, kVolume), std::pair(0xFFFFFFFFu, 512u));
  EXPECT_EQ(capacity16(wire::kRequestScsi, kVolume), std::pair(member - 1, 512u));

  State raid5 = ScenarioState("raid5-degraded");
  // Assigned rather than used directly, because the capacity lambdas refer to state.
  state = raid5;
  // A stripe of 128 KB is 256 blocks of 512 bytes.
  const std::uint64_t stripe = 128 * 2;
  const std::uint64_t member5 = 2344225968ull / stripe * stripe;
  // Three members hold the data of two, the third share being parity: 2 * 2344225792 - 1 =
  // 4688451583 is the last block.
  EXPECT_EQ(capacity16(wire::kRequestScsi, kVolume), std::pair(2 * member5 - 1, 512u));

  state = ScenarioState("default");
  EXPECT_EQ(capacity10(wire::kRequestScsi, kDisk + 0), std::pair(1172123567u, 512u));
  // The direct path reaches physical disks, so a volume's handle is invalid there even though the
  // same handle works in a SCSI request.
  EXPECT_EQ(IoascOf(Ask(state, wire::kRequestPdDirect, kVolume, MakeCdb({0x25}), 8)),
            kInvalidHandle);
}

TEST(ConfigurationTest, TestUnitReadyFollowsTheCondition) {
  State state = ScenarioState("raid5-degraded");
  const auto tur = [&](std::uint8_t type, std::uint32_t handle) {
    return IoascOf(Ask(state, type, handle, MakeCdb({0x00}), 0));
  };
  EXPECT_EQ(tur(wire::kRequestScsi, wire::kControllerHandle), kGood);
  EXPECT_EQ(tur(wire::kRequestScsi, kEnclosure), kGood);
  EXPECT_EQ(tur(wire::kRequestScsi, kDisk + 0), kGood);
  EXPECT_EQ(tur(wire::kRequestPdDirect, kDisk + 2), kDeviceError) << "failed";
  EXPECT_EQ(tur(wire::kRequestScsi, kVolume), kGood) << "degraded but working";
  // This stays in force for the rest of the test, which the last volume check depends on.
  state.arrays[0].started = false;
  EXPECT_EQ(tur(wire::kRequestScsi, kVolume), kNotReadyInitRequired);
  state.disks[0].state = DiskState::kMissing;
  EXPECT_EQ(tur(wire::kRequestScsi, kDisk + 0), kSelectionTimeout);
  // Disk 0 is missing and disk 2 has failed, so two members are gone. That outranks the array
  // being stopped, which gave the previous status.
  EXPECT_EQ(tur(wire::kRequestScsi, kVolume), kVolumeSetNotFunctional);
  EXPECT_EQ(
      IoascOf(Ask(state, wire::kRequestPdDirect, kDisk + 0, MakeCdb({0x12, 0, 0, 0, 100}), 100)),
      kSelectionTimeout)
      << "a missing disk answers nothing";
}

TEST(ConfigurationTest, InquiriesOfDisksEnclosureAndVolumes) {
  State state = ScenarioState("boot-and-partitions");
  // The fifth byte of the command is the allocation length and must match the 100 bytes of the
  // buffer.
  const auto standard = [&](std::uint8_t type, std::uint32_t handle) {
    const Bytes p = Ask(state, type, handle, MakeCdb({0x12, 0, 0, 0, 100}), 100);
    EXPECT_EQ(IoascOf(p), kGood);
    return Bytes(DataOf(p).begin(), DataOf(p).end());
  };
  for (const std::uint8_t type :
       std::initializer_list<std::uint8_t>{wire::kRequestScsi, wire::kRequestPdDirect}) {
    const Bytes d = standard(type, kDisk + 4);
    EXPECT_EQ(d[0], 0x00);
    // A SATA disk seen through SCSI gives ATA as its vendor, and the maker's name is part of the
    // product text.
    EXPECT_EQ(TextAt(d, 8, 8), "ATA     ");
    EXPECT_EQ(TextAt(d, 16, 16), "KIRENA KS480M   ");
    EXPECT_EQ(TextAt(d, 32, 4), "KR21");
  }
  const Bytes enclosure = standard(wire::kRequestScsi, kEnclosure);
  // 0x0D is the SCSI device type of enclosure services, while disks and volumes give 0x00.
  EXPECT_EQ(enclosure[0], 0x0D);
  EXPECT_EQ(TextAt(enclosure, 16, 16), "VELMORA BP8     ");
  EXPECT_EQ(TextAt(enclosure, 36, 8), "BP8A1193");
  EXPECT_EQ(standard(wire::kRequestScsi, kVolume + 1)[0], 0x00);

  // Vital product data of a disk through the pipe: supported pages and the form factor.
  const Bytes pages =
      Ask(state, wire::kRequestPdDirect, kDisk + 0, MakeCdb({0x12, 1, 0x00, 0, 255}), 255);
  EXPECT_EQ(DataOf(pages)[3], 4);
  const Bytes b1 =
      Ask(state, wire::kRequestPdDirect, kDisk + 0, MakeCdb({0x12, 1, 0xB1, 0, 64}), 64);
  EXPECT_EQ(DataOf(b1)[7] & 0x0F, 3) << "2.5 inch";
  EXPECT_EQ(wire::GetBe16(DataOf(b1), 4), 10000);
  const Bytes ssd =
      Ask(state, wire::kRequestPdDirect, kDisk + 4, MakeCdb({0x12, 1, 0xB1, 0, 64}), 64);
  EXPECT_EQ(wire::GetBe16(DataOf(ssd), 4), 1) << "non-rotating";
  const Bytes naa =
      Ask(state, wire::kRequestScsi, kVolume + 1, MakeCdb({0x12, 1, 0x83, 0, 64}), 64);
  // The identifier follows a 4-byte page header and a 4-byte descriptor header, so its 16 bytes
  // start at 8.
  EXPECT_EQ(Bytes(DataOf(naa).begin() + 8, DataOf(naa).begin() + 24), state.arrays[1].volume_id);
}

TEST(ConfigurationTest, CommandStatusListsTheTasks) {
  State state = ScenarioState("rebuild-running");
  const Bytes packet =
      Ask(state, wire::kRequestIoa, wire::kControllerHandle, WithLength({0xCB}, 2052), 2052);
  ASSERT_EQ(IoascOf(packet), kGood);
  const auto d = DataOf(packet);
  ASSERT_EQ(d[3], 1);
  // Task entries are 32 bytes long and start after a 4-byte header whose last byte is their count.
  const auto e = d.subspan(4, 32);
  EXPECT_EQ(wire::GetLe16(e, 4), 0);
  EXPECT_EQ(e[6], 0xF6);
  EXPECT_EQ(e[8], 2) << "in progress";
  EXPECT_EQ(e[9], 40);
  EXPECT_EQ(wire::GetLe32(e, 16), kDisk + 3);
  EXPECT_EQ(wire::GetLe32(e, 28), kDisk + 3);
  // Only the status is changed. The 100 percent expected below must therefore come from the
  // completed status and not from the progress of 40 seen before.
  state.tasks[0].status = TaskStatus::kCompleted;
  const Bytes done =
      Ask(state, wire::kRequestIoa, wire::kControllerHandle, WithLength({0xCB}, 2052), 2052);
  EXPECT_EQ(DataOf(done)[4 + 8], 0);
  EXPECT_EQ(DataOf(done)[4 + 9], 100);
}

TEST(ConfigurationTest, BadBlocksOfAVolume) {
  State state = ScenarioState("boot-and-partitions");
  // The first address needs more than 32 bits, so a truncated write would show.
  state.arrays[1].bad_blocks = {{0x12345678ABull, 8}, {4096, 1}};
  const Bytes packet =
      Ask(state, wire::kRequestIoa, kVolume + 1, WithLength({0xD2, 0x17}, 3076), 3076);
  ASSERT_EQ(IoascOf(packet), kGood);
  const auto d = DataOf(packet);
  EXPECT_EQ(wire::GetLe32(d, 0), 2u);
  // Each entry is an 8-byte address and a 4-byte count, so the second starts at 4 + 12 = 16. The
  // length 3076 is room for 256 of them.
  EXPECT_EQ(wire::GetLe64(d, 4), 0x12345678ABull);
  EXPECT_EQ(wire::GetLe32(d, 12), 8u);
  EXPECT_EQ(wire::GetLe64(d, 16), 4096u);
  EXPECT_EQ(IoascOf(Ask(state, wire::kRequestIoa, wire::kControllerHandle,
                        WithLength({0xD2, 0x17}, 3076), 3076)),
            kNotAllowedToHandle);
}

TEST(ConfigurationTest, DiskStateChange) {
  State state = ScenarioState("default");
  // The new state goes in byte 2 and the disk's handle in bytes 6 to 9. The command carries no
  // data, so the length is 0.
  const auto set = [&](std::uint32_t handle, std::uint8_t value) {
    Cdb cdb = MakeCdb({0xD2, 0x15, value});
    wire::PutBe32(cdb, 6, handle);
    return IoascOf(Ask(state, wire::kRequestIoa, wire::kControllerHandle, cdb, 0));
  };
  const std::uint32_t before = state.config_sequence;
  EXPECT_EQ(set(kDisk + 1, 1), kGood);
  EXPECT_EQ(state.disks[1].state, DiskState::kFailed);
  // A state change must move the sequence number, because that is how a configuration read earlier
  // is recognised as out of date.
  EXPECT_NE(state.config_sequence, before);
  EXPECT_EQ(set(kDisk + 1, 0), kGood);
  EXPECT_EQ(state.disks[1].state, DiskState::kActive);
  // Just 0 and 1 are accepted as states; the next value is refused even for a valid disk.
  EXPECT_EQ(set(kDisk + 1, 2), kInvalidRequest);
  EXPECT_EQ(set(0x00ABCDEF, 0), kInvalidHandle);
}

TEST(ConfigurationTest, ReturnedConfigurationIsCheckedAgainstTheCurrentOne) {
  State state = ScenarioState("raid5-degraded");
  Bytes copy = BuildArrayConfig(state);
  std::vector<MarkedRecord> marked;
  // An untouched copy is accepted and simply contains no marks.
  ASSERT_EQ(ReadMarkedConfig(state, copy, &marked), kGood);
  EXPECT_TRUE(marked.empty());

  // Mark the rebuild candidate's device record (the last one, before the array record).
  const std::size_t last = copy.size() - sizeof(wire::ArrayRecord) - sizeof(wire::DeviceRecord);
  // Byte 4 of a record is where the caller marks it, so a change there is a request and does not
  // make the copy stale.
  copy[last + 4] = wire::kCmdIssue;
  ASSERT_EQ(ReadMarkedConfig(state, copy, &marked), kGood);
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_EQ(marked[0].type, wire::kRecordDevice);
  EXPECT_EQ(marked[0].handle, kDisk + 3);

  // Any other change of the copy, or a change of the configuration since it was read: stale.
  Bytes edited = copy;
  // Byte 7 holds the candidate flags, which the caller must hand back as they were read.
  edited[last + 7] ^= 0x80;
  EXPECT_EQ(ReadMarkedConfig(state, edited, &marked), kCommandSequenceError);
  // The list held one record from the call before, so a refusal must also empty it.
  EXPECT_TRUE(marked.empty());
  State changed = state;
  // The bytes of the copy still match the disks and arrays, so the sequence number alone is enough
  // to make it stale.
  ++changed.config_sequence;
  EXPECT_EQ(ReadMarkedConfig(changed, copy, &marked), kCommandSequenceError);

  // Malformed blocks.
  Bytes truncated = copy;
  // The stated total is one byte more than the block holds, which must be caught before anything
  // is read beyond its end.
  wire::PutLe16(truncated, 0, static_cast<std::uint16_t>(copy.size() + 1));
  EXPECT_EQ(ReadMarkedConfig(state, truncated, &marked), kInvalidParameterList);
  Bytes looping = copy;
  // This is the length field of the first record. A walk that trusted a zero would never move
  // forward.
  wire::PutLe16(looping, 4 + 2, 0);  // a record of length 0
  EXPECT_EQ(ReadMarkedConfig(state, looping, &marked), kInvalidParameterList);
}

}  // namespace
}  // namespace emu::test
