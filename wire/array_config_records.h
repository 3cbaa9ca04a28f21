// The controller's array configuration data: a header and typed records for its RAID
// capabilities, its arrays and its physical disks. Read with Query Array Config and sent back,
// with `issue_cmd` marks on the records to act on, by every configuration change. Little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wire {

#pragma pack(push, 1)

inline constexpr std::size_t kArrayConfigBufferSize = 16388;

inline constexpr std::uint16_t kRecordCapability = 0;
inline constexpr std::uint16_t kRecordArray = 4;
inline constexpr std::uint16_t kRecordDevice = 5;

inline constexpr std::uint8_t kCmdIssue = 0x80;      // cmd_flags bit 7: the request applies here
inline constexpr std::uint8_t kCmdSpareMark = 0x40;  // cmd_flags bit 6

inline constexpr std::uint8_t kRaidCode0 = 0x00;
inline constexpr std::uint8_t kRaidCode5 = 0x50;
inline constexpr std::uint8_t kRaidCode6 = 0x60;
inline constexpr std::uint8_t kRaidCode10 = 0xA0;  // RAID 1 when the array has exactly two disks
inline constexpr std::uint8_t kRaidCodeUnused = 0xFF;

inline constexpr std::uint16_t kFirstInactiveArrayId = 64;
inline constexpr std::uint16_t kNoArrayId = 255;

struct ArrayConfigHeader {
  std::uint16_t total_length;  // 0: valid bytes, header included
  std::uint8_t reserved;       // 2
  std::uint8_t record_count;   // 3
};
static_assert(offsetof(ArrayConfigHeader, record_count) == 3);
static_assert(sizeof(ArrayConfigHeader) == 4);

// The whole block as read into (and sent back from) the library's buffer.
struct ArrayConfigData {
  std::uint8_t bytes[kArrayConfigBufferSize];
};
static_assert(sizeof(ArrayConfigData) == kArrayConfigBufferSize);

struct RecordHeader {
  std::uint16_t record_type;    // 0
  std::uint16_t record_length;  // 2
  std::uint8_t cmd_flags;       // 4
};
static_assert(offsetof(RecordHeader, record_length) == 2);
static_assert(offsetof(RecordHeader, cmd_flags) == 4);
static_assert(sizeof(RecordHeader) == 5);

// state_flags (offset 6)
inline constexpr std::uint8_t kDevInArray = 0x80;
inline constexpr std::uint8_t kDevHotSpare = 0x10;
// offset 7
inline constexpr std::uint8_t kDevArrayCandidate = 0x80;
inline constexpr std::uint8_t kDevRebuildCandidate = 0x02;
// offset 8
inline constexpr std::uint8_t kDevSpareCandidate = 0x80;
inline constexpr std::uint8_t kDevSpareRemovable = 0x40;

struct DeviceRecord {
  RecordHeader hdr;            // 0
  std::uint8_t reserved5;      // 5
  std::uint8_t state_flags;    // 6
  std::uint8_t candidacy;      // 7
  std::uint8_t spare_flags;    // 8
  std::uint8_t reserved9;      // 9
  std::uint16_t array_id;      // 10
  std::uint32_t res_handle;    // 12
  std::uint8_t reserved16[8];  // 16
  char vendor_id[8];           // 24
  char product_id[16];         // 32
  char serial_number[8];       // 48
  std::uint8_t reserved56[4];  // 56
  std::uint8_t wwn[8];         // 60
};
static_assert(offsetof(DeviceRecord, state_flags) == 6);
static_assert(offsetof(DeviceRecord, candidacy) == 7);
static_assert(offsetof(DeviceRecord, spare_flags) == 8);
static_assert(offsetof(DeviceRecord, array_id) == 10);
static_assert(offsetof(DeviceRecord, res_handle) == 12);
static_assert(offsetof(DeviceRecord, vendor_id) == 24);
static_assert(offsetof(DeviceRecord, product_id) == 32);
static_assert(offsetof(DeviceRecord, serial_number) == 48);
static_assert(offsetof(DeviceRecord, wwn) == 60);
static_assert(sizeof(DeviceRecord) == 68);

// state_flags (offset 6)
inline constexpr std::uint8_t kArraySpareProtected = 0x04;
// offset 7
inline constexpr std::uint8_t kArrayStopCandidate = 0x40;
inline constexpr std::uint8_t kArrayResyncCandidate = 0x20;

struct ArrayRecord {
  RecordHeader hdr;             // 0
  std::uint8_t reserved5;       // 5
  std::uint8_t state_flags;     // 6
  std::uint8_t candidacy;       // 7
  std::uint16_t stripe_size;    // 8: KB
  std::uint8_t raid_code;       // 10
  std::uint8_t reserved11[3];   // 11
  std::uint16_t array_id;       // 14
  std::uint32_t res_handle;     // 16: 0xFFFFFFFF when the volume has no valid handle
  std::uint8_t reserved20[48];  // 20
  char vd_name[16];             // 68: not necessarily terminated
};
static_assert(offsetof(ArrayRecord, state_flags) == 6);
static_assert(offsetof(ArrayRecord, candidacy) == 7);
static_assert(offsetof(ArrayRecord, stripe_size) == 8);
static_assert(offsetof(ArrayRecord, raid_code) == 10);
static_assert(offsetof(ArrayRecord, array_id) == 14);
static_assert(offsetof(ArrayRecord, res_handle) == 16);
static_assert(offsetof(ArrayRecord, vd_name) == 68);
static_assert(sizeof(ArrayRecord) == 84);

struct CapabilityEntry {
  std::uint8_t raid_code;       // 0
  std::uint8_t reserved1[4];    // 1
  std::uint8_t max_devices;     // 5
  std::uint8_t min_devices;     // 6
  std::uint8_t reserved7[3];    // 7
  std::uint16_t stripe_sizes;   // 10: bit n set = 2^n KB supported
  std::uint8_t reserved12[12];  // 12
};
static_assert(offsetof(CapabilityEntry, max_devices) == 5);
static_assert(offsetof(CapabilityEntry, min_devices) == 6);
static_assert(offsetof(CapabilityEntry, stripe_sizes) == 10);
static_assert(sizeof(CapabilityEntry) == 24);

// Note: level_count overlaps cmd_flags (offset 4) in the capability record.
struct CapabilityRecordHeader {
  std::uint16_t record_type;    // 0
  std::uint16_t record_length;  // 2
  std::uint16_t level_count;    // 4
  std::uint8_t reserved6[2];    // 6
  // CapabilityEntry entries[level_count] at offset 8
};
static_assert(offsetof(CapabilityRecordHeader, level_count) == 4);
static_assert(sizeof(CapabilityRecordHeader) == 8);

#pragma pack(pop)

}  // namespace wire
