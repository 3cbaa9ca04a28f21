#include "kadlib/devices/array_config_walker.h"

#include <algorithm>
#include <cstring>

#include "kadlib/transport/byte_order.h"
#include "platform/log.h"

namespace kad {
namespace {

constexpr std::size_t kFirstRecordOffset = sizeof(ArrayConfigHeader);

}  // namespace

std::size_t ArrayConfigLimit(const ArrayConfigData& data) {
  // Caps the block's own length at the buffer size: 100 stays 100, while 20000 becomes 16388.
  return std::min<std::size_t>(LoadLe16(data.bytes), sizeof(data.bytes));
}

std::uint16_t ArrayConfigRecord::type() const { return LoadLe16(bytes()); }

DeviceRecord* ArrayConfigRecord::device() const {
  // A record longer than the struct is accepted and its extra bytes are ignored; a shorter one
  // gives null, so no field is read past its end.
  if (type() != kRecordDevice || length_ < sizeof(DeviceRecord)) return nullptr;
  return reinterpret_cast<DeviceRecord*>(bytes());
}

ArrayRecord* ArrayConfigRecord::array() const {
  if (type() != kRecordArray || length_ < sizeof(ArrayRecord)) return nullptr;
  return reinterpret_cast<ArrayRecord*>(bytes());
}

const CapabilityRecordHeader* ArrayConfigRecord::capability() const {
  if (type() != kRecordCapability || length_ < sizeof(CapabilityRecordHeader)) return nullptr;
  return reinterpret_cast<const CapabilityRecordHeader*>(bytes());
}

std::span<const CapabilityEntry> ArrayConfigRecord::capabilityEntries() const {
  const CapabilityRecordHeader* header = capability();
  if (header == nullptr) return {};
  // Trusts the record's length over its level count: a 56-byte record has room for (56 - 8) / 24 =
  // 2 entries, even if level_count says 5.
  const std::size_t room = (length_ - sizeof(CapabilityRecordHeader)) / sizeof(CapabilityEntry);
  return {reinterpret_cast<const CapabilityEntry*>(bytes() + sizeof(CapabilityRecordHeader)),
          std::min<std::size_t>(header->level_count, room)};
}

void ArrayConfigRecord::MarkCmdFlags(std::uint8_t set, std::uint8_t clear) const {
  std::uint8_t& flags = bytes()[offsetof(RecordHeader, cmd_flags)];
  // Clears before setting, so a bit in both masks ends up set. Flags 0x40 with set 0x80 and clear
  // 0x40 become 0x80.
  flags = static_cast<std::uint8_t>((flags & ~clear) | set);
}

ArrayConfigRecords::Iterator::Iterator(ArrayConfigData* data, std::size_t offset,
                                       std::size_t remaining)
    : data_(data), limit_(ArrayConfigLimit(*data)), offset_(offset), remaining_(remaining) {
  Settle();
}

ArrayConfigRecords::Iterator& ArrayConfigRecords::Iterator::operator++() {
  // Uses the length that Settle stored for the current record, so it must run before the next
  // Settle overwrites it.
  offset_ += length_;
  --remaining_;
  Settle();
  return *this;
}

void ArrayConfigRecords::Iterator::Settle() {
  if (remaining_ == 0) return;
  if (offset_ + sizeof(RecordHeader) > limit_) {
    remaining_ = 0;
    return;
  }
  length_ = LoadLe16(data_->bytes + offset_ + offsetof(RecordHeader, record_length));
  // The minimum length also keeps the walk moving, since a length of 0 would leave the offset
  // where it is. With a limit of 100, a 68-byte record at offset 4 fits, but a second at 72 would
  // end at 140 and stops the walk.
  if (length_ < sizeof(RecordHeader) || offset_ + length_ > limit_) remaining_ = 0;
}

ArrayConfigRecords::Iterator ArrayConfigRecords::begin() const {
  return {data_, kFirstRecordOffset, data_->bytes[offsetof(ArrayConfigHeader, record_count)]};
}

DeviceRecord* FindDeviceRecord(ArrayConfigData& data, std::uint32_t resHandle) {
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    DeviceRecord* device = record.device();
    if (device != nullptr && device->res_handle == resHandle) return device;
  }
  return nullptr;
}

ArrayRecord* FindArrayRecord(ArrayConfigData& data, std::uint16_t arrayId) {
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    ArrayRecord* array = record.array();
    // A record with the unused RAID code is passed over even when its id matches.
    if (array != nullptr && array->raid_code != kRaidCodeUnused && array->array_id == arrayId) {
      return array;
    }
  }
  return nullptr;
}

DiskMembership ClassifyDisk(const DeviceRecord& device) {
  if ((device.state_flags & kDevInArray) == 0) return DiskMembership::kNotConfigured;
  // Inactive ids start at 64, so kNoArrayId (255) also lands here when the in-array flag is set.
  if (device.array_id >= kFirstInactiveArrayId) return DiskMembership::kInactiveArray;
  return DiskMembership::kMember;
}

std::uint32_t RaidLevelFromCode(std::uint8_t raidCode, std::size_t diskCount) {
  switch (raidCode) {
    case kRaidCode0:
      return 0;
    case kRaidCode5:
      return 5;
    case kRaidCode6:
      return 6;
    case kRaidCode10:
      return diskCount == 2 ? 1 : 10;
    default:
      LogMessage(2, "ERROR : Invalid Raid Level");
      return 255;
  }
}

StatusCode ArrayConfigTransferLength(const ArrayConfigData& data, std::uint32_t* length) {
  const std::uint16_t total = LoadLe16(data.bytes);
  // Rejects a bad length instead of capping it as ArrayConfigLimit does: 20000 fails and leaves
  // `*length` untouched.
  if (total < sizeof(ArrayConfigHeader) || total > sizeof(data.bytes)) return kStatusInvalidInput;
  *length = total;
  return kStatusSuccess;
}

}  // namespace kad
