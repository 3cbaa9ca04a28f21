#include "cli/property_filters.h"

#include <algorithm>
#include <cstring>

#include "cli/properties/property_registry.h"
#include "cli/text_helpers.h"

namespace {

enum class Comparison { kMatch, kMismatch, kNotANumber };

// An item against a lower-cased filter value: texts compare lower-cased and without surrounding
// blanks, numbers by value.
Comparison compare(const ResultItem& item, const char* value) {
  // The kind stored in the item decides how to compare, not the type in the property table. A text
  // item " SAS " equals the filter value "sas".
  if (item.valueKind == kValueText) {
    char text[kResultValueSize];
    copy_text(text, item_text(item));
    to_lower(text);
    trim_spaces(text);
    return std::strcmp(text, value) == 0 ? Comparison::kMatch : Comparison::kMismatch;
  }
  std::uint32_t number = 0;
  if (!parse_decimal(value, number)) return Comparison::kNotANumber;
  return number == item_number(item) ? Comparison::kMatch : Comparison::kMismatch;
}

// Every item of the property must match.
StatusCode filter_property(ResultRecord& record, std::uint8_t propertyId, const char* value) {
  bool found = false;
  for (std::size_t i = 0; i < items_in_use(record); ++i) {
    if (record.items[i].propertyId != propertyId) continue;
    found = true;
    switch (compare(record.items[i], value)) {
      case Comparison::kMatch:
        break;
      case Comparison::kMismatch:
        record.filterMatched = 0;
        return fe::kFilterValueMismatch;
      case Comparison::kNotANumber:
        return fe::kFilterValueMismatch;
    }
  }
  return found ? fe::kSuccess : fe::kInvalidParameterName;
}

// One item of the group must match; the items before it count as mismatches.
StatusCode filter_group(ResultRecord& record, std::uint8_t groupCode, const char* value) {
  // With texts "a", "b" and "c" in the group and the value "b", filterMatched goes to 0, then to
  // 1, and "c" is not looked at.
  for (std::size_t i = 0; i < items_in_use(record); ++i) {
    if (record.items[i].groupCode != groupCode) continue;
    if (compare(record.items[i], value) == Comparison::kMatch) {
      record.filterMatched = 1;
      return fe::kSuccess;
    }
    record.filterMatched = 0;
  }
  return fe::kFilterValueMismatch;
}

}  // namespace

StatusCode apply_filters(const ParsedCommand& command, ResultRecord& record) {
  const std::int32_t count =
      std::clamp<std::int32_t>(command.filterCount, 0, static_cast<std::int32_t>(kMaxFilters));
  for (std::int32_t f = 0; f < count; ++f) {
    const PropertyFilter& filter = command.filters[f];
    const char* end = std::find(filter.value, filter.value + kFilterValueSize, '\0');
    char value[kFilterValueSize + 1];
    copy_text(value, std::string_view(filter.value, static_cast<std::size_t>(end - filter.value)));
    to_lower(value);
    const std::uint8_t groupCode = group_code_of(filter.propertyId);
    const StatusCode code = groupCode == kNotAGroup
                                ? filter_property(record, filter.propertyId, value)
                                : filter_group(record, groupCode, value);
    if (code != fe::kSuccess) return code;
  }
  return fe::kSuccess;
}
