// The walk over ArrayConfigData records: typed views, bounds on truncated and hostile blocks,
// marks that leave every other byte as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "kadlib/transport/array_config_walker.h"

namespace kadlib_test {
namespace {

using kad::ArrayConfigRecord;
using kad::ArrayConfigRecords;
using wire::ArrayConfigData;

// Builds a block record by record; total_length and record_count follow what was added unless a
// test overrides them.
class BlockBuilder {
 public:
  // make_unique value-initializes the block, so bytes no method writes stay zero. Finish returns a
  // reference into this storage, so the builder must outlive every use of the block.
  BlockBuilder() : data_(std::make_unique<ArrayConfigData>()) {}

  // Writes only the 4-byte record header and then moves on by the claimed length, so the body
  // keeps its zeros. Nothing checks the length against the buffer: after an oversized claim no
  // further record may be appended.
  BlockBuilder& Raw(std::uint16_t type, std::uint16_t length) {
    Put16(end_, type);
    Put16(end_ + 2, length);
    end_ += length;
    ++count_;
    return *this;
  }
  BlockBuilder& Device(std::uint32_t handle, std::uint8_t state, std::uint16_t arrayId) {
    wire::DeviceRecord record{};
    record.hdr = {wire::kRecordDevice, sizeof(record), 0};
    record.state_flags = state;
    record.array_id = arrayId;
    record.res_handle = handle;
    return Put(&record, sizeof(record));
  }
  BlockBuilder& Array(std::uint16_t arrayId, std::uint8_t raidCode, std::uint32_t handle) {
    wire::ArrayRecord record{};
    record.hdr = {wire::kRecordArray, sizeof(record), 0};
    record.array_id = arrayId;
    record.raid_code = raidCode;
    record.res_handle = handle;
    return Put(&record, sizeof(record));
  }
  BlockBuilder& Capability(std::uint16_t levelCount, std::uint16_t length) {
    Raw(wire::kRecordCapability, length);
    // Raw has already moved end_ past the record, so the length is taken off again to reach its
    // start. For a first record of 32 bytes end_ is 36, and 36 - 32 + 4 puts the level count at
    // offset 8.
    Put16(end_ - length + 4, levelCount);
    return *this;
  }

  // Finishes the header: total_length and record_count (or the given ones).
  ArrayConfigData& Finish(int totalLength = -1, int recordCount = -1) {
    // A negative argument means the value that was built; any other is stored as given, even when
    // it contradicts the records.
    Put16(0, static_cast<std::uint16_t>(totalLength < 0 ? end_
                                                        : static_cast<std::size_t>(totalLength)));
    // The count occupies one byte, so 255 is the largest a test can claim.
    data_->bytes[3] = static_cast<std::uint8_t>(recordCount < 0 ? count_ : recordCount);
    return *data_;
  }
  // Overwrites a 16-bit field, for hostile lengths.
  BlockBuilder& Patch16(std::size_t offset, std::uint16_t value) {
    Put16(offset, value);
    return *this;
  }

 private:
  // Copies a complete record, header included, without a bounds check; the records of a test must
  // fit the buffer together.
  BlockBuilder& Put(const void* record, std::size_t size) {
    std::memcpy(data_->bytes + end_, record, size);
    end_ += size;
    ++count_;
    return *this;
  }
  void Put16(std::size_t offset, std::uint16_t value) {
    // The low byte goes first whatever the host's byte order, so 0x4005 is stored as 05 40.
    data_->bytes[offset] = static_cast<std::uint8_t>(value);
    data_->bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
  }

