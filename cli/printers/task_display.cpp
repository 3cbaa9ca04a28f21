// Format 6: the background tasks of one controller.
#include <algorithm>
#include <cstdio>

#include "cli/printers/print_support.h"
#include "cli/printers/printers.h"
#include "cli/task_items.h"

namespace {

struct Word {
  std::uint32_t code;
  const char* text;
};

constexpr Word kTaskNames[] = {{239, "Migrate"},  {241, "Resync"},  {243, "Resync"},
                               {244, "Expand"},   {246, "Rebuild"}, {249, "Not Active"},
                               {255, "Full init"}};
constexpr Word kTaskStatuses[] = {{0, "Completed"},
                                  {1, "In-Progress"},
                                  {2, "Not Attempted"},
                                  {3, "Failed"},
                                  {4, "Insufficient Data Moved"},
                                  {5, "Cancelled"}};

template <std::size_t N>
const char* word_for(const Word (&words)[N], std::uint32_t code) {
  for (const Word& word : words) {
    if (word.code == code) return word.text;
  }
  return "Unknown";
}

// Task items print while marked and keep their mark.
void print_task_item(const ResultItem& item) {
  if (item.shown == 0) return;
  switch (item.propertyId) {
    case kTaskItemName:
      std::printf("Task Name:                     %s\n", word_for(kTaskNames, item_number(item)));
      break;
    case kTaskItemStatus:
      std::printf("Status:                        %s\n",
                  word_for(kTaskStatuses, item_number(item)));
      break;
    case kTaskItemProgress:
      std::printf("Progress:                      %d\n", number_of(item));
      break;
    case kTaskItemSeparator:
      std::printf("\n");
      break;
    case kTaskItemVirtualDisk:
      std::printf("Virtual Disk Id:               %d\n", number_of(item));
      break;
    default:
      break;
  }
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
  mark_named_properties(record, itemCount);
  if (record.propertiesGiven == 1) {
    const std::size_t count =
        std::min<std::size_t>(record.selectedPropertyCount, kMaxSelectedProperties);
    for (std::size_t k = 0; k < count; ++k) {
      for (std::size_t i = 0; i < itemCount; ++i) {
        ResultItem& item = record.items[i];
        if (item.propertyId != record.selectedPropertyIds[k]) continue;
        item.shown = 1;
        print_task_item(item);
      }
      if (k + 1 < count) std::printf("\n");
    }
  } else {
    for (std::size_t i = 0; i < itemCount; ++i) print_task_item(record.items[i]);
  }
  std::printf("\n");
}
