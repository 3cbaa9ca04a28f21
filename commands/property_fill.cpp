#include "commands/property_fill.h"

#include "cli/text_helpers.h"

void FilledValue::set_text(std::string_view text) {
  kind_ = Kind::kText;
  copy_text(text_, text);
}

void FilledValue::set_number(std::uint32_t number) {
  kind_ = Kind::kNumber;
  number_ = number;
}

void FilledValue::add_to(ResultRecord& record, std::uint8_t propertyId,
                         std::uint8_t groupCode) const {
  switch (kind_) {
    case Kind::kText:
      add_text_item(record, propertyId, groupCode, text_);
      break;
    case Kind::kNumber:
      add_number_item(record, propertyId, groupCode, number_);
      break;
    case Kind::kNone:
      break;
  }
}

std::uint8_t item_group_of(PropertyTable table, std::uint8_t propertyId) {
  const PropertyRow* row = property_with_id(table, propertyId);
  return row != nullptr ? group_code_of(row->group) : kNotAGroup;
}
