/*
 * Turns one task's values into record items in a fixed order, virtual disk first, with a newline
 * text item to stand between tasks.
 */
#include "cli/task_items.h"

#include "cli/properties/property_registry.h"

void add_task_items(ResultRecord& record, const TaskItemValues& task) {
  add_number_item(record, kTaskItemVirtualDisk, kNotAGroup, task.virtualDiskId);
  add_number_item(record, kTaskItemName, kTaskItemName, task.nameCode);
  add_number_item(record, kTaskItemStatus, kTaskItemStatus, task.status);
  add_number_item(record, kTaskItemProgress, kTaskItemProgress, task.progress);
}

void add_task_separator(ResultRecord& record) {
  add_text_item(record, kTaskItemSeparator, kNotAGroup, "\n");
}
