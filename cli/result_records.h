// Result records: what a format step hands to the printers, one record per reported object.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr std::size_t kResultRecordCount = 64;
inline constexpr std::size_t kResultItemCount = 63;
inline constexpr std::size_t kResultValueSize = 96;
inline constexpr std::size_t kMaxGroupSelections = 6;
inline constexpr std::size_t kMaxSelectedProperties = 98;
inline constexpr std::size_t kDisplayOrderSize = 64;

// ResultItem::valueKind
inline constexpr std::uint8_t kValueNumber = 0;
inline constexpr std::uint8_t kValueText = 3;

// ResultRecord::objectKind
inline constexpr std::uint8_t kObjectController = 0;
inline constexpr std::uint8_t kObjectPhysicalDisk = 1;
inline constexpr std::uint8_t kObjectVirtualDisk = 2;

// ResultRecord::formatId: what opformat prints for the record.
enum FormatId : std::uint32_t {
  kFormatProperties = 0,
  kFormatVdCreated = 1,
  kFormatSpareAssigned = 2,
  kFormatSpareUnassigned = 3,
  kFormatTaskStarted = 4,
  kFormatVdDeleted = 5,
  kFormatTasks = 6,
  kFormatFirmwareUpdated = 7,
  kFormatIdentifyStarted = 8,
  kFormatPropertiesSet = 9,
  kFormatDefaultsRestored = 10,
  kFormatTasksDisabled = 11,
  kFormatDisksReclaimed = 12,
  kFormatConfigCleared = 13,
  kFormatLocateStarted = 14,
  kFormatLocateStopped = 15,
  kFormatMetadataCleared = 16,
  kFormatClearConfigResult = 17,
  kFormatScsiPassThru = 18,
  kFormatAtaPassThru = 19,
  kFormatVersions = 20,
  kFormatLogDumped = 21,
};
inline constexpr std::uint32_t kLastFormatId = kFormatLogDumped;

// ResultRecord::taskKind of format 4.
inline constexpr std::uint8_t kTaskStartedResync = 1;
inline constexpr std::uint8_t kTaskStartedRebuild = 2;
inline constexpr std::uint8_t kTaskStartedFastInit = 3;

struct ResultItem {
  std::uint8_t propertyId;
  std::uint8_t groupCode;  // 0 _Asset .. 5 _Elements
  std::uint8_t valueKind;
  std::uint8_t shown;  // 1: print this item
  std::uint8_t
      value[kResultValueSize];  // NUL-terminated text, or a 32-bit number in the first bytes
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
  std::uint8_t displayOrder[kDisplayOrderSize];         // an item index or a group code
  std::uint8_t displayOrderIsGroup[kDisplayOrderSize];  // 1: the entry is a group code
};

using ResultRecordArray = std::array<ResultRecord, kResultRecordCount>;

extern ResultRecordArray gResultRecords;

// Clears the record and sets what every format step sets first.
void begin_result_record(ResultRecord& record, std::uint32_t formatId, std::uint8_t objectKind,
                         std::uint16_t controllerId);

// The number of items in use that a reader may look at (a record holds at most 63).
inline std::size_t items_in_use(const ResultRecord& record) {
  return record.itemCount < kResultItemCount ? record.itemCount : kResultItemCount;
}

// Append one item; a record that is full (63 items) takes no more.
void add_text_item(ResultRecord& record, std::uint8_t propertyId, std::uint8_t groupCode,
                   std::string_view text);
void add_number_item(ResultRecord& record, std::uint8_t propertyId, std::uint8_t groupCode,
                     std::uint32_t number);

// The value of an item, read as the kind it was stored as. The text is always terminated within
// the value (a text that fills all 96 bytes is cut at its last byte).
std::string_view item_text(const ResultItem& item);
std::uint32_t item_number(const ResultItem& item);
