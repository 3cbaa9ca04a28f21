// Format 6: the background tasks of one controller.
#include <algorithm>
#include <cstdio>

#include "cli/printers/item_lines.h"
#include "cli/printers/print_support.h"
#include "cli/printers/printers.h"
#include "cli/task_items.h"

namespace {

// Task items print while marked and keep their mark.
void print_task_item(const ResultItem& item) {
  if (item.shown == 0) return;
  if (item.propertyId == kTaskItemSeparator) {
    std::printf("\n");
    return;
  }
  print_item(PropertyTable::kTask, item);
}

// A name after the target marked the first item of a property, or the items of a task property
// that counts as a group: every item of that property is marked here, with every separator between
// the tasks.
void mark_named_properties(ResultRecord& record, std::size_t itemCount) {
  for (std::size_t k = std::min<std::size_t>(record.displayOrderCount, kDisplayOrderSize);
       k-- > 0;) {
    const std::uint8_t entry = record.displayOrder[k];
    const bool isGroup = record.displayOrderIsGroup[k] != 0;
    if (!isGroup && entry >= itemCount) continue;
    for (std::size_t i = 0; i < itemCount; ++i) {
      ResultItem& item = record.items[i];
      const bool named =
          isGroup ? item.groupCode == entry : item.propertyId == record.items[entry].propertyId;
      if (named || item.propertyId == kTaskItemSeparator) item.shown = 1;
    }
  }
}

}  // namespace

void print_task_display(ResultRecord& record) {
  if (record.filterMatched == 0) {
    std::printf("Requested Filter value does not match for Virtual Disk %d on Controller %d\n",
                static_cast<int>(record.physicalDiskId), record.controllerId);
    return;
  }
  if (record.itemCount == 0) {
    std::printf("No background task is running on Controller%d\n", record.controllerId);
    return;
  }
  std::printf("Task running on Controller %d\n", record.controllerId);
  std::printf("===============================\n");
  const std::size_t itemCount = items_in_use(record);
  // Must run before the printing below, which skips unmarked items.
  mark_named_properties(record, itemCount);
  if (record.propertiesGiven == 1) {
    const std::size_t count =
        std::min<std::size_t>(record.selectedPropertyCount, kMaxSelectedProperties);
    // The list order leads, not the task order: with two tasks and a list of name and status, both
    // names come first, then both statuses.
    for (std::size_t k = 0; k < count; ++k) {
      for (std::size_t i = 0; i < itemCount; ++i) {
        ResultItem& item = record.items[i];
        if (item.propertyId != record.selectedPropertyIds[k]) continue;
        // Being listed is enough to be shown, whatever mark the item had.
        item.shown = 1;
        print_task_item(item);
      }
      // Puts a blank line between two listed properties but not after the last, which is followed
      // by the closing newline below.
      if (k + 1 < count) std::printf("\n");
    }
  } else {
    // Record order keeps the lines of a task together, with marked separators giving the blank
    // lines between tasks.
    for (std::size_t i = 0; i < itemCount; ++i) print_task_item(record.items[i]);
  }
  std::printf("\n");
}
