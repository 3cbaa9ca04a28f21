#include "kadlib/transport/array_config_walker.h"

#include <algorithm>
#include <cstring>

#include "wire/byte_order.h"
#include "platform/log.h"

namespace kad {
namespace {

constexpr std::size_t kFirstRecordOffset = sizeof(wire::ArrayConfigHeader);

}  // namespace

std::size_t ArrayConfigLimit(const wire::ArrayConfigData& data) {
  return std::min<std::size_t>(wire::GetLe16(data.bytes, 0), sizeof(data.bytes));
}

std::uint16_t ArrayConfigRecord::type() const { return wire::GetLe16(data_->bytes, offset_); }

wire::DeviceRecord* ArrayConfigRecord::device() const {
  if (type() != wire::kRecordDevice || length_ < sizeof(wire::DeviceRecord)) return nullptr;
  return reinterpret_cast<wire::DeviceRecord*>(bytes());
}

wire::ArrayRecord* ArrayConfigRecord::array() const {
  if (type() != wire::kRecordArray || length_ < sizeof(wire::ArrayRecord)) return nullptr;
  return reinterpret_cast<wire::ArrayRecord*>(bytes());
}

const wire::CapabilityRecordHeader* ArrayConfigRecord::capability() const {
  if (type() != wire::kRecordCapability || length_ < sizeof(wire::CapabilityRecordHeader))
    return nullptr;
  return reinterpret_cast<const wire::CapabilityRecordHeader*>(bytes());
}

std::span<const wire::CapabilityEntry> ArrayConfigRecord::capabilityEntries() const {
  const wire::CapabilityRecordHeader* header = capability();
  if (header == nullptr) return {};
  const std::size_t room =
      (length_ - sizeof(wire::CapabilityRecordHeader)) / sizeof(wire::CapabilityEntry);
  return {reinterpret_cast<const wire::CapabilityEntry*>(bytes() +
                                                         sizeof(wire::CapabilityRecordHeader)),
          std::min<std::size_t>(header->level_count, room)};
}

void ArrayConfigRecord::MarkCmdFlags(std::uint8_t set, std::uint8_t clear) const {
  std::uint8_t& flags = bytes()[offsetof(wire::RecordHeader, cmd_flags)];
  flags = static_cast<std::uint8_t>((flags & ~clear) | set);
}

ArrayConfigRecords::Iterator::Iterator(wire::ArrayConfigData* data, std::size_t offset,
                                       std::size_t remaining)
    : data_(data), limit_(ArrayConfigLimit(*data)), offset_(offset), remaining_(remaining) {
  Settle();
}

ArrayConfigRecords::Iterator& ArrayConfigRecords::Iterator::operator++() {
  offset_ += length_;
  --remaining_;
  Settle();
  return *this;
}

void ArrayConfigRecords::Iterator::Settle() {
  if (remaining_ == 0) return;
  if (offset_ + sizeof(wire::RecordHeader) > limit_) {
    remaining_ = 0;
    return;
  }
  length_ = wire::GetLe16(data_->bytes, offset_ + offsetof(wire::RecordHeader, record_length));
  if (length_ < sizeof(wire::RecordHeader) || offset_ + length_ > limit_) remaining_ = 0;
}

ArrayConfigRecords::Iterator ArrayConfigRecords::begin() const {
  return {data_, kFirstRecordOffset, data_->bytes[offsetof(wire::ArrayConfigHeader, record_count)]};
}

wire::DeviceRecord* FindDeviceRecord(wire::ArrayConfigData& data, std::uint32_t resHandle) {
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    wire::DeviceRecord* device = record.device();
    if (device != nullptr && device->res_handle == resHandle) return device;
  }
  return nullptr;
}

wire::ArrayRecord* FindArrayRecord(wire::ArrayConfigData& data, std::uint16_t arrayId) {
  for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
    wire::ArrayRecord* array = record.array();
    if (array != nullptr && array->raid_code != wire::kRaidCodeUnused &&
        array->array_id == arrayId) {
      return array;
    }
  }
  return nullptr;
}

DiskMembership ClassifyDisk(const wire::DeviceRecord& device) {
  if ((device.state_flags & wire::kDevInArray) == 0) return DiskMembership::kNotConfigured;
  if (device.array_id >= wire::kFirstInactiveArrayId) return DiskMembership::kInactiveArray;
  return DiskMembership::kMember;
}

std::uint32_t RaidLevelFromCode(std::uint8_t raidCode, std::size_t diskCount) {
  switch (raidCode) {
    case wire::kRaidCode0:
      return 0;
    case wire::kRaidCode5:
      return 5;
    case wire::kRaidCode6:
      return 6;
    case wire::kRaidCode10:
      return diskCount == 2 ? 1 : 10;
    default:
      LogMessage(2, "ERROR : Invalid Raid Level");
      return 255;
  }
}

StatusCode ArrayConfigTransferLength(const wire::ArrayConfigData& data, std::uint32_t* length) {
  const std::uint16_t total = wire::GetLe16(data.bytes, 0);
  if (total < sizeof(wire::ArrayConfigHeader) || total > sizeof(data.bytes))
    return kStatusInvalidInput;
  *length = total;
  return kStatusSuccess;
}

}  // namespace kad
