#include "cli/result_records.h"

#include <cstring>

#include "cli/text_helpers.h"

ResultRecordArray gResultRecords;

void begin_result_record(ResultRecord& record, std::uint32_t formatId, std::uint8_t objectKind,
                         std::uint16_t controllerId) {
  std::memset(&record, 0, sizeof record);
  record.formatId = formatId;
  record.objectKind = objectKind;
  record.controllerId = controllerId;
}

namespace {

// Returns null when the record is full, which the add functions take as a reason to drop the value
// silently. A new item starts with shown at 0, so it stays unprinted until it is marked.
ResultItem* next_item(ResultRecord& record, std::uint8_t propertyId, std::uint8_t groupCode,
                      std::uint8_t valueKind) {
  if (record.itemCount >= kResultItemCount) return nullptr;
  ResultItem& item = record.items[record.itemCount++];
  std::memset(&item, 0, sizeof item);
  item.propertyId = propertyId;
  item.groupCode = groupCode;
  item.valueKind = valueKind;
  return &item;
}

}  // namespace

void add_text_item(ResultRecord& record, std::uint8_t propertyId, std::uint8_t groupCode,
                   std::string_view text) {
  ResultItem* item = next_item(record, propertyId, groupCode, kValueText);
  if (item != nullptr)
    copy_text(std::span(reinterpret_cast<char*>(item->value), kResultValueSize), text);
}

void add_number_item(ResultRecord& record, std::uint8_t propertyId, std::uint8_t groupCode,
                     std::uint32_t number) {
  ResultItem* item = next_item(record, propertyId, groupCode, kValueNumber);
  if (item == nullptr) return;
  // Stored little-endian, whatever the host.
  for (std::size_t i = 0; i < 4; ++i) item->value[i] = static_cast<std::uint8_t>(number >> (8 * i));
}

// The view points into the item, so it is valid only while the item exists unchanged.
std::string_view item_text(const ResultItem& item) {
  const char* text = reinterpret_cast<const char*>(item.value);
  const void* end = std::memchr(text, '\0', kResultValueSize - 1);
  return {text, end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - text)
                               : kResultValueSize - 1};
}

std::uint32_t item_number(const ResultItem& item) {
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < 4; ++i)
    number |= static_cast<std::uint32_t>(item.value[i]) << (8 * i);
  return number;
}
