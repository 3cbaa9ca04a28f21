// Format 20: the program's version, once per run, and the versions of one controller.
#include <algorithm>
#include <cstdio>

#include "cli/printers/item_lines.h"
#include "cli/printers/print_support.h"
#include "cli/printers/printers.h"
#include "cli/properties/property_registry.h"
#include "cli/version_items.h"

// Prints the version report of one controller from its result record, whose first item is the
// place for the program's own version. The counter lasts for the whole run, so that line is
// considered only for the first record whose item 0 is marked as shown. print_version_display then
// writes a heading and hands items to print_version_item, in the order the user listed them or in
// record order.
int gCliVersionCount = 0;

namespace {

void print_version_item(const ResultItem& item) {
  if (item.shown != 0) print_item(PropertyTable::kVersion, item);
}

}  // namespace

void print_version_display(ResultRecord& record) {
  const std::size_t itemCount = items_in_use(record);
  if (gCliVersionCount == 0 && itemCount > 0 && record.items[0].shown != 0) {
    record.items[0].shown = 0;
    ++gCliVersionCount;
    if (record.items[0].propertyId == kVersionItemCli) {
      std::printf("CLI Version:                      %s\n", text_of(record.items[0]));
    }
  }

  const std::size_t selected =
      std::min<std::size_t>(record.selectedPropertyCount, kMaxSelectedProperties);
  bool onlyApplication = false;
  for (std::size_t k = 0; k < selected; ++k) {
    if (record.selectedPropertyIds[k] == kGroupAsset) record.propertiesGiven = 0;
    if (selected == 1 && record.selectedPropertyIds[k] == kVersionItemCli) onlyApplication = true;
  }
  if (!onlyApplication && itemCount != 1) {
    std::printf("\nVersions for Controller %d\n", record.controllerId);
    std::printf("------------------------------\n");
    std::printf("_Asset:\n");
  }

  if (record.propertiesGiven == 1) {
    for (std::size_t k = 0; k < selected; ++k) {
      const auto first = std::find_if(
          record.items, record.items + itemCount,
          [&](const ResultItem& item) { return item.propertyId == record.selectedPropertyIds[k]; });
      if (first == record.items + itemCount) continue;
      first->shown = 1;
      print_version_item(*first);
    }
  } else {
    for (std::size_t i = 1; i < itemCount; ++i) print_version_item(record.items[i]);
  }
  std::printf("\n");
}
