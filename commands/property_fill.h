// Fill rows: how a format step turns a library record into the items of a result record, one row
// per item, in the order the items are to print. A row holds the property id and the code that
// reads its value; the item's group is the one its property has in the registry, so a kind's
// facts stay in its registry row and the fill row adds only where the value comes from.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cli/properties/property_registry.h"
#include "cli/result_records.h"

// The value a fill row gives: a text, a number, or none (the row adds no item).
class FilledValue {
 public:
  void set_text(std::string_view text);
  void set_number(std::uint32_t number);

  // Appends the value as an item of `propertyId` in `groupCode`; no value adds nothing.
  void add_to(ResultRecord& record, std::uint8_t propertyId, std::uint8_t groupCode) const;

 private:
  enum class Kind : std::uint8_t { kNone, kText, kNumber };
  Kind kind_ = Kind::kNone;
  std::uint32_t number_ = 0;
  char text_[kResultValueSize] = {};
};

template <typename Source>
struct FillRow {
  std::uint8_t propertyId;
  void (*fill)(const Source& source, FilledValue& value);
};

// The group code the items of `propertyId` carry: that of its row in `table` (kNotAGroup for a
// row without a group, or an id the table does not hold).
std::uint8_t item_group_of(PropertyTable table, std::uint8_t propertyId);

// Appends the items of `rows` for `source` to the record, in row order.
template <typename Source>
void fill_items(ResultRecord& record, PropertyTable table, std::span<const FillRow<Source>> rows,
                const Source& source) {
  for (const FillRow<Source>& row : rows) {
    FilledValue value;
    row.fill(source, value);
    value.add_to(record, row.propertyId, item_group_of(table, row.propertyId));
  }
}