  std::unique_ptr<ArrayConfigData> data_;
  // The first record starts right behind the 4-byte block header.
  std::size_t end_ = 4;
  int count_ = 0;
};

std::vector<std::uint16_t> VisitedTypes(ArrayConfigData& data) {
  std::vector<std::uint16_t> types;
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) types.push_back(record.type());
  return types;
}

TEST(ArrayConfigWalker, VisitsEveryRecordInOrderWithItsTypedView) {
  BlockBuilder block;
  // The capability record is an 8-byte head plus one 24-byte entry. Type 7 has no typed view here,
  // yet the walk must still report it and step over its 12 bytes.
  block.Capability(1, 8 + 24).Device(0x100, wire::kDevInArray, 0).Raw(7, 12).Array(0, 0xA0, 0x200);
  ArrayConfigData& data = block.Finish();
  EXPECT_EQ(VisitedTypes(data), (std::vector<std::uint16_t>{0, 5, 7, 4}));

  // The counters are needed because the checks inside the ifs would pass unnoticed if a view came
  // back null for every record.
  int devices = 0, arrays = 0, capabilities = 0;
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    if (wire::DeviceRecord* device = record.device()) {
      ++devices;
      EXPECT_EQ(device->res_handle, 0x100u);
    }
    if (wire::ArrayRecord* array = record.array()) {
      ++arrays;
      EXPECT_EQ(array->res_handle, 0x200u);
    }
    if (record.capability() != nullptr) {
      ++capabilities;
      EXPECT_EQ(record.capabilityEntries().size(), 1u);
    }
  }
  EXPECT_EQ(devices, 1);
  EXPECT_EQ(arrays, 1);
  EXPECT_EQ(capabilities, 1);
}

// A block can be empty in two ways: a total length that covers just the header, or a record that
// is present while the count says 0.
TEST(ArrayConfigWalker, EmptyBlockHasNoRecords) {
  BlockBuilder block;
  EXPECT_TRUE(VisitedTypes(block.Finish()).empty());
  BlockBuilder counted;
  counted.Device(1, 0, 255);
  EXPECT_TRUE(VisitedTypes(counted.Finish(-1, 0)).empty());
}

// Each row lays a different header over the same three records; visited is how many of them the
// walk must yield.
struct BoundsCase {
  const char* name;
  int totalLength;  // -1: what was built
  int recordCount;  // -1: what was built
  std::size_t visited;
};

class ArrayConfigBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ArrayConfigBoundsTest, NeverPastTotalLengthOrTheBuffer) {
  const BoundsCase c = GetParam();
  BlockBuilder block;
  block.Device(1, 0, 255).Device(2, 0, 255).Array(0, 0x50, 3);  // ends at 4 + 68 + 68 + 84 = 224
  EXPECT_EQ(VisitedTypes(block.Finish(c.totalLength, c.recordCount)).size(), c.visited);
}

