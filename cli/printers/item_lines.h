// The label lines of the items of the property displays: controllers, physical disks, virtual
// disks. The property id of an item chooses its line.
#pragma once

#include "cli/result_records.h"

enum class ItemLines { kController, kPhysicalDisk, kVirtualDisk };

// Prints a marked item with its line and clears its mark, so that an item prints at most once per
// record; an unmarked item and an id without a line print nothing.
void print_item_line(ItemLines lines, ResultItem& item);
