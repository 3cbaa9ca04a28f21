// Format 9: the properties a set command changed, on a controller or on a virtual disk.
#include <cstdio>

#include "cli/printers/print_support.h"
#include "cli/printers/printers.h"

namespace {

// Ids 9, 25, 88, 89 and 90 also have rows in the controller table of the property display, but
// there the value is text. The controller form reads them as numbers and chooses the words itself.
constexpr std::uint8_t kRebuildModeItem = 9;
constexpr std::uint8_t kBootVdItem = 25;
constexpr std::uint8_t kOptionRomItem = 88;
constexpr std::uint8_t kOptionRomInputItem = 89;
constexpr std::uint8_t kCacheModeItem = 90;
constexpr std::uint8_t kVdNameItem = 240;
// Compared before the id is printed, so that 255 appears as "None" and not as a disk number.
constexpr std::uint32_t kNoBootVd = 255;

// Just 1 means enabled; 0 and any other number give "Disable".
const char* enable_word(const ResultItem& item) {
  return item_number(item) == 1 ? "Enable" : "Disable";
}

void print_controller_setting(const ResultItem& item) {
  switch (item.propertyId) {
    case kRebuildModeItem:
      std::printf("Rebuild Mode:                     %s\n",
                  item_number(item) == 1 ? "Auto" : "Manual");
      break;
    case kBootVdItem:
      if (item_number(item) == kNoBootVd) {
        std::printf("Boot Virtual Disk:                None\n");
      } else {
        std::printf("Boot Virtual Disk:                %d\n", number_of(item));
      }
      break;
    case kOptionRomItem:
      std::printf("Option ROM:                       %s\n", enable_word(item));
      break;
    case kOptionRomInputItem:
      std::printf("User Input from Option ROM:       %s\n", enable_word(item));
      break;
    case kCacheModeItem:
      std::printf("Cache Mode:                       %s\n", enable_word(item));
      break;
    default:
      break;
  }
}

void print_controller_form(const ResultRecord& record) {
  std::printf(record.itemCount > 0 ? "Following properties are set successfully:\n"
                                   : "No property to set/None of the properties are set\n");
  for (std::size_t i = 0; i < items_in_use(record); ++i) {
    // Reads the mark without clearing it, unlike the property display.
    if (record.items[i].shown != 0) print_controller_setting(record.items[i]);
  }
  std::printf("\nOn the following Controller:\n");
  std::printf("Controller: %d\n", record.controllerId);
  std::printf("\n");
}

void print_virtual_disk_form(const ResultRecord& record) {
  if (record.itemCount > 0) {
    std::printf("Following properties of Virtual Disk %d on Controller %d are set successfully:\n",
                record.virtualDiskId, record.controllerId);
    // The rule belongs to the success heading and is left out when the record has no items.
    print_rule_line(78);
  } else {
    std::printf("No property to set/None of the properties are set.\n");
  }
  for (std::size_t i = 0; i < items_in_use(record); ++i) {
    const ResultItem& item = record.items[i];
    // In this form the value of id 25 is text and is printed as it stands, whereas the controller
    // form treats it as a number. Marks are not consulted here.
    if (item.propertyId == kBootVdItem) {
      std::printf("Boot Virtual Disk:          %s\n", text_of(item));
    } else if (item.propertyId == kVdNameItem) {
      std::printf("Virtual Disk Name:          %s\n", text_of(item));
    }
  }
}

}  // namespace

// The two forms read the same ids differently, so the object kind must be settled first. Other
// kinds print nothing.
void print_properties_set(ResultRecord& record) {
  if (record.objectKind == kObjectController) {
    print_controller_form(record);
  } else if (record.objectKind == kObjectVirtualDisk) {
    print_virtual_disk_form(record);
  }
}
