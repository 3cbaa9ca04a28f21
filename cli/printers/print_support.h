// Small pieces the printers share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cli/result_records.h"

// The text of an item; opformat has terminated every value before a printer runs.
inline const char* text_of(const ResultItem& item) {
  return reinterpret_cast<const char*>(item.value);
}
// The text of item `index`, or "" when the record holds fewer items.
inline const char* text_at(const ResultRecord& record, std::size_t index) {
  return index < items_in_use(record) ? text_of(record.items[index]) : "";
}
// The number of an item for a "%d" field.
inline int number_of(const ResultItem& item) { return static_cast<int>(item_number(item)); }

// The enclosure and slot of a CompositePdId for "%d-%d".
inline int enclosure_of(std::uint32_t compositePdId) {
  return static_cast<int>(compositePdId >> 16);
}
inline int slot_of(std::uint32_t compositePdId) {
  return static_cast<int>(compositePdId & 0xFFFFu);
}

// A line of `count` '=' characters.
void print_rule_line(int count);
