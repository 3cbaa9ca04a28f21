// Format 0: the properties of one controller, physical disk or virtual disk, under group headings.
#include <algorithm>
#include <cstdio>
#include <span>

#include "cli/printers/item_lines.h"
#include "cli/printers/print_support.h"
#include "cli/printers/printers.h"
#include "cli/properties/property_registry.h"
#include "platform/log.h"

namespace {

// Indexed directly by group code, so the order of the headings must follow the values of the
// kGroupCode constants.
constexpr const char* kGroupHeadings[] = {"\n_Asset:\n",       "\n_Battery:\n", "\n_Capability:\n",
                                          "\n_Operational:\n", "\n_Port:\n",    "\n_Elements:\n"};

// A code past the end of the headings prints nothing, so its items follow without a heading. The
// texts carry their own newlines, which fputs does not add.
void print_group_heading(std::uint8_t groupCode) {
  if (groupCode < std::size(kGroupHeadings)) std::fputs(kGroupHeadings[groupCode], stdout);
}

// The order here is the order of output. Without a -display list, items of a group missing from
// the kind's array are not printed.
constexpr std::uint8_t kControllerGroups[] = {kGroupCodeAsset, kGroupCodeBattery,
                                              kGroupCodeCapability, kGroupCodeOperational};
constexpr std::uint8_t kPhysicalDiskGroups[] = {kGroupCodeAsset, kGroupCodeOperational,
                                                kGroupCodePort};
constexpr std::uint8_t kVirtualDiskGroups[] = {kGroupCodeOperational};

struct Layout {
  PropertyTable table;
  std::span<const std::uint8_t> groupOrder;
};

// The marked items of one group, in record order.
void print_group_items(ResultRecord& record, std::uint8_t groupCode, PropertyTable table) {
  for (std::size_t i = 0; i < items_in_use(record); ++i) {
    if (record.items[i].groupCode == groupCode) print_item_line(table, record.items[i]);
  }
}

bool group_selected(const ResultRecord& record, std::uint8_t groupCode) {
  // The stored count is capped at the size of the array, so a larger count can't lead the search
  // past its end.
  const std::size_t count = std::min<std::size_t>(record.groupSelectionCount, kMaxGroupSelections);
  return std::find(record.groupSelection, record.groupSelection + count, groupCode) !=
         record.groupSelection + count;
}

// Whether the display order holds an entry of the group: one of its items, or the group itself.
bool display_order_holds(const ResultRecord& record, std::uint8_t groupCode) {
  for (std::size_t k = std::min<std::size_t>(record.displayOrderCount, kDisplayOrderSize);
       k-- > 0;) {
    const std::uint8_t entry = record.displayOrder[k];
    if (record.displayOrderIsGroup[k] != 0) {
      if (entry == groupCode) return true;
    } else if (entry < items_in_use(record) && record.items[entry].groupCode == groupCode) {
      return true;
    }
  }
  return false;
}

// A -display list: its order, with a heading before every property and group it names.
void print_selected_order(ResultRecord& record, const Layout& layout) {
  const std::size_t count =
      std::min<std::size_t>(record.selectedPropertyCount, kMaxSelectedProperties);
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t id = record.selectedPropertyIds[k];
    const std::uint8_t groupCode = group_code_of(id);
    if (groupCode != kNotAGroup &&
        std::ranges::find(layout.groupOrder, groupCode) != layout.groupOrder.end()) {
      print_group_heading(groupCode);
      print_group_items(record, groupCode, layout.table);
      continue;
    }
    for (std::size_t i = 0; i < items_in_use(record); ++i) {
      ResultItem& item = record.items[i];
      if (item.propertyId != id) continue;
      print_group_heading(item.groupCode);
      item.shown = 1;
      print_item_line(layout.table, item);
    }
  }
}

// The display order holds at most 64 entries, and the names of one command can select more; what
// did not fit is still marked, so a group with a marked item was selected all the same.
bool group_has_marked_item(const ResultRecord& record, std::uint8_t groupCode) {
  return std::any_of(
      record.items, record.items + items_in_use(record),
      [&](const ResultItem& item) { return item.groupCode == groupCode && item.shown != 0; });
}

// Names after the target (or none): the kind's fixed group order.
void print_group_order(ResultRecord& record, const Layout& layout) {
  const bool nothingNamed = record.displayOrderCount == 0 && record.groupSelectionCount == 0;
  for (const std::uint8_t groupCode : layout.groupOrder) {
    if (nothingNamed || group_selected(record, groupCode) ||
        display_order_holds(record, groupCode) || group_has_marked_item(record, groupCode)) {
      print_group_heading(groupCode);
      print_group_items(record, groupCode, layout.table);
    }
  }
}

void print_body(ResultRecord& record, const Layout& layout) {
  // Exactly 1 selects the list order; any other value takes the fixed group order.
  if (record.propertiesGiven == 1) {
    print_selected_order(record, layout);
  } else {
    print_group_order(record, layout);
  }
  std::printf("\n");
}

void print_controller(ResultRecord& record) {
  if (record.filterMatched == 0) {
    LogMessage(4, "Requested Filter value does not match for Controller %d\n", record.controllerId);
    return;
  }
  std::printf("Properties for Controller %d\n", record.controllerId);
  std::printf("==============================\n");
  print_body(record, {PropertyTable::kController, kControllerGroups});
}

void print_physical_disk(ResultRecord& record) {
  const int enclosure = enclosure_of(record.physicalDiskId);
  const int slot = slot_of(record.physicalDiskId);
  if (record.filterMatched == 0) {
    LogMessage(4, "Requested Filter value does not match for Physical Disk %d-%d on ctlr %d\n",
               enclosure, slot, record.controllerId);
    return;
  }
  std::printf("Properties of Physical Disk %d-%d on Controller %d\n", enclosure, slot,
              record.controllerId);
  std::printf("===============================================\n");
  print_body(record, {PropertyTable::kPhysicalDisk, kPhysicalDiskGroups});
}

void print_virtual_disk(ResultRecord& record) {
  if (record.filterMatched == 0) {
    LogMessage(4, "Requested Filter value does not match for Virtual Disk %d on ctlr %d\n",
               record.virtualDiskId, record.controllerId);
    return;
  }
  std::printf("\n");
  std::printf("Properties of Virtual Disk %d on Controller %d\n", record.virtualDiskId,
              record.controllerId);
  std::printf("==================================================\n");
  print_body(record, {PropertyTable::kVirtualDisk, kVirtualDiskGroups});
}

}  // namespace

// Dispatches on the kind of object in the record; an unknown kind prints nothing.
void print_property_display(ResultRecord& record) {
  switch (record.objectKind) {
    case kObjectController:
      print_controller(record);
      break;
    case kObjectPhysicalDisk:
      print_physical_disk(record);
      break;
    case kObjectVirtualDisk:
      print_virtual_disk(record);
      break;
    default:
      break;
  }
}
