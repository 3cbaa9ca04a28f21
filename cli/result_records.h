// Result records: what a format step hands to the printers, one record per reported object.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kResultRecordCount = 64;
inline constexpr std::size_t kResultItemCount = 63;
inline constexpr std::size_t kResultValueSize = 96;
inline constexpr std::size_t kMaxGroupSelections = 6;
inline constexpr std::size_t kMaxSelectedProperties = 98;
inline constexpr std::size_t kDisplayOrderSize = 64;

// ResultItem::valueKind
inline constexpr std::uint8_t kValueNumber = 0;
inline constexpr std::uint8_t kValueText = 3;

struct ResultItem {
  std::uint8_t propertyId;
  std::uint8_t groupCode;  // 0 _Asset .. 5 _Elements
  std::uint8_t valueKind;
  std::uint8_t shown;                  // 1: print this item
  std::uint8_t value[kResultValueSize];  // NUL-terminated text, or a 32-bit number in the first bytes
};

struct ResultRecord {
  std::uint32_t formatId;
  std::uint8_t itemCount;
  std::uint16_t displayOrderCount;
  std::uint8_t taskKind;  // format 4: 1 resync, 2 rebuild, 3 fast init
  std::uint8_t filterMatched;
  std::uint8_t groupSelection[kMaxGroupSelections];
  std::uint8_t groupSelectionCount;
  std::uint8_t propertiesGiven;
  std::uint8_t selectedPropertyCount;
  std::uint32_t selectedPropertyIds[kMaxSelectedProperties];
  std::uint8_t objectKind;  // 0 controller, 1 physical disk, 2 virtual disk
  std::uint16_t controllerId;
  std::uint16_t virtualDiskId;
  std::uint32_t physicalDiskId;  // CompositePdId
  ResultItem items[kResultItemCount];
  std::uint8_t displayOrder[kDisplayOrderSize];
  std::uint8_t displayOrderIsGroup[kDisplayOrderSize];
};

using ResultRecordArray = std::array<ResultRecord, kResultRecordCount>;

extern ResultRecordArray gResultRecords;
