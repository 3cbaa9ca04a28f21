// The items of a task record (format 6): per task the virtual disk id, the task name code, the
// status and the progress, all numbers, and a separator item between two tasks.
//
// The ids 2, 3 and 4 are also group codes (the selection and the filters take every id from 0 to 5
// for a group), so each of those items carries its own id as its group code: a name or a filter
// such as `status==completed` then reaches that item of every task.
#pragma once

#include <cstdint>

#include "cli/result_records.h"

inline constexpr std::uint8_t kTaskItemName = 2;
inline constexpr std::uint8_t kTaskItemStatus = 3;
inline constexpr std::uint8_t kTaskItemProgress = 4;
inline constexpr std::uint8_t kTaskItemSeparator = 59;
inline constexpr std::uint8_t kTaskItemVirtualDisk = 228;
// The items of one task, without its separator.
inline constexpr std::uint8_t kItemsPerTask = 4;

// Task name codes.
inline constexpr std::uint32_t kTaskNameMigrate = 239;
inline constexpr std::uint32_t kTaskNameResync = 243;
inline constexpr std::uint32_t kTaskNameExpand = 244;
inline constexpr std::uint32_t kTaskNameRebuild = 246;
inline constexpr std::uint32_t kTaskNameNotActive = 249;

struct TaskItemValues {
  std::uint32_t virtualDiskId;
  std::uint32_t nameCode;
  std::uint32_t status;
  std::uint32_t progress;
};

// Appends the four items of one task.
void add_task_items(ResultRecord& record, const TaskItemValues& task);
// Appends the separator that stands between two tasks.
void add_task_separator(ResultRecord& record);
