// The emulator's side of creating and initializing virtual disks and of downloading firmware,
// where the library's tests cannot reach: how written extents are kept, what Start Array
// Protection refuses, and the order a microcode image must arrive in.
#include <gtest/gtest.h>

#include "emulator/config_views.h"
#include "emulator/derive.h"
#include "emulator/ioasc.h"
#include "emulator/state_check.h"
#include "wire/array_config_records.h"
#include "tests/support/emulator/packets.h"

namespace emu::test {
namespace {

// Handle that the tests use to reach the volume of array 0. WithVolume does not set it, and the
// Start Array Protection test checks that the first array created is given it.
constexpr std::uint32_t kVolume0 = 0x00020000;

// Builds a WRITE(10) with every data byte set to the same fill, so a fill of 0 gives the all-zero
// writes that are kept without data.
Bytes Write10(std::uint32_t lba, std::uint16_t blocks, std::uint8_t fill) {
  Cdb cdb = MakeCdb({0x2A, 0x08});
  // Fields of a SCSI command block are big-endian, unlike those of the request block around it,
  // which are written with PutLe32.
  wire::PutBe32(cdb, 2, lba);
  wire::PutBe16(cdb, 7, blocks);
  Bytes packet = IoaPacket(wire::kRequestScsi, kVolume0, cdb, blocks * 512u, true);
  const auto data = MutableDataOf(packet);
  std::fill(data.begin(), data.end(), fill);
  return packet;
}

// Works on its own copy of the packet, so a test can send the same bytes again. Data in the answer
// is lost with the copy, and a READ therefore has to go through Send.
Ioasc Answer(State& state, Bytes packet) {
  EXPECT_EQ(Send(state, packet).error, platform::kErrorNone);
  return IoascOf(packet);
}

// An extent reduced to its place and to whether it holds data, so that a whole list can be
// compared at once.
struct Range {
  std::uint64_t lba;
  std::uint64_t blocks;
  bool zeros;
  bool operator==(const Range&) const = default;
};

std::vector<Range> Ranges(const Array& array) {
  std::vector<Range> ranges;
  for (const Extent& e : array.sectors) ranges.push_back({e.lba, e.blocks, e.data.empty()});
  return ranges;
}

// A state with one started RAID 1 volume (array 0) on the disks of slots 0 and 1.
State WithVolume() {
  State state = ScenarioState("default");
  Array array;
  array.members = {0x00010000, 0x00010001};
  state.arrays.push_back(array);
  // Only the members were given. CompleteState fills in what the array still lacks, so it has to
  // run before the check.
  CompleteState(state);
  std::string error;
  EXPECT_TRUE(CheckState(state, &error)) << error;
  return state;
}

TEST(VolumeWriteTest, WritesAreKeptAsExtentsAndZerosWithoutData) {
  State state = WithVolume();
  ASSERT_EQ(Answer(state, Write10(10, 10, 0xAB)), kGood);
  ASSERT_EQ(Answer(state, Write10(14, 3, 0x00)), kGood);  // zeros in the middle of data
  ASSERT_EQ(Answer(state, Write10(17, 6, 0x00)), kGood);  // joins the zeros, overlaps the data
  ASSERT_EQ(Answer(state, Write10(100, 208, 0x00)), kGood);
  ASSERT_EQ(Answer(state, Write10(308, 208, 0x00)), kGood);  // adjacent zeros become one range
  const Array& array = *FindArray(state, 0);
  // The first write covers blocks 10 to 19. Zeros at 14 to 16 split it, and zeros at 17 to 22 wipe
  // out its tail and join them, leaving data at 10 to 13 and zeros at 14 to 22. The writes at 100
  // and 308 touch each other and become one range of 416 blocks.
  EXPECT_EQ(Ranges(array), (std::vector<Range>{{10, 4, false}, {14, 9, true}, {100, 416, true}}));
  EXPECT_EQ(array.sectors[0].data, Bytes(4 * 512, 0xAB));
  // Every write counts, including those that stored no data.
  EXPECT_EQ(array.writes, 5u);

  // READ gives back what the extents hold, zeros elsewhere.
  Cdb read = MakeCdb({0x28});
  // Blocks 12 to 15 straddle the border: two come from the data and two from the zeros, so the
  // value changes at byte 1024.
  wire::PutBe32(read, 2, 12);
  wire::PutBe16(read, 7, 4);
  Bytes packet = IoaPacket(wire::kRequestScsi, kVolume0, read, 4 * 512);
  ASSERT_EQ(Send(state, packet).error, platform::kErrorNone);
  const auto data = DataOf(packet);
  EXPECT_EQ(data[0], 0xAB);
  EXPECT_EQ(data[2 * 512 - 1], 0xAB);
  EXPECT_EQ(data[2 * 512], 0x00);
}

TEST(VolumeWriteTest, WritesOutsideTheVolumeOrOfTheWrongLengthAreRefused) {
  State state = WithVolume();
  const std::uint64_t blocks = VolumeBlocks(*FindArray(state, 0));
  Cdb beyond = MakeCdb({0x8A, 0x08});
  // The last block is a valid start, but two blocks from there reach one past the end.
  wire::PutBe64(beyond, 2, blocks - 1);
  wire::PutBe32(beyond, 10, 2);
  EXPECT_EQ(Answer(state, IoaPacket(wire::kRequestScsi, kVolume0, beyond, 1024, true)),
            kInvalidRequest);
  Bytes shortData = Write10(0, 2, 0);
  // The command still asks for two blocks while only one is sent. Both length fields are corrected
  // to the shorter packet, the one at 24 without the 28-byte header. Otherwise the request would
  // be refused as malformed, with the same status, and the check on the write would never be
  // reached.
  shortData.resize(shortData.size() - 512);
  wire::PutLe32(shortData, 60, 512);
  wire::PutLe32(shortData, 24, static_cast<std::uint32_t>(shortData.size() - 28));
  EXPECT_EQ(Answer(state, shortData), kInvalidRequest);
  FindArray(state, 0)->started = false;
  EXPECT_EQ(Answer(state, Write10(0, 1, 0)), kNotReadyInitRequired);
  // None of the refused writes may leave an extent behind.
  EXPECT_TRUE(FindArray(state, 0)->sectors.empty());
}

Bytes CreateRequest(const State& state, const std::vector<std::uint32_t>& members,
                    std::uint8_t raid_code, std::uint16_t stripe_kb, std::uint8_t order_id,
                    std::uint8_t cmd_flags = wire::kCmdIssue) {
  // The request sends the current configuration back with the chosen disks marked. It is therefore
  // tied to the state at the time of this call, which the test for stale copies relies on.
  Bytes config = BuildArrayConfig(state);
  // Records start at byte 4, and each gives its own length at offset 2, which is the step to the
  // next one. The length must not be zero, or the loop would not end.
  for (std::size_t at = 4; at < config.size();) {
    const std::uint16_t length = wire::GetLe16(config, at + 2);
    if (wire::GetLe16(config, at) == wire::kRecordDevice &&
        std::find(members.begin(), members.end(), wire::GetLe32(config, at + 12)) != members.end())
      config[at + 4] = cmd_flags;
    at += length;
  }
  // The 32 bytes travel as additional data, with the order id at byte 8 and the name at byte 16.
  // The bytes after the name stay zero.
  Bytes identifier(32, 0);
  identifier[8] = order_id;
  std::copy_n("NEWVOL", 6, identifier.begin() + 16);
  Cdb cdb = MakeCdb({0xF1, 0x00});
  wire::PutBe16(cdb, 4, stripe_kb);
  cdb[6] = raid_code;
  wire::PutBe32(cdb, 10, static_cast<std::uint32_t>(config.size()));
  Bytes packet =
      IoaPacket(wire::kRequestIoa, wire::kControllerHandle, cdb, config.size(), true, identifier);
  std::copy(config.begin(), config.end(), MutableDataOf(packet).begin());
  return packet;
}

TEST(StartArrayProtectionTest, CreatesTheArrayAndAStoppedVolume) {
  State state = ScenarioState("default");
  state.controller.new_volume_delay = 4;
  ASSERT_EQ(
      Answer(state, CreateRequest(state, {0x00010000, 0x00010001, 0x00010002}, 0x50, 64, 0x81)),
      kGood);
  const Array* array = FindArray(state, 0);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->raid_code, 0x50);
  EXPECT_EQ(array->stripe_kb, 64);
  // Stored exactly as sent. It is separate from the array's id, which is 0 here.
  EXPECT_EQ(array->order_id, 0x81);
  EXPECT_EQ(array->name, "NEWVOL");
  EXPECT_EQ(array->members, (std::vector<std::uint32_t>{0x00010000, 0x00010001, 0x00010002}));
  // Creating an array does not start it, and a write to it now would be answered as not ready.
  EXPECT_FALSE(array->started);
  EXPECT_EQ(array->handle, kVolume0);
  // The volume joins the configuration table once the controller has brought it up.
  const auto volumes = [](const State& s) {
    // The table begins with a 16-bit count, and the type byte of entry i lies at 16 + 32 * i, so
    // at 16, 48, 80 and so on. Type 2 marks a volume.
    const Bytes table = BuildConfigTable(s);
    int n = 0;
    for (std::size_t i = 0; i < wire::GetLe16(table, 0); ++i) n += table[16 + 32 * i] == 2;
    return n;
  };
  EXPECT_EQ(volumes(state), 0);
  // Only the clock moves between the two counts, so the volume's appearance depends on the time
  // alone.
  state.clock += 4;
  EXPECT_EQ(volumes(state), 1);
}

TEST(StartArrayProtectionTest, RefusesWhatTheFirmwareCannotBuild) {
  const State base = ScenarioState("default");
  struct Case {
    const char* what;
    std::vector<std::uint32_t> members;
    std::uint8_t raid_code;
    std::uint16_t stripe_kb;
    std::uint8_t order_id;
    std::uint8_t cmd_flags;
    Ioasc expected;
  };
  // A row spoils one thing in a request that would otherwise be accepted, such as the two-disk one
  // further down, so the status can be traced to that one value.
  const Case cases[] = {
      {"no disk marked", {}, 0xA0, 128, 0, wire::kCmdIssue, kInvalidParameterList},
      {"spare mark", {0x00010000, 0x00010001}, 0xA0, 128, 0, 0xC0, kInvalidParameterList},
      {"RAID 1 of three",
       {0x00010000, 0x00010001, 0x00010002},
       0xA0,
       128,
       0,
       0x80,
       kParameterValueInvalid},
      {"unknown RAID code", {0x00010000, 0x00010001}, 0x60, 128, 0, 0x80, kParameterValueInvalid},
      {"stripe not offered", {0x00010000, 0x00010001}, 0xA0, 1024, 0, 0x80, kParameterValueInvalid},
      {"order id 8", {0x00010000, 0x00010001}, 0xA0, 128, 8, 0x80, kParameterValueInvalid},
      {"SSD with HDD", {0x00010000, 0x00010004}, 0xA0, 128, 0, 0x80, kParameterValueInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    State state = base;
    EXPECT_EQ(Answer(state, CreateRequest(state, c.members, c.raid_code, c.stripe_kb, c.order_id,
                                          c.cmd_flags)),
              c.expected);
    // A refusal must leave the state without a half-made array.
    EXPECT_TRUE(state.arrays.empty());
  }
  // A copy of the configuration taken before another change is stale.
  State state = base;
  // Built before the next request changes the configuration. Its disks are still free afterwards
  // but its order id is taken, so the answer also shows that the age of the copy is checked before
  // the order id.
  const Bytes stale = CreateRequest(state, {0x00010000, 0x00010001}, 0xA0, 128, 0);
  ASSERT_EQ(Answer(state, CreateRequest(state, {0x00010002, 0x00010003}, 0xA0, 128, 0)), kGood);
  EXPECT_EQ(Answer(state, stale), kCommandSequenceError);
  // A disk already in an array, and an order id in use.
  EXPECT_EQ(Answer(state, CreateRequest(state, {0x00010002, 0x00010000}, 0xA0, 128, 1)),
            kNotAllowedToHandle);
  // These disks are free and the copy is fresh, which leaves order id 0, held by the array made
  // above, as the reason.
  EXPECT_EQ(Answer(state, CreateRequest(state, {0x00010000, 0x00010001}, 0xA0, 128, 0)),
            kParameterValueInvalid);
  EXPECT_EQ(state.arrays.size(), 1u);
}

// The offset fills three bytes, high byte first. Only the low 16 bits of the length are filled in,
// so a piece may have at most 65535 bytes.
Bytes WriteBuffer(std::uint32_t handle, std::uint32_t offset, const Bytes& piece) {
  Cdb cdb = MakeCdb({0x3B, 0x07});
  cdb[3] = static_cast<std::uint8_t>(offset >> 16);
  cdb[4] = static_cast<std::uint8_t>(offset >> 8);
  cdb[5] = static_cast<std::uint8_t>(offset);
  cdb[8] = static_cast<std::uint8_t>(piece.size());
  cdb[7] = static_cast<std::uint8_t>(piece.size() >> 8);
  Bytes packet = IoaPacket(wire::kRequestScsi, handle, cdb, piece.size(), true);
  std::copy(piece.begin(), piece.end(), MutableDataOf(packet).begin());
  return packet;
}

TEST(WriteBufferTest, PiecesMustFollowEachOtherAndOffsetZeroStartsAgain) {
  State state = ScenarioState("default");
  const Bytes piece(100, 0x5A);
  ASSERT_EQ(Answer(state, WriteBuffer(wire::kControllerHandle, 0, piece)), kGood);
  // The next byte expected is 100, so offset 200 leaves a gap. The refusal must not lose the
  // progress made, as the piece at 100 is accepted right after it.
  EXPECT_EQ(Answer(state, WriteBuffer(wire::kControllerHandle, 200, piece)), kInvalidRequest);
  ASSERT_EQ(Answer(state, WriteBuffer(wire::kControllerHandle, 100, piece)), kGood);
  EXPECT_EQ(state.controller.download.received, 200u);
  EXPECT_EQ(state.controller.download.pieces, 2u);
  ASSERT_EQ(Answer(state, WriteBuffer(wire::kControllerHandle, 0, piece)), kGood);
  // Offset 0 throws away the 200 bytes received so far, so the count is 100 and not 300.
  EXPECT_EQ(state.controller.download.received, 100u);
  // Another mode, and a disk that has failed.
  Bytes mode5 = WriteBuffer(wire::kControllerHandle, 100, piece);
  // Byte 97 of the packet is byte 1 of the command block, which holds the mode. Offset 100 is the
  // one expected next, so only the mode can be wrong.
  mode5[97] = 0x05;
  EXPECT_EQ(Answer(state, mode5), kInvalidRequest);
  // Offset 0 is a valid start for any download, so the refusal comes from the disk's state.
  state.disks[0].state = DiskState::kFailed;
  EXPECT_EQ(Answer(state, WriteBuffer(state.disks[0].handle, 0, piece)), kDeviceError);
}

}  // namespace
}  // namespace emu::test
