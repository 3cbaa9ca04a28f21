#include "cli/property_selection.h"

#include <algorithm>
#include <cstring>

#include "cli/property_filters.h"
#include "cli/properties/property_registry.h"

namespace {

void append_display_entry(ResultRecord& record, std::uint8_t entry, bool isGroup) {
  // A full list drops further entries without an error; the item marks are not affected.
  if (record.displayOrderCount >= kDisplayOrderSize) return;
  record.displayOrder[record.displayOrderCount] = entry;
  record.displayOrderIsGroup[record.displayOrderCount] = isGroup ? 1 : 0;
  ++record.displayOrderCount;
}

// Marks what one named id selects; returns whether it marked anything.
bool select_id(ResultRecord& record, std::uint32_t id) {
  bool marked = false;
  // Id 204 becomes code 3 and is matched against groupCode, while id 93 gives kNotAGroup and is
  // looked up by propertyId.
  std::uint8_t groupCode = group_code_of(id);
  if (groupCode == kNotAGroup) {
    for (std::size_t i = 0; i < items_in_use(record); ++i) {
      if (record.items[i].propertyId != id) continue;
      record.items[i].shown = 1;
      append_display_entry(record, static_cast<std::uint8_t>(i), false);
      marked = true;
      break;
    }
  }
  if (record.groupSelectionCount < kMaxGroupSelections) {
    record.groupSelection[record.groupSelectionCount++] = groupCode;
  }
  for (std::size_t i = 0; i < items_in_use(record); ++i) {
    if (record.items[i].groupCode != groupCode) continue;
    record.items[i].shown = 1;
    append_display_entry(record, groupCode, true);
    marked = true;
  }
  return marked;
}

}  // namespace

StatusCode apply_property_selection(const ParsedCommand& command, ResultRecordArray& records,
                                    std::size_t index) {
  if (index >= records.size()) return fe::kInvalidParameter;
  ResultRecord& record = records[index];
  record.filterMatched = 1;
  record.groupSelectionCount = 0;
  record.displayOrderCount = 0;
  record.propertiesGiven = command.displayProperties[0] != '\0' ? 1 : 0;

  const auto named = static_cast<std::size_t>(std::clamp<std::int32_t>(
      command.propertyCount, 0, static_cast<std::int32_t>(kMaxPropertyIds)));
  if (named == 0) {
    for (std::size_t i = 0; i < items_in_use(record); ++i) record.items[i].shown = 1;
    return apply_filters(command, record);
  }

  for (std::size_t i = 0; i < items_in_use(record); ++i) record.items[i].shown = 0;
  if (record.propertiesGiven == 1) {
    std::copy_n(command.propertyIds, named, record.selectedPropertyIds);
    record.selectedPropertyCount = static_cast<std::uint8_t>(named);
  }
  bool anyMarked = false;
  for (std::size_t k = 0; k < named; ++k) {
    anyMarked = select_id(record, command.propertyIds[k]) || anyMarked;
    if (!anyMarked) return fe::kFilterValueMismatch;
  }
  return apply_filters(command, record);
}