// The records start at 4, 72 and 140. A total of 223 lacks the last byte of the third, and 74
// leaves two bytes of the second header, so the walk stops before each of them. With a count of
// 255 the total length ends the walk; with a length of 0xFFFF the count does.
INSTANTIATE_TEST_SUITE_P(Walker, ArrayConfigBoundsTest,
                         ::testing::Values(BoundsCase{"Whole", -1, -1, 3},
                                           BoundsCase{"TruncatedInsideLastRecord", 223, -1, 2},
                                           BoundsCase{"TruncatedInsideSecondHeader", 74, -1, 1},
                                           BoundsCase{"TotalLengthBelowHeader", 2, -1, 0},
                                           BoundsCase{"CountBeyondRecords", -1, 255, 3},
                                           BoundsCase{"CountBelowRecords", -1, 2, 2},
                                           BoundsCase{"TotalLengthBeyondBuffer", 0xFFFF, 3, 3}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST(ArrayConfigWalker, HostileRecordLengthsEndTheWalk) {
  BlockBuilder zero;
  // The second record starts at 4 + 68 = 72 and its length field is 2 bytes in. A walk that
  // accepted 0 would never advance and would yield the same record until the count ran out.
  zero.Device(1, 0, 255).Device(2, 0, 255).Patch16(72 + 2, 0);  // the second claims 0 bytes
  EXPECT_EQ(VisitedTypes(zero.Finish(0xFFFF, 255)).size(), 1u);

  BlockBuilder huge;
  huge.Device(1, 0, 255);
  // Only the header is written, so the claim of 65535 bytes touches nothing outside the buffer.
  // Finish needs an explicit length afterwards: end_ is now 65607, which would wrap to 71 in 16
  // bits.
  huge.Raw(4, 0xFFFF);
  EXPECT_EQ(VisitedTypes(huge.Finish(0xFFFF, 2)).size(), 1u);

  BlockBuilder headerOnly;
  headerOnly.Raw(9, 4);  // shorter than a record header
  EXPECT_TRUE(VisitedTypes(headerOnly.Finish()).empty());
}

TEST(ArrayConfigWalker, RecordReachingTheBufferEndIsVisitedAndNothingBeyond) {
  auto data = std::make_unique<ArrayConfigData>();
  // One record filling the buffer exactly, a count that asks for more.
  data->bytes[0] = 0xFF;
  data->bytes[1] = 0xFF;
  data->bytes[3] = 3;
  // The record starts at offset 4, so this length makes it end exactly on the buffer's last byte.
  // Total length and count both allow more, which leaves the buffer size as the only limit that
  // can end the walk.
  const std::uint16_t length = wire::kArrayConfigBufferSize - 4;
  data->bytes[4] = 9;
  data->bytes[6] = static_cast<std::uint8_t>(length);
  data->bytes[7] = static_cast<std::uint8_t>(length >> 8);
  EXPECT_EQ(VisitedTypes(*data).size(), 1u);
}

TEST(ArrayConfigWalker, TypedViewsNeedTheWholeRecord) {
  BlockBuilder block;
  // Each record has the right type but is shorter than its layout: 40 of 68 bytes, 80 of 84 and 6
  // of 8. A view handed out on the type alone would read into the following record.
  block.Raw(wire::kRecordDevice, 40).Raw(wire::kRecordArray, 80).Raw(wire::kRecordCapability, 6);
  ArrayConfigData& data = block.Finish();
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    EXPECT_EQ(record.device(), nullptr);
    EXPECT_EQ(record.array(), nullptr);
    EXPECT_EQ(record.capability(), nullptr);
    EXPECT_TRUE(record.capabilityEntries().empty());
  }
}

TEST(ArrayConfigWalker, CapabilityEntriesStayInsideTheRecord) {
  BlockBuilder block;
  // The record claims 200 levels but has 66 bytes: 8 of head, two entries of 24 and 10 left over.
  // The entry count must come from what fits, and the partial third entry is dropped.
  block.Capability(200, 8 + 2 * 24 + 10);
  ArrayConfigData& data = block.Finish();
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    EXPECT_EQ(record.capabilityEntries().size(), 2u);
  }
}

TEST(ArrayConfigWalker, MarksChangeOnlyTheirFlagsByte) {
  BlockBuilder block;
  block.Device(1, 0, 255).Array(3, 0x50, 0x30).Device(2, 0, 255);
  ArrayConfigData& data = block.Finish();
  data.bytes[4 + 4] = wire::kCmdSpareMark;  // the first device record carries bit 6
  // The copy is taken after the spare mark is set, so it holds the state just before the marking
  // loop.
  auto before = std::make_unique<ArrayConfigData>(data);

  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    if (record.device() != nullptr && record.device()->res_handle == 1) {
      // The second argument names bits to clear. The flags byte must end up as exactly kCmdIssue,
      // so setting the new bit without dropping the old one would fail.
      record.MarkCmdFlags(wire::kCmdIssue, wire::kCmdSpareMark);
    }
    if (record.array() != nullptr) record.MarkCmdFlags(wire::kCmdIssue);
  }
  EXPECT_EQ(data.bytes[4 + 4], wire::kCmdIssue);
  EXPECT_EQ(data.bytes[4 + 68 + 4], wire::kCmdIssue);
  // Putting the two changed bytes back makes a comparison of the whole buffer prove that no other
  // byte moved, including those of the second device, which was not marked.
  data.bytes[4 + 4] = before->bytes[4 + 4];
  data.bytes[4 + 68 + 4] = before->bytes[4 + 68 + 4];
  EXPECT_EQ(std::memcmp(data.bytes, before->bytes, sizeof(data.bytes)), 0);
}

