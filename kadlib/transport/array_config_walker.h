// The one walk over the records of an ArrayConfigData block that every operation uses. It never
// reads past total_length nor past the 16,388-byte buffer: a record whose header or length would
// reach beyond either (or that is too short to hold its own header) ends the walk.
//
//   for (ArrayConfigRecord record : ArrayConfigRecords(data)) {
//     if (DeviceRecord* device = record.device()) { ... }
//   }
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "wire/array_config_records.h"
#include "kadlib/kadlib.h"

namespace kad {

// The valid bytes of the block: total_length, but never more than the buffer.
std::size_t ArrayConfigLimit(const wire::ArrayConfigData& data);

// One record of the block, viewed in place: marks set through it go into the buffer.
class ArrayConfigRecord {
 public:
  ArrayConfigRecord(wire::ArrayConfigData& data, std::size_t offset, std::uint16_t length)
      : data_(&data), offset_(offset), length_(length) {}

  std::uint16_t type() const;
  std::uint16_t length() const { return length_; }
  std::size_t offset() const { return offset_; }

  // The typed views, or null when the record is of another type or too short for the view.
  wire::DeviceRecord* device() const;
  wire::ArrayRecord* array() const;
  const wire::CapabilityRecordHeader* capability() const;
  // The capability entries that lie inside the record.
  std::span<const wire::CapabilityEntry> capabilityEntries() const;

  // Sets `set` and clears `clear` in the record's cmd_flags.
  void MarkCmdFlags(std::uint8_t set, std::uint8_t clear = 0) const;

 private:
  std::uint8_t* bytes() const { return data_->bytes + offset_; }

  wire::ArrayConfigData* data_;
  std::size_t offset_;
  std::uint16_t length_;
};

class ArrayConfigRecords {
 public:
  class Iterator {
   public:
    Iterator(wire::ArrayConfigData* data, std::size_t offset, std::size_t remaining);
    ArrayConfigRecord operator*() const { return {*data_, offset_, length_}; }
    Iterator& operator++();
    bool operator==(const Iterator& other) const { return remaining_ == other.remaining_; }

   private:
    void Settle();  // ends the walk unless the current record lies wholly inside the block

    wire::ArrayConfigData* data_;
    std::size_t limit_;
    std::size_t offset_;
    std::size_t remaining_;
    std::uint16_t length_ = 0;
  };

  explicit ArrayConfigRecords(wire::ArrayConfigData& data) : data_(&data) {}
  Iterator begin() const;
  Iterator end() const { return {data_, 0, 0}; }

 private:
  wire::ArrayConfigData* data_;
};

// The first device record with this ResourceHandle, or null.
wire::DeviceRecord* FindDeviceRecord(wire::ArrayConfigData& data, std::uint32_t resHandle);
// The first array record in use (raid_code not 0xFF) with this array_id, or null.
wire::ArrayRecord* FindArrayRecord(wire::ArrayConfigData& data, std::uint16_t arrayId);

// A disk's place in the configuration, from its device record (hot_spare is independent of it).
enum class DiskMembership { kNotConfigured, kInactiveArray, kMember };
DiskMembership ClassifyDisk(const wire::DeviceRecord& device);

// The RAID level a raid_code reports (0xA0 is RAID 1 with exactly two disks, else 10); 255, with
// "ERROR : Invalid Raid Level" in the log, for an unknown code.
std::uint32_t RaidLevelFromCode(std::uint8_t raidCode, std::size_t diskCount);

// The transfer length for sending the block back: total_length, refused (0x10000001) when it is
// shorter than the block header or longer than the buffer.
StatusCode ArrayConfigTransferLength(const wire::ArrayConfigData& data, std::uint32_t* length);

}  // namespace kad
