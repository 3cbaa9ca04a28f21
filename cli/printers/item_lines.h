// The printed lines of result items, as the property registries hold them: the item's id chooses
// its row in the table of the record's kind.
#pragma once

#include "cli/properties/property_registry.h"
#include "cli/result_records.h"

// Prints the item's line; an id without a line in the table prints nothing. Marks are not looked
// at.
void print_item(PropertyTable table, const ResultItem& item);

// Prints a marked item with its line and clears its mark, so that an item prints at most once per
// record; an unmarked item prints nothing.
void print_item_line(PropertyTable table, ResultItem& item);
