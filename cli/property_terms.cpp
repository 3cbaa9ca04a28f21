#include "cli/property_terms.h"

#include <cstring>
#include <string_view>

#include "cli/param_rules.h"
#include "cli/properties/property_registry.h"
#include "cli/text_helpers.h"

namespace {

// Looks up a property name, lower-cased, in the command's table.
StatusCode find_named_property(const ParsedCommand& command, std::string_view name,
                               const PropertyRow*& row) {
  char lowered[kTextSize];
  copy_text(lowered, name);
  to_lower(lowered);
  return find_property(property_table_for(command.targetKind, command.verb), lowered, row);
}

// Appends the id of a named property; a name given twice is refused.
StatusCode select_property(ParsedCommand& command, std::string_view name) {
  const PropertyRow* row = nullptr;
  const StatusCode code = find_named_property(command, name, row);
  if (code != fe::kSuccess) return code;
  for (std::int32_t i = 0; i < command.propertyCount; ++i) {
    if (command.propertyIds[i] == row->propertyId) return fe::kDuplicatePropertyName;
  }
  if (command.propertyCount == static_cast<std::int32_t>(kMaxPropertyIds)) {
    return fe::kExcessParameters;
  }
  command.propertyIds[command.propertyCount++] = row->propertyId;
  return fe::kSuccess;
}

// "name==value": the value is checked with the property's rule and stored as the rule leaves it.
StatusCode add_filter(ParsedCommand& command, const char* term) {
  FieldCursor parts(term);
  const std::string_view name = parts.next('=');
  const PropertyRow* row = nullptr;
  StatusCode code = find_named_property(command, name, row);
  if (code != fe::kSuccess) return code;
  // The value starts after the first "=" and the one character that follows it.
  std::string_view rest = parts.rest();
  rest.remove_prefix(rest.empty() ? 0 : 1);
  char value[kTextSize];
  copy_text(value, rest);
  if (row->type == kPropertyTypeNumber && !is_number(value)) return fe::kInvalidParameterValue;
  code = check_rule(value, row->rule);
  if (code != fe::kSuccess) return code;
  const std::size_t length = std::strlen(value);
  if (length > kFilterValueSize) return fe::kInvalidParameterLength;
  if (command.filterCount == static_cast<std::int32_t>(kMaxFilters)) return fe::kExcessParameters;
  PropertyFilter& filter = command.filters[command.filterCount++];
  filter.propertyId = row->propertyId;
  // A value of the full 16 characters fills the field without a terminator.
  std::memcpy(filter.value, value, length);
  return fe::kSuccess;
}

}  // namespace

StatusCode collect_target_terms(ParsedCommand& command, std::span<const char* const> terms) {
  command.propertyCount = 0;
  command.filterCount = 0;
  std::memset(command.filters, 0, sizeof command.filters);
  for (const char* term : terms) {
    const StatusCode code = std::strstr(term, "==") != nullptr ? add_filter(command, term)
                                                               : select_property(command, term);
    if (code != fe::kSuccess) return code;
  }
  return fe::kSuccess;
}

StatusCode resolve_display_list(ParsedCommand& command) {
  if (command.displayProperties[0] == '\0') return fe::kSuccess;
  command.propertyCount = 0;
  FieldCursor names(command.displayProperties);
  while (!names.done()) {
    const StatusCode code = select_property(command, names.next(','));
    if (code != fe::kSuccess) return code;
  }
  return fe::kSuccess;
}