TEST(ArrayConfigWalker, FindsDisksAndArraysInUse) {
  BlockBuilder block;
  // Two array records share id 2 and the first carries the unused code. A lookup that took the
  // first match by id would return handle 0x20 instead of 0x21.
  block.Array(2, wire::kRaidCodeUnused, 0x20).Device(0x10, 0, 255).Array(2, 0xA0, 0x21);
  ArrayConfigData& data = block.Finish();
  ASSERT_NE(kad::FindArrayRecord(data, 2), nullptr);
  EXPECT_EQ(kad::FindArrayRecord(data, 2)->res_handle, 0x21u);
  EXPECT_EQ(kad::FindArrayRecord(data, 3), nullptr);
  ASSERT_NE(kad::FindDeviceRecord(data, 0x10), nullptr);
  EXPECT_EQ(kad::FindDeviceRecord(data, 0x11), nullptr);
}

TEST(ArrayConfigWalker, ClassifiesDisks) {
  wire::DeviceRecord device{};
  // The array id alone does not make a member: without kDevInArray the disk counts as not
  // configured, although id 3 is set.
  device.array_id = 3;
  EXPECT_EQ(kad::ClassifyDisk(device), kad::DiskMembership::kNotConfigured);
  device.state_flags = wire::kDevInArray;
  EXPECT_EQ(kad::ClassifyDisk(device), kad::DiskMembership::kMember);
  // With the flag still set, changing the id from 3 to 64 is enough to turn a member into a disk
  // of an inactive array.
  device.array_id = 64;
  EXPECT_EQ(kad::ClassifyDisk(device), kad::DiskMembership::kInactiveArray);
}

TEST(ArrayConfigWalker, RaidLevelsFromCodes) {
  EXPECT_EQ(kad::RaidLevelFromCode(0x00, 3), 0u);
  EXPECT_EQ(kad::RaidLevelFromCode(0x50, 3), 5u);
  EXPECT_EQ(kad::RaidLevelFromCode(0x60, 4), 6u);
  EXPECT_EQ(kad::RaidLevelFromCode(0xA0, 2), 1u);
  // Code 0xA0 is ambiguous by itself: the second argument decides, 2 giving level 1 and 4 giving
  // level 10.
  EXPECT_EQ(kad::RaidLevelFromCode(0xA0, 4), 10u);
  EXPECT_EQ(kad::RaidLevelFromCode(0x30, 2), 255u);
}

TEST(ArrayConfigWalker, TransferLengthNeverExceedsTheBuffer) {
  auto data = std::make_unique<ArrayConfigData>();
  std::uint32_t length = 0;
  data->bytes[0] = 100;
  EXPECT_EQ(kad::ArrayConfigTransferLength(*data, &length), kad::kStatusSuccess);
  EXPECT_EQ(length, 100u);
  data->bytes[0] = 0x04;
  data->bytes[1] = 0x40;  // 16388
  EXPECT_EQ(kad::ArrayConfigTransferLength(*data, &length), kad::kStatusSuccess);
  // Only the low byte changes, from 0x4004 to 0x4005, which moves the length one past the largest
  // accepted value.
  data->bytes[0] = 0x05;  // 16389
  EXPECT_EQ(kad::ArrayConfigTransferLength(*data, &length), kad::kStatusInvalidInput);
  // A length of 3 cannot even cover the 4-byte header. The high byte must be cleared as well, or
  // the length would read as 0x4003.
  data->bytes[0] = 3;
  data->bytes[1] = 0;
  EXPECT_EQ(kad::ArrayConfigTransferLength(*data, &length), kad::kStatusInvalidInput);
}

}  // namespace
}  // namespace kadlib_test
