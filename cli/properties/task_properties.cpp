// The properties of a background task, as `showtask` reports them. The name and the status are
// number codes that print as words; a filter names them by word (the rules map words to codes).
#include "cli/properties/property_registry.h"
#include "cli/task_items.h"

namespace {

using namespace row_types;

constexpr Word kTaskNames[] = {{239, "Migrate"},  {241, "Resync"},  {243, "Resync"},
                               {244, "Expand"},   {246, "Rebuild"}, {249, "Not Active"},
                               {255, "Full init"}};
constexpr Word kTaskStatuses[] = {{0, "Completed"},
                                  {1, "In-Progress"},
                                  {2, "Not Attempted"},
                                  {3, "Failed"},
                                  {4, "Insufficient Data Moved"},
                                  {5, "Cancelled"}};

constexpr PropertyRow kRows[] = {
    {kTaskItemName, "taskname", kNoGroup, kText, "EV|resync=243|rebuild=246|",
     word_line("Task Name:                     ", kTaskNames)},
    {kTaskItemStatus, "status", kNoGroup, kText,
     "EV|completed=0|in-progress=1|not attempted=2|failed=3|insufficient data moved=4|cancelled=5",
     word_line("Status:                        ", kTaskStatuses)},
    {kTaskItemProgress, "progress", kNoGroup, kNum, "",
     number_line("Progress:                      ")},
    {kTaskItemVirtualDisk, "virtualdiskid", kNoGroup, kNum, "",
     number_line("Virtual Disk Id:               ")},
};

}  // namespace

std::span<const PropertyRow> task_properties() { return kRows; }
