// Format 17: the result of clearing a controller's configuration, with the virtual disks and hot
// spares that could not be removed.
#include <cstdio>

#include "cli/printers/print_support.h"
#include "cli/printers/printers.h"

namespace {

// Virtual disk ids from this value on are inactive virtual disks.
constexpr std::uint32_t kFirstInactiveVdId = 64;
// Items 0 and 1 are the two counts; the ids follow.
constexpr std::size_t kFirstIdItem = 2;

void print_volumes(const ResultRecord& record, std::size_t count) {
  std::printf("Volumes :           ");
  bool inactiveLeft = false;
  for (std::size_t j = 0; j < count; ++j) {
    const std::size_t index = kFirstIdItem + j;
    if (index >= items_in_use(record)) break;
    const std::uint32_t id = item_number(record.items[index]);
    if (id >= kFirstInactiveVdId) {
      inactiveLeft = true;
      continue;
    }
    std::printf(j + 1 < count ? " %d," : " %d \n", static_cast<int>(id));
  }
  if (inactiveLeft) std::printf("\n\t One or more Inactive Virtual Disks could not be deleted.\n");
}

void print_spares(const ResultRecord& record, std::size_t first, std::size_t count) {
  std::printf("Hot Spares :        ");
  for (std::size_t j = 0; j < count; ++j) {
    const std::size_t index = first + j;
    if (index >= items_in_use(record)) break;
    std::printf(j + 1 < count ? " %s," : " %s \n", text_of(record.items[index]));
  }
}

}  // namespace

void print_clear_config_result(ResultRecord& record) {
  if (record.itemCount <= 2) {
    std::printf("Controller configuration cleared successfully\n");
  } else {
    std::printf("Failed to clear configuration for following Devices:\n\n");
    const std::size_t volumes = item_number(record.items[0]);
    const std::size_t spares = item_number(record.items[1]);
    if (volumes > 0) print_volumes(record, volumes);
    if (spares > 0) print_spares(record, kFirstIdItem + volumes, spares);
  }
  std::printf("\n");
}
