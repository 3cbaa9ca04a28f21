// The controller's configuration table (one entry per resource) and the resource slot
// information of a device, as the controller answers them. Little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wire {

#pragma pack(push, 1)

inline constexpr std::uint8_t kEntryPhysicalDisk = 0;
inline constexpr std::uint8_t kEntryOtherDevice = 1;  // the controller, an enclosure
inline constexpr std::uint8_t kEntryVirtualDisk = 2;

// ConfigEntry::vdId of a virtual disk: its id in the low 7 bits, bit 7 set while the disk is
// partially configured.
inline constexpr std::uint8_t kVdIdMask = 0x7F;
inline constexpr std::uint8_t kPartiallyConfigured = 0x80;

struct ConfigEntry {
  std::uint8_t entryType;        // 0
  std::uint8_t roleOrState;      // 1
  std::uint8_t details2[5];      // 2
  std::uint8_t vdId;             // 7: virtual disk id in the low 7 bits
  std::uint32_t resourceHandle;  // 8
  std::uint8_t details12[20];    // 12
};
static_assert(sizeof(ConfigEntry) == 32);
static_assert(offsetof(ConfigEntry, roleOrState) == 1);
static_assert(offsetof(ConfigEntry, details2) == 2);
static_assert(offsetof(ConfigEntry, vdId) == 7);
static_assert(offsetof(ConfigEntry, resourceHandle) == 8);
static_assert(offsetof(ConfigEntry, details12) == 12);

inline constexpr std::size_t kConfigTableSize = 4176;
inline constexpr std::size_t kConfigTableMaxEntries = 130;

struct ConfigTable {
  std::uint16_t entryCount;  // 0: including the controller's own entry
  std::uint8_t formatId;     // 2
  std::uint8_t reserved3;    // 3
  std::uint8_t flags;        // 4
  std::uint8_t reserved5[11];
  ConfigEntry entries[kConfigTableMaxEntries];  // 16
};
static_assert(sizeof(ConfigTable) == kConfigTableSize);
static_assert(offsetof(ConfigTable, formatId) == 2);
static_assert(offsetof(ConfigTable, flags) == 4);
static_assert(offsetof(ConfigTable, entries) == 16);

inline constexpr std::size_t kResourceSlotInfoSize = 520;
inline constexpr std::size_t kMaxSlotDescriptors = 64;

struct SlotDescriptor {
  std::uint32_t enclosureHandle;  // 0
  std::uint8_t slotId;            // 4
  std::uint8_t reserved[3];
};
static_assert(offsetof(SlotDescriptor, slotId) == 4);
static_assert(sizeof(SlotDescriptor) == 8);

struct ResourceSlotInfo {
  std::uint8_t reserved0[4];
  std::uint8_t descriptorCount;  // 4
  std::uint8_t reserved5[3];
  SlotDescriptor descriptors[kMaxSlotDescriptors];  // 8
};
static_assert(sizeof(ResourceSlotInfo) == 8 + 8 * kMaxSlotDescriptors);
static_assert(offsetof(ResourceSlotInfo, descriptorCount) == 4);
static_assert(offsetof(ResourceSlotInfo, descriptors) == 8);
static_assert(sizeof(ResourceSlotInfo) <= kResourceSlotInfoSize);

#pragma pack(pop)

// A virtual disk entry's array identifier (bytes 2-3) and volume identifier (bytes 16-31).
inline std::uint16_t ConfigEntryArrayId(const ConfigEntry& entry) {
  return static_cast<std::uint16_t>(entry.details2[0] | (entry.details2[1] << 8));
}
inline const std::uint8_t* ConfigEntryVolumeId(const ConfigEntry& entry) {
  return entry.details12 + 4;
}
inline constexpr std::size_t kVolumeIdSize = 16;

// The entries a table holds, never more than it has room for.
inline std::size_t ConfigEntryCount(const ConfigTable& table) {
  return table.entryCount < kConfigTableMaxEntries ? table.entryCount : kConfigTableMaxEntries;
}

}  // namespace wire
